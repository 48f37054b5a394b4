#include "engine/core/Registry.h"

namespace game {

// Registers this subsystem's component types with engine::Registry::global().
void registerUiTypes() {}

} // namespace game
