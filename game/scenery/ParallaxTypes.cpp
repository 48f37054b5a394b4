#include "engine/core/Registry.h"

namespace game {

// Background layers that move with the camera.
void registerParallaxTypes() {}

} // namespace game
