#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider3D;
class RigidBody3D;

struct ContactPoint3D {
    Vec3 point{0};
    Vec3 normal{0};
    float separation = 0;
};

// Delivered after the physics step to the components of both objects; each side sees itself as
// `collider`. Valid for the duration of the hook only.
struct Contact3D {
    Ref<Collider3D> collider;
    Ref<Collider3D> otherCollider;
    Ref<Object> otherObject;
    Ref<RigidBody3D> otherBody;         // empty when the other collider is static
    std::vector<ContactPoint3D> points; // world points; empty for triggers and for ends
    Vec3 normal{0};                     // unit, from the other collider toward this one
    Vec3 relativeVelocity{0};           // other body's velocity minus this body's, after the step
    Object& other() const { return *otherObject; }
};

} // namespace engine
