#include "engine/core/Registry.h"

namespace game {

// The 3D car course overlay.
void registerCarSampleTypes() {}

} // namespace game
