#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider2D;
class RigidBody2D;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
    float separation = 0;
};

// Delivered after the physics step to the components of both objects; each side sees itself as
// `collider`. Valid for the duration of the hook only.
struct Contact2D {
    Ref<Collider2D> collider;
    Ref<Collider2D> otherCollider;
    Ref<Object> otherObject;
    Ref<RigidBody2D> otherBody;         // empty when the other collider is static
    std::vector<ContactPoint2D> points; // world points; empty for triggers
    Vec2 normal{0, 0};                  // unit, from the other collider toward this one
    Vec2 relativeVelocity{0, 0};        // other body's velocity minus this body's, at contact begin
    Vec2 velocity{0, 0};                // this body's velocity when the contact began (before the solver)
    Object& other() const { return *otherObject; }
};

} // namespace engine
