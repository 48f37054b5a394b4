/*
 * Adds the 2D body, collider, joint and effector components to the shared registry, each under a
 * string that matches its class name; the string is separate from the type, so renaming a class
 * leaves its registered name as it was.
 */
#include "engine/core/Registry.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

// Registers this module's component types with Registry::global().
void registerPhysics2DTypes() {
    Registry& r = Registry::global();
    r.add<RigidBody2D>("RigidBody2D");
    r.add<BoxCollider2D>("BoxCollider2D");
    r.add<CircleCollider2D>("CircleCollider2D");
    r.add<CapsuleCollider2D>("CapsuleCollider2D");
    r.add<PolygonCollider2D>("PolygonCollider2D");
    r.add<HingeJoint2D>("HingeJoint2D");
    r.add<WheelJoint2D>("WheelJoint2D");
    r.add<SliderJoint2D>("SliderJoint2D");
    r.add<FixedJoint2D>("FixedJoint2D");
    r.add<DistanceJoint2D>("DistanceJoint2D");
    r.add<AreaEffector2D>("AreaEffector2D");
}

} // namespace engine
