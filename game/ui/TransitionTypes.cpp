#include "engine/core/Registry.h"
#include "game/ui/CamEffect.h"

namespace game {

// Registers this family's component types with engine::Registry::global().
void registerTransitionTypes() { engine::Registry::global().add<CamEffect>("CamEffect"); }

} // namespace game
