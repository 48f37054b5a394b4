/*
 * Switches a slider joint's motor on and off according to the ram's local height. The height sets
 * a remembered flag, and the flag drives the motor.
 */
#include "game/hazards/Press.h"

#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void Press::fields(engine::FieldList<Press>& f) { f.ref("_slide", &Press::_slide).add("_up", &Press::_up); }

void Press::onStart() {
    _slide = get<engine::SliderJoint2D>();
    if (!_slide)
        engine::logError(scene().name(), ": ", object().path(),
                         ": Press._slide: put a SliderJoint2D with a motor on the ram's object; the ram stays idle");
    const auto* sprite = get<engine::SpriteRenderer>();
    auto* body = get<engine::RigidBody2D>();
    // Done once at start and relative to the body's current mass: 2 becomes 6.
    if (sprite && body && sprite->sprite == kHeavySprite) body->setMass(body->mass() * kHeavyFactor);
}

void Press::onFrame() {
    const float y = transform().localPosition().y;
    // Between the two limits neither test holds and the flag keeps its value: on at 5.1, still on
    // at 0, off at -5.1.
    if (y > kTop) _up = true;
    if (y < kBottom) _up = false;
    // Written only on a change: each write reaches the live joint.
    if (_slide && _slide->useMotor() != _up) _slide->setUseMotor(_up);
}

} // namespace game
