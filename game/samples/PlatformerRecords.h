#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics3d/CharacterMover.h"
#include "game/samples/RecordFields.h"

namespace game {

// The sides a move touched, written in content and dumps as a list: ["below", "sides", "above"].
struct CollisionSides {
    uint32_t bits = engine::CollisionNone;
    bool has(engine::CollisionFlags3D side) const { return (bits & side) != 0; }
};

// Movement settings and state of the jump-and-run character.
struct PlatformerControllerMovement {
    bool initFacingDirection = true; // false: start facing away from the object's forward axis
    float walkSpeed = 3;             // ground speed while "Fire1" is held
    float runSpeed = 10;
    float inAirControlAcceleration = 1;
    float gravity = 60; // units per second squared
    float maxFallSpeed = 20;
    float speedSmoothing = 5;     // per second
    float rotationSmoothing = 10; // per second
    // Facing and moving direction: (h, 0, 0) from the raw input, not normalised; a landing normalises it.
    engine::Vec3 direction{0, 0, 0};
    float verticalSpeed = 0;
    float speed = 0; // horizontal ground speed
    bool isMoving = false;
    CollisionSides collisionFlags;
    engine::Vec3 velocity{0, 0, 0};      // measured over the last frame
    engine::Vec3 inAirVelocity{0, 0, 0}; // platform velocity at take-off plus air control
    float hangTime = 0;                  // seconds since the character last stood on ground

    template <class F> static void each(F&& f) {
        using M = PlatformerControllerMovement;
        f("initFacingDirection", &M::initFacingDirection);
        f("walkSpeed", &M::walkSpeed);
        f("runSpeed", &M::runSpeed);
        f("inAirControlAcceleration", &M::inAirControlAcceleration);
        f("gravity", &M::gravity);
        f("maxFallSpeed", &M::maxFallSpeed);
        f("speedSmoothing", &M::speedSmoothing);
        f("rotationSmoothing", &M::rotationSmoothing);
        f("direction", &M::direction);
        f("verticalSpeed", &M::verticalSpeed);
        f("speed", &M::speed);
        f("isMoving", &M::isMoving);
        f("collisionFlags", &M::collisionFlags);
        f("velocity", &M::velocity);
        f("inAirVelocity", &M::inAirVelocity);
        f("hangTime", &M::hangTime);
    }
};

// Jump settings and state. Times are the game clock in seconds.
struct PlatformerControllerJumping {
    bool enabled = true;
    float height = 1;         // reached by the take-off speed alone
    float extraHeight = 4.1f; // gained while the button stays held
    float repeatTime = 0.05f; // least time between two jumps
    float timeout = 0.15f;    // how long a press waits for the ground
    bool jumping = false;
    bool reachedApex = false;
    float lastButtonTime = -10; // the last press of "Jump" not yet used
    float lastTime = -1;        // the last take-off
    float lastStartHeight = 0;  // world height at the last take-off

    template <class F> static void each(F&& f) {
        using J = PlatformerControllerJumping;
        f("enabled", &J::enabled);
        f("height", &J::height);
        f("extraHeight", &J::extraHeight);
        f("repeatTime", &J::repeatTime);
        f("timeout", &J::timeout);
        f("jumping", &J::jumping);
        f("reachedApex", &J::reachedApex);
        f("lastButtonTime", &J::lastButtonTime);
        f("lastTime", &J::lastTime);
        f("lastStartHeight", &J::lastStartHeight);
    }
};

} // namespace game

namespace engine {
template <> struct FieldTraits<game::CollisionSides> {
    static void load(const Json& j, game::CollisionSides& v, LoadContext& c);
    static Json save(const game::CollisionSides& v);
    static void remap(game::CollisionSides&, const CopyContext&) {}
};
template <>
struct FieldTraits<game::PlatformerControllerMovement>
    : game::RecordFieldTraits<game::PlatformerControllerMovement> {};
template <>
struct FieldTraits<game::PlatformerControllerJumping>
    : game::RecordFieldTraits<game::PlatformerControllerJumping> {};
} // namespace engine
