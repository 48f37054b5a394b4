/*
 * Moves a figure by shifting its root body. Each frame pushes it sideways while the Enemy is live
 * and anim is set, and each physics step pulls it down while no ground contact is recorded. Both
 * moves go through carrier(), so they end once Enemy::OffRun removes that body.
 */
#include "game/ragdoll/Enemy_run.h"

#include "engine/physics2d/Contact2D.h"
#include "engine/physics2d/RigidBody2D.h"
#include "game/ragdoll/Enemy.h"

namespace game {

void Enemy_run::fields(engine::FieldList<Enemy_run>& f) {
    f.add("speed", &Enemy_run::speed)
        .ref("_enemy", &Enemy_run::_enemy)
        .ref("_body", &Enemy_run::_body)
        .add("onGround", &Enemy_run::onGround);
}

void Enemy_run::onStart() {
    _enemy = object().get<Enemy>();
    _body = object().get<engine::RigidBody2D>();
}

engine::RigidBody2D* Enemy_run::carrier() const {
    engine::RigidBody2D* body = _body.get();
    // The remembered body counts only while the object still reports the same one.
    return body && object().get<engine::RigidBody2D>() == body ? body : nullptr;
}

void Enemy_run::onFrame() {
    if (!_enemy || !_enemy->live || !_enemy->anim) return;
    // Scaled by frame time: at the default speed a 0.02 second frame moves it 0.023 units toward
    // -x.
    if (auto* body = carrier())
        body->movePosition(transform().position2() + engine::Vec2(-speed * time().deltaTime, 0));
}

void Enemy_run::onPhysicsStep() {
    if (onGround) return;
    if (auto* body = carrier()) body->movePosition(transform().position2() + engine::Vec2(0, -kFallStep));
}

void Enemy_run::onContactBegin(const engine::Contact2D& contact) {
    if (contact.otherObject && contact.otherObject->layer() == kGroundLayer) onGround = true;
}

void Enemy_run::onContactEnd(const engine::Contact2D& contact) {
    if (contact.otherObject && contact.otherObject->layer() == kGroundLayer) onGround = false;
}

} // namespace game
