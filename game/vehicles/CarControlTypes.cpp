#include "engine/core/Registry.h"
#include "game/vehicles/CarControl.h"

namespace game {

// The keyboard car of the 3D sample course.
void registerCarControlTypes() { engine::Registry::global().add<CarControl>("CarControl"); }

} // namespace game
