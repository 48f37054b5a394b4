/*
 * Breaks a vehicle apart when one of its parts is hit hard. onContactBegin() works out the
 * strength of the knock and, above the threshold, frees the riders and calls DestroyVechicle(),
 * which passes the knock to DetachChassis() on the vehicle's parts. Each part disables its joints,
 * takes a push, puffs smoke and sets _detach, so that it comes loose only once.
 */
#include "game/vehicles/Chassis.h"

#include <cmath>

#include "engine/physics2d/Physics2D.h"
#include "game/core/EffectManager.h"
#include "game/ragdoll/Enemy.h"
#include "game/scenery/Terrain2D.h"

namespace game {

void Chassis::fields(engine::FieldList<Chassis>& f) {
    f.add("_detach", &Chassis::_detach).ref("_body", &Chassis::_body);
    f.method("DetachChassis", &Chassis::DetachChassis).method("DestroyVechicle", &Chassis::DestroyVechicle);
}

void Chassis::onStart() { _body = get<engine::RigidBody2D>(); }

void Chassis::onContactBegin(const engine::Contact2D& contact) {
    // Recorded before the early returns, because onContactEnd() reports the end of every contact,
    // including ground contacts and weak ones.
    _touching.begin(contact, vehicle());
    if (!contact.otherObject || contact.other().compareTag(Terrain2D::kGroundTag) || !_body) return;
    const engine::Vec2 normal = contact.points.empty() ? contact.normal : contact.points.front().normal;
    // Only the speed along the contact normal counts. With mass 2, normal (0, 1) and velocity (3,
    // -5) the knock is 10; the sideways 3 adds nothing.
    const float knock = std::fabs(glm::dot(normal, contact.velocity) * _body->mass());
    if (knock <= kKnockThreshold) return;
    if (!_detach) {
        releaseRiders();
        DestroyVechicle(knock);
    }
    engine::Collider2D* own = get<engine::Collider2D>();
    // Reached after a hard knock even if the part was already loose: from then on this pair of
    // colliders no longer collides.
    if (own && contact.otherCollider)
        scene().system<engine::Physics2D>().ignoreCollision(*own, *contact.otherCollider);
}

void Chassis::onContactEnd(const engine::Contact2D& contact) { _touching.end(contact); }

void Chassis::releaseRiders() {
    for (Enemy* figure : object().root().getAllInChildren<Enemy>()) figure->OffHang();
}

void Chassis::DestroyVechicle(float _force) {
    // Collected first: detaching copies smoke into the scene.
    std::vector<engine::Ref<Chassis>> parts;
    for (engine::RigidBody2D* body : vehicle().getAllInChildren<engine::RigidBody2D>())
        if (Chassis* part = body->object().get<Chassis>()) parts.emplace_back(part);
    for (auto& part : parts)
        if (part) part->DetachChassis(_force);
}

void Chassis::DetachChassis(float _force) {
    if (_detach) return;
    if (auto* weld = get<engine::FixedJoint2D>()) weld->setEnabled(false);
    if (auto* axle = get<engine::WheelJoint2D>()) axle->setEnabled(false);
    if (_body) _body->addForce(kLoosenForce);
    puffSmoke(_force);
    _detach = true;
}

void Chassis::puffSmoke(float scale) {
    const EffectManager* effects = scene().find<EffectManager>();
    if (!effects || !effects->_smoke) return;
    engine::Object& smoke = scene().copy(*effects->_smoke, transform().position(), 0);
    // The knock itself is the scale, so a harder hit leaves a larger puff.
    smoke.transform().setLocalScale({scale, scale, 1});
    scene().remove(smoke, kSmokeSeconds);
}

} // namespace game
