#include "engine/core/Registry.h"
#include "game/hazards/Flammable.h"
#include "game/hazards/Furniture.h"
#include "game/hazards/Jernova.h"
#include "game/hazards/Lopasti.h"
#include "game/hazards/Press.h"
#include "game/hazards/Rampa.h"
#include "game/hazards/Up.h"

namespace game {

// Registers this family's component types with engine::Registry::global().
void registerLevelObjectsTypes() {
    auto& r = engine::Registry::global();
    r.add<Jernova>("Jernova");
    r.add<Press>("Press");
    r.add<Lopasti>("Lopasti");
    r.add<Flammable>("Flammable");
    r.add<Furniture>("Furniture");
    // Content names the namespaced class as "Items.Up".
    r.add<Items::Up>("Items.Up");
    r.add<Rampa>("Rampa");
}

} // namespace game
