#include "engine/core/Registry.h"
#include "game/hazards/Crate.h"

namespace game {

void registerExplosivesTypes();
void registerTankTypes();
void registerLevelObjectsTypes();
void registerRopeTypes();
void registerMenuTractorTypes();

// Registers this subsystem's component types with engine::Registry::global(), one family per file.
void registerHazardsTypes() {
    auto& r = engine::Registry::global();
    r.add<Crate>("Crate");
    registerExplosivesTypes();
    registerTankTypes();
    registerLevelObjectsTypes();
    registerRopeTypes();
    registerMenuTractorTypes();
}

} // namespace game
