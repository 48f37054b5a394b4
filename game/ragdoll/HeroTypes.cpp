#include "engine/core/Registry.h"

namespace game {

// The hero, collision ignoring and footsteps.
void registerHeroTypes() {}

} // namespace game
