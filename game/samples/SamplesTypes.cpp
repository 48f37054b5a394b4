#include "engine/core/Registry.h"

namespace game {

void registerPlatformerTypes();
void registerCarSampleTypes();

// Registers this subsystem's component types with engine::Registry::global().
void registerSamplesTypes() {
    registerPlatformerTypes();
    registerCarSampleTypes();
}

} // namespace game
