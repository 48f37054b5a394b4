/*
 * Enters five component types into the global registry, each under a string equal to its class
 * name; registerUiTypes() calls this function as part of the UI registration.
 */
#include "engine/core/Registry.h"
#include "game/ui/ButtonLevel.h"
#include "game/ui/BuyLevel.h"
#include "game/ui/PushLevel.h"
#include "game/ui/PushVehicle.h"
#include "game/ui/lvlButton.h"

namespace game {

// Registers this family's component types with engine::Registry::global().
void registerShopTypes() {
    auto& r = engine::Registry::global();
    r.add<ButtonLevel>("ButtonLevel");
    r.add<BuyLevel>("BuyLevel");
    r.add<PushLevel>("PushLevel");
    r.add<PushVehicle>("PushVehicle");
    r.add<lvlButton>("lvlButton");
}

} // namespace game
