#include "engine/core/Registry.h"
#include "game/hazards/ItemsTnt.h"

namespace game {

// Registers this family's component types with engine::Registry::global().
void registerExplosivesTypes() { engine::Registry::global().add<ItemsTnt>("ItemsTnt"); }

} // namespace game
