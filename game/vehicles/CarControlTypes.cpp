#include "engine/core/Registry.h"

namespace game {

// The keyboard car of the 3D sample course.
void registerCarControlTypes() {}

} // namespace game
