/*
 * Drives rag-doll segments in a small scene assembled from JSON text, so a test can pick exact
 * impact forces and speeds instead of waiting for physics to produce them. The constructor
 * registers the types and effect templates, and build() then loads the scene that refers to them.
 * The lookups search that loaded scene, so they need build() first. hit() writes a segment's
 * velocity and then calls its contact handler directly, with no frame run in between.
 */
#include "RagdollTestSupport.h"

#include <cmath>

#include "game/GameTypes.h"
#include "game/core/IGameManager.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/Enemy.h"

using namespace engine;

namespace ragdolltest {

namespace {

// `path` must be the segment's full path starting at the figure's name, because the reference to
// its bone child is written as path + "/bone". `extra` and `children` follow an existing array
// element, so a non-empty one must start with a comma.
std::string segmentJson(const std::string& name, const std::string& path, const std::string& extra,
                        const std::string& children) {
    return R"({"name": ")" + name + R"(", "tag": "Enemy", "components": [
        {"type": "Body", "_bone": {"ref": ")" +
           path + R"(/bone"}},
        {"type": "RigidBody2D", "mass": 1},
        {"type": "BoxCollider2D", "size": [0.2, 0.5]},
        {"type": "SpriteRenderer", "shape": "box", "color": "#336699"})" +
           extra + R"(],
      "children": [{"name": "bone", "components": [{"type": "SpriteRenderer", "shape": "bone", "color": "#ffffff"}]})" +
           children + "]}";
}

} // namespace

std::string figureJson(const std::string& name, const std::string& enemyFields, const std::string& armExtra,
                       const std::string& position, const std::string& rootExtra) {
    // For the name "figure" the paths become "figure/spine1" and "figure/spine1/arm".
    const std::string spine = name + "/spine1";
    const std::string hinge =
        R"(, {"type": "HingeJoint2D", "connectedBody": {"ref": ")" + spine +
        R"(", "component": "RigidBody2D"}, "useLimits": true, "lowerAngle": -90, "upperAngle": 90})";
    const std::string arm = segmentJson("arm", spine + "/arm", hinge + armExtra, "");
    // `enemyFields` is given as bare fields, since the comma is added here. `rootExtra` must bring
    // its own.
    return R"({"name": ")" + name + R"(", "position": )" + position + R"(, "components": [
        {"type": "Enemy")" +
           (enemyFields.empty() ? "" : ", " + enemyFields) + R"(},
        {"type": "CapsuleCollider2D", "isTrigger": true, "size": [0.6, 2]})" +
           rootExtra + R"(],
      "children": [)" +
           segmentJson("spine1", spine, "", ", " + arm) + "]}";
}

RagdollScene::RagdollScene() {
    game::registerGameTypes();
    // The templates are bare named objects: copies() counts by these names and needs nothing else
    // from them.
    rt.templates().add("test/blood", R"({"name": "blood"})");
    rt.templates().add("test/dust", R"({"name": "dust"})");
    rt.templates().add("test/fire", R"({"name": "fire"})");
}

void RagdollScene::build(const MatchSetup& s, const std::string& figures) {
    // Without the template the _blood field is left out entirely, which is a different case from
    // `blood` = false, where only onBlood is switched off.
    const std::string blood = s.bloodTemplate ? R"("_blood": {"template": "test/blood"}, )" : "";
    const std::string text = R"({"name": "World", "children": [
      {"name": "Managers", "components": [
        {"type": "GameController", "onBlood": )" +
                             std::string(s.blood ? "true" : "false") + R"(},
        {"type": "IGameManager", "curLevel": )" +
                             std::to_string(s.level) + R"(, "curTransport": )" + std::to_string(s.vehicle) +
                             R"(, "isMainMenu": )" + (s.mainMenu ? "true" : "false") +
                             R"(},
        {"type": "EffectManager", )" +
                             blood +
                             R"("_dust": {"template": "test/dust"}, "_stickFire": {"template": "test/fire"}},
        {"type": "SoundManager", "_audioCry": [{"clip": "cry1"}]}]},
      {"name": "Ground", "tag": "Concrete"},
      {"name": "Crate"},
      {"name": "Saw", "tag": "Saw"},
      {"name": "Oil", "tag": "Oil"},
      {"name": "Vechicle", "tag": "Vechicle", "layer": 9})" +
                             (figures.empty() ? "" : ", " + figures) + "]}";
    SceneFile::loadText(rt.scene(), text, "ragdoll-test.json");
    frames(1);
}

void RagdollScene::frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(1.0f / 60);
}

void RagdollScene::seconds(float s) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise cost one
    // extra frame.
    const double until = rt.time().time + s - 1e-6;
    // The guard ends the loop even if game time stops advancing.
    for (int guard = 0; rt.time().time < until && guard < 100000; ++guard) frames(1);
}

Object& RagdollScene::object(const std::string& name) {
    for (auto& o : rt.scene().objects())
        if (o->name() == name && !o->removalPending()) return *o;
    throw std::runtime_error("no object " + name);
}

game::Body& RagdollScene::part(const std::string& figure, const std::string& path) {
    // The path is relative to the figure's root, such as "spine1/arm".
    Object* o = object(figure).findChild(path);
    if (!o || !o->get<game::Body>()) throw std::runtime_error("no body part " + figure + "/" + path);
    return *o->get<game::Body>();
}

// The name must be that of a figure's root, where figureJson puts the Enemy.
game::Enemy& RagdollScene::figure(const std::string& name) { return *object(name).get<game::Enemy>(); }

game::IGameManager& RagdollScene::manager() { return *rt.scene().find<game::IGameManager>(); }

int RagdollScene::copies(const std::string& effectName) {
    int n = 0;
    for (auto& o : rt.scene().objects())
        if (o->name() == effectName && !o->removalPending() && o->activeInHierarchy()) ++n;
    return n;
}

Contact2D RagdollScene::contact(game::Body& segment, Object& other, float force) const {
    Contact2D c;
    c.collider = segment.object().get<Collider2D>();
    c.otherObject = &other;
    const Vec2 point = segment.transform().position2();
    c.points = {ContactPoint2D{point, Vec2(0, 1), 0}};
    c.normal = Vec2(0, 1);
    const float mass = segment.object().get<RigidBody2D>()->mass();
    // Along the normal (0, 1) only the second component counts: force 6 on mass 2 gives -3, and 3
    // times the mass is 6 again.
    c.velocity = Vec2(0.3f, -force / mass); // the sideways part must not count
    c.relativeVelocity = -c.velocity;
    return c;
}

void RagdollScene::moving(game::Body& segment, float speedSquared) {
    // Replaces the whole velocity: 9 becomes (3, 0). The argument must not be negative.
    segment.object().get<RigidBody2D>()->setVelocity(Vec2(std::sqrt(speedSquared), 0));
}

void RagdollScene::hit(game::Body& segment, const std::string& other, float force, float speedSquared) {
    // The body's velocity is set before the handler runs, and it is separate from the velocity
    // stored in the contact, so force and speed can be varied independently.
    moving(segment, speedSquared);
    segment.onContactBegin(contact(segment, object(other), force));
}

} // namespace ragdolltest
