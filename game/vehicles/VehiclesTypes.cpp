/*
 * Binds the vehicle component classes to names in the global registry, then calls three further
 * registration functions.
 */
#include "engine/core/Registry.h"
#include "game/vehicles/Chassis.h"
#include "game/vehicles/ChassisConnect.h"
#include "game/vehicles/IgnoreSelfCollision.h"
#include "game/vehicles/Nitro.h"
#include "game/vehicles/RiderMount.h"
#include "game/vehicles/carController.h"

namespace game {

// Declared by hand, so a renamed definition fails only at link time; change both together.
void registerTerrainTypes();
void registerDrivesTypes();
void registerCarControlTypes();

// Registers this subsystem's component types with engine::Registry::global().
void registerVehiclesTypes() {
    auto& r = engine::Registry::global();
    r.add<carController>("carController");
    r.add<Chassis>("Chassis");
    r.add<ChassisConnect>("ChassisConnect");
    r.add<Nitro>("Nitro");
    r.add<RiderMount>("RiderMount");
    // RiderMount adds this one to rider segments at run time.
    r.add<RiderGrip>("RiderGrip");
    r.add<IgnoreSelfCollision>("IgnoreSelfCollision");
    registerTerrainTypes();
    registerDrivesTypes();
    registerCarControlTypes();
}

} // namespace game
