/*
 * Adds _speed to the part's local angle each frame, first deriving it from the body's velocity
 * when _walk is set.
 */
#include "game/vehicles/Pedal.h"

#include <algorithm>

#include "engine/physics2d/RigidBody2D.h"

namespace game {

void Pedal::fields(engine::FieldList<Pedal>& f) {
    f.add("_speed", &Pedal::_speed)
        .ref("_body", &Pedal::_body)
        .add("_walk", &Pedal::_walk)
        .add("demo", &Pedal::demo);
}

void Pedal::onStart() {
    _body = object().getInParent<engine::RigidBody2D>();
}

void Pedal::onFrame() {
    // With demo the part turns twice per frame, so -3 gives 6 degrees.
    if (demo) turn();
    if (!_walk) {
        turn();
        return;
    }
    const engine::Vec2 v = _body ? _body->velocity() : engine::Vec2(0, 0);
    // Squared speed, negated: velocity (1, 2) gives -5, while (2, 2) gives -8 and is held at -6.
    _speed = std::clamp(-(v.x * v.x + v.y * v.y), -kFastestTurn, 0.0f);
    turn();
}

void Pedal::turn() { transform().setLocalRotationZ(transform().localRotationZ() + _speed); }

} // namespace game
