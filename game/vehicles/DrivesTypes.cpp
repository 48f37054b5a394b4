#include "engine/core/Registry.h"

namespace game {

// Computer-driven cars, multi-wheel drive, pedals and nitro flames.
void registerDrivesTypes() {}

} // namespace game
