/*
 * Adds the 3D physics component types to the global registry, each under a string equal to its
 * class name. A new component type needs its own line here to be registered with the others.
 */
#include "engine/core/Registry.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/physics3d/PhysicsSettings3D.h"

namespace engine {

// Registers this module's component types with Registry::global().
void registerPhysics3DTypes() {
    Registry& r = Registry::global();
    r.add<Mesh3D>("Mesh3D");
    r.add<RigidBody3D>("RigidBody3D");
    r.add<BoxCollider3D>("BoxCollider3D");
    r.add<SphereCollider3D>("SphereCollider3D");
    r.add<CapsuleCollider3D>("CapsuleCollider3D");
    r.add<MeshCollider3D>("MeshCollider3D");
    r.add<HingeJoint3D>("HingeJoint3D");
    r.add<CharacterMover>("CharacterMover");
    r.add<PhysicsSettings3D>("PhysicsSettings3D");
}

} // namespace engine
