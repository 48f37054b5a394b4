#include "engine/core/Registry.h"
#include "game/vehicles/CarNitro.h"
#include "game/vehicles/Pedal.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/carControllerAi.h"

namespace game {

// Computer-driven cars, multi-wheel drive, pedals and nitro flames.
void registerDrivesTypes() {
    auto& r = engine::Registry::global();
    r.add<carControllerAi>("carControllerAi");
    r.add<PlayerController>("PlayerController");
    r.add<Pedal>("Pedal");
    r.add<CarNitro>("CarNitro");
}

} // namespace game
