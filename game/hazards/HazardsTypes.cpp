#include "engine/core/Registry.h"
#include "game/hazards/Crate.h"

namespace game {

// Registers this subsystem's component types with engine::Registry::global().
void registerHazardsTypes() {
    auto& r = engine::Registry::global();
    r.add<Crate>("Crate");
}

} // namespace game
