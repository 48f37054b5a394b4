#include "engine/core/Registry.h"

namespace game {

// Registers this family's component types with engine::Registry::global().
void registerSettingsTypes() {}

} // namespace game
