#include "engine/core/Registry.h"
#include "game/hazards/Bullet.h"
#include "game/hazards/Panzer.h"

namespace game {

// Registers this family's component types with engine::Registry::global().
void registerTankTypes() {
    auto& r = engine::Registry::global();
    r.add<Panzer>("Panzer");
    r.add<Bullet>("Bullet");
}

} // namespace game
