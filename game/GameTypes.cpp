/*
 * Runs the registration functions of the game's modules once, however often it is asked. They are
 * declared here by hand, not through headers, so a new module needs both a declaration and a call.
 */
#include "game/GameTypes.h"

namespace game {

void registerCoreTypes();
void registerRagdollTypes();
void registerVehiclesTypes();
void registerHazardsTypes();
void registerUiTypes();
void registerLocalizationTypes();
void registerHostTypes();
void registerSceneryTypes();
void registerSamplesTypes();
void registerReplayTypes();

void registerGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerCoreTypes();
    registerRagdollTypes();
    registerVehiclesTypes();
    registerHazardsTypes();
    registerUiTypes();
    registerLocalizationTypes();
    registerHostTypes();
    registerSceneryTypes();
    registerSamplesTypes();
    registerReplayTypes();
}

} // namespace game
