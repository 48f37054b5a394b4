#include "engine/core/Registry.h"

namespace engine {

// Keyframed clips and the animation player.
void registerAnimationTypes() {}

} // namespace engine
