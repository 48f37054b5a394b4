/*
 * Switches off collisions inside the object's whole tree once, at start.
 */
#include "game/vehicles/IgnoreSelfCollision.h"

#include "engine/physics2d/Physics2D.h"

namespace game {

void IgnoreSelfCollision::onStart() { scene().system<engine::Physics2D>().ignoreCollisionsWithin(object()); }

} // namespace game
