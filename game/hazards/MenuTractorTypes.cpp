#include "engine/core/Registry.h"
#include "game/hazards/RespawnMenu.h"
#include "game/hazards/TracktorMenu.h"

namespace game {

// Registers this family's component types with engine::Registry::global().
void registerMenuTractorTypes() {
    auto& r = engine::Registry::global();
    r.add<TracktorMenu>("TracktorMenu");
    r.add<RespawnMenu>("RespawnMenu");
}

} // namespace game
