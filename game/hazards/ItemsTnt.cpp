/*
 * Sets off an explosive crate and passes the blast on to bodies nearby. A button press, a hard
 * contact, a fire trigger or another crate's blast all lead to Boom, and _on lets it run only
 * once. Boom hides the crate, shows the explosion object, stops the body and then calls strike for
 * what is in reach. Strike sets off other crates, wakes figures, breaks welds and starts
 * IExplosion, which switches the pushing effector on for a short time.
 */
#include "game/hazards/ItemsTnt.h"

#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/EffectManager.h"
#include "game/core/SoundManager.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/TimedEffect.h"

namespace game {

void ItemsTnt::fields(engine::FieldList<ItemsTnt>& f) {
    f.add("maxForce", &ItemsTnt::maxForce)
        .ref("_body", &ItemsTnt::_body)
        .ref("_explosion", &ItemsTnt::_explosion)
        .ref("_sprite", &ItemsTnt::_sprite)
        .add("_on", &ItemsTnt::_on)
        .ref("_audio", &ItemsTnt::_audio)
        .add("pickup", &ItemsTnt::pickup);
    f.method("Boom", &ItemsTnt::Boom);
}

void ItemsTnt::onStart() {
    _body = get<engine::RigidBody2D>();
    _sprite = get<engine::SpriteRenderer>();
    auto& source = object().add<engine::SoundSource>();
    // Keeps the source silent until Boom plays it.
    source.playOnStart = false;
    source.priority = kSoundPriority;
    if (const SoundManager* sounds = scene().find<SoundManager>()) source.clip = sounds->_boom;
    _audio = &source;
    checkExplosion();
}

// References resolve after the loader's field checks, so this one runs when the crate starts.
void ItemsTnt::checkExplosion() {
    // This only reports: the crate still starts, and Boom copes with a missing explosion object or
    // effector. The search below passes true because the explosion child is expected to be
    // inactive until Boom.
    const char* problem = nullptr;
    if (!_explosion)
        problem = "no explosion object; point it at the crate's inactive child that carries an AreaEffector2D "
                  "on a trigger collider";
    else if (!_explosion->getInChildren<engine::AreaEffector2D>(true))
        problem = "the explosion object carries no AreaEffector2D (on itself or a child), so the blast pushes "
                  "nothing; add one on a trigger collider";
    if (!problem) return;
    engine::logError(scene().name(), ": ", object().path(), ": ItemsTnt._explosion: ", problem,
                     _explosion ? " (" + _explosion->path() + ")" : std::string());
}

void ItemsTnt::onFrame() {
    if (pickup && runtime().input().pressed(kButton)) Boom();
    // The sound follows slow motion: a time scale of 0.5 plays it at half pitch.
    if (_audio) _audio->pitch = time().timeScale;
}

void ItemsTnt::onContactBegin(const engine::Contact2D& contact) {
    if (_on) return;
    // Squared lengths are compared, so maxForce is a squared speed: a value of 100 means anything
    // faster than 10. Either of the two velocities is enough to set the crate off.
    const float own = glm::dot(contact.velocity, contact.velocity);
    const float relative = glm::dot(contact.relativeVelocity, contact.relativeVelocity);
    if (own > maxForce || relative > maxForce) Boom();
}

void ItemsTnt::onTriggerBegin(const engine::Contact2D& contact) {
    if (_on) return;
    if (contact.otherObject && contact.other().compareTag(kFireTag)) Boom();
}

void ItemsTnt::Boom() {
    if (_on) return;
    if (auto* box = get<engine::BoxCollider2D>()) box->setEnabled(false);
    hideLook();
    // Comes before the strikes, because IExplosion looks for the effector without the argument
    // that checkExplosion passes to reach an inactive child.
    if (_explosion) _explosion->setActive(true);
    // The removal is delayed because the sound source and the IExplosion routines belong to this
    // object and still have to run.
    scene().remove(object(), kRemoveAfter);
    if (_body) {
        _body->setKinematic(true);
        // A kinematic body keeps its velocity; the wreck must stay where it went off.
        _body->setVelocity({0, 0});
        _body->setAngularVelocity(0);
    }
    // Must be set before the strikes below: two crates in reach of each other would otherwise call
    // Boom on one another without end.
    _on = true;
    if (_audio) _audio->play();
    const EffectManager* effects = scene().find<EffectManager>();
    if (effects && effects->_smoke)
        spawnTimedEffect(scene(), *effects->_smoke, transform().position2(), kSmokeSeconds);

    // Held as handles: a nested blast may switch colliders off or remove joints under this loop.
    std::vector<engine::Ref<engine::Collider2D>> inReach;
    for (engine::Collider2D* c :
         scene().system<engine::Physics2D>().overlapCircle(transform().position2(), kBlastRadius))
        inReach.emplace_back(c);
    // Handles emptied by an earlier strike are skipped, as are colliders whose own object has no
    // RigidBody2D. An object with two colliders in reach is struck twice.
    for (auto& collider : inReach)
        if (collider && collider->object().get<engine::RigidBody2D>()) strike(collider->object());
}

// The crate's look is drawn from several shapes; all of them go, the explosion's own drawing stays.
void ItemsTnt::hideLook() {
    if (_sprite) _sprite->setEnabled(false);
    for (engine::Renderer* r : object().getAllInChildren<engine::Renderer>()) {
        // Passes over the explosion object and all beneath it; otherwise Boom would activate an
        // explosion whose renderers had just been switched off.
        if (_explosion && (&r->object() == _explosion.get() || r->object().isDescendantOf(*_explosion))) continue;
        r->setEnabled(false);
    }
}

void ItemsTnt::strike(engine::Object& struck) {
    // The nested Boom on the next line can set off a whole chain, so the handle tells afterwards
    // whether the struck object still exists.
    engine::Ref<engine::Object> target(&struck);
    if (auto* crate = struck.get<ItemsTnt>()) crate->Boom();
    if (!target) return;
    if (auto* part = struck.get<Body>(); part && part->_enemy) {
        part->_enemy->sleep = true;
        part->_enemy->WakeUpEnemy(false);
    }
    // The weld is removed before the push starts, so the struck piece can be thrown; objects on
    // kKeepsJointsLayer stay attached.
    if (auto* weld = struck.get<engine::FixedJoint2D>(); weld && struck.layer() != kKeepsJointsLayer)
        scene().remove(*weld);
    startRoutine(IExplosion());
}

// Runs on the exploding crate, not on the struck object. Each strike of one Boom starts its own
// copy, and all of them switch the same effector; when nothing is struck, none runs.
engine::Routine ItemsTnt::IExplosion() {
    engine::Ref<engine::AreaEffector2D> push = object().getInChildren<engine::AreaEffector2D>();
    if (push) push->setEnabled(true);
    co_await engine::wait(kPushSeconds);
    // Tested again because the effector may have been removed during the wait.
    if (push) push->setEnabled(false);
}

} // namespace game
