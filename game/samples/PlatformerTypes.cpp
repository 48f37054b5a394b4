#include "engine/core/Registry.h"

namespace game {

// The jump-and-run character, its animation, body pushing and its overlays.
void registerPlatformerTypes() {}

} // namespace game
