/*
 * Hides a target at start-up. The first contact with the revealing layer shows it, or puts a
 * randomly turned copy of _enemy in its place. isActivateTrigger then blocks another firing while
 * the area and the component are removed.
 */
#include "game/ragdoll/TriggerAddEnemy.h"

#include "engine/physics2d/Physics2D.h"
#include "game/replay/RunRandom.h"

namespace game {

void TriggerAddEnemy::fields(engine::FieldList<TriggerAddEnemy>& f) {
    f.ref("_target", &TriggerAddEnemy::_target)
        .add("_on_start_trigger", &TriggerAddEnemy::_on_start_trigger)
        .add("_is_instantiate", &TriggerAddEnemy::_is_instantiate)
        .ref("_enemy", &TriggerAddEnemy::_enemy)
        .add("isActivateTrigger", &TriggerAddEnemy::isActivateTrigger)
        .add("t", &TriggerAddEnemy::t)
        .ref("_box2d", &TriggerAddEnemy::_box2d);
    f.method("OnChildren", &TriggerAddEnemy::OnChildren);
}

void TriggerAddEnemy::hideTarget() {
    if (_target) _target->setActive(false);
}

void TriggerAddEnemy::onCreate() {
    // A box that is already set wins; otherwise the object's own is taken, and that is the one
    // removed on firing.
    if (!_box2d) _box2d = object().get<engine::BoxCollider2D>();
    if (!_on_start_trigger) hideTarget();
}

void TriggerAddEnemy::onStart() {
    if (_on_start_trigger) hideTarget();
}

void TriggerAddEnemy::onTriggerBegin(const engine::Contact2D& contact) {
    if (!contact.otherObject || contact.otherObject->layer() != kRevealingLayer) return;
    // Without a target the contact is ignored and the trigger stays armed.
    if (isActivateTrigger || !_target) return;
    _target->setActive(true);
    isActivateTrigger = true;
    if (_is_instantiate) {
        if (_enemy) {
            const engine::Transform& at = _target->transform();
            // The draw is added to the template's own angle: an angle of 10 and a draw of 90 give
            // 100.
            const float turn = _enemy->transform().localRotationZ() + float(RunRandom::of(runtime()).between(0, 359));
            scene().copy(*_enemy, at.position(), turn);
            scene().remove(*_target);
        } else {
            // Nothing to put in its place: the target stays, shown.
            engine::logError(
                scene().name(), ": ", object().path(),
                ": TriggerAddEnemy._is_instantiate is set but _enemy is empty; set the template");
        }
    }
    if (_box2d) scene().remove(*_box2d);
    scene().remove(*this);
}

void TriggerAddEnemy::OnChildren(bool _on) {
    for (auto& child : t) {
        // Empty entries are skipped, and so is the target, whose body keeps its simulation state.
        if (!child || child == _target) continue;
        if (auto* body = child->get<engine::RigidBody2D>()) body->setSimulated(_on);
    }
}

} // namespace game
