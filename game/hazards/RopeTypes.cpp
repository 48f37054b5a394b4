#include "engine/core/Registry.h"
#include "game/hazards/Mover.h"
#include "game/hazards/Rope.h"

namespace game {

// Registers this family's component types with engine::Registry::global().
void registerRopeTypes() {
    auto& r = engine::Registry::global();
    r.add<Rope>("Rope");
    r.add<Mover>("Mover");
}

} // namespace game
