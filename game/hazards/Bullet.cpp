/*
 * Drives a shell by giving its body a new move target each frame, and ends it either through
 * Burst, reached from contacts and triggers, or through the timed removal that onStart schedules.
 * Once _burst is set, the shell no longer moves and cannot explode again.
 */
#include "game/hazards/Bullet.h"

#include <cmath>

#include "engine/physics2d/Physics2D.h"
#include "game/core/EffectManager.h"
#include "game/ragdoll/TimedEffect.h"

namespace game {

namespace {
// Layer and tag are read from the object of the collider that was hit; the contact's otherObject
// serves only when that collider reference is empty. The result is null when both are, and the
// callers then ignore the contact.
const engine::Object* colliderObject(const engine::Contact2D& contact) {
    if (const engine::Collider2D* other = contact.otherCollider.get()) return &other->object();
    return contact.otherObject.get();
}
} // namespace

void Bullet::fields(engine::FieldList<Bullet>& f) {
    f.ref("_body", &Bullet::_body).add("lifetime", &Bullet::lifetime);
    f.check([](Bullet& b) {
        return engine::requireAbove("Bullet.lifetime", b.lifetime, 0, 4, "a shell needs a positive lifetime");
    });
}

void Bullet::onStart() {
    _body = get<engine::RigidBody2D>();
    if (!_body) engine::logError(object().path(), ": Bullet._body: the shell has no RigidBody2D, so it cannot fly");
    scene().remove(object(), lifetime);
}

void Bullet::onFrame() {
    if (!_body || _burst) return;
    // An angle of 0 flies along +x, 90 degrees along +y.
    const float angle = transform().rotationZ() * engine::kDeg2Rad;
    // Frames without a physics step between them add up instead of aiming at the same point again.
    const engine::Vec2 from = _body->pendingMoveTarget().value_or(_body->position());
    // A frame of 0.02 s adds 500 * 0.02 = 10 units; two such frames before a physics step put the
    // target 20 units ahead.
    _body->movePosition(from + engine::Vec2(std::cos(angle), std::sin(angle)) * (kSpeed * time().deltaTime));
}

void Bullet::onContactBegin(const engine::Contact2D& contact) {
    const engine::Object* other = colliderObject(contact);
    if (other && other->layer() != kSparedLayer) Burst();
}

void Bullet::onTriggerBegin(const engine::Contact2D& contact) {
    const engine::Object* other = colliderObject(contact);
    if (other && other->compareTag(kBurstTriggerTag)) Burst();
}

void Bullet::Burst() {
    if (_burst) return;
    _burst = true;
    // Without an EffectManager or its explosion template the shell is still removed, just with no
    // effect.
    const EffectManager* effects = scene().find<EffectManager>();
    if (effects && effects->_explosion)
        spawnTimedEffect(scene(), *effects->_explosion, transform().position2(), kExplosionSeconds);
    scene().remove(object());
}

} // namespace game
