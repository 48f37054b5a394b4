/*
 * Hands the component's gravity to the scene's 3D world on enable; nothing here forwards a later
 * change.
 */
#include "engine/physics3d/PhysicsSettings3D.h"

#include "engine/core/Scene.h"
#include "engine/physics3d/Physics3D.h"

namespace engine {

void PhysicsSettings3D::fields(FieldList<PhysicsSettings3D>& f) { f.add("gravity", &PhysicsSettings3D::gravity); }

void PhysicsSettings3D::onEnable() { scene().system<Physics3D>().setGravity(gravity); }

} // namespace engine
