#include "engine/core/Registry.h"

namespace engine {

// Registers this module's component types with Registry::global().
void registerPhysics3DTypes() {}

} // namespace engine
