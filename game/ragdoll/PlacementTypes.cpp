#include "engine/core/Registry.h"
#include "game/ragdoll/CreateStickman.h"
#include "game/ragdoll/HandHelper.h"
#include "game/ui/StickPanel.h"

namespace game {

// Registers this family's component types with engine::Registry::global().
void registerPlacementTypes() {
    auto& registry = engine::Registry::global();
    registry.add<CreateStickman>("CreateStickman");
    registry.add<HandHelper>("HandHelper");
    registry.add<StickPanel>("StickPanel");
}

} // namespace game
