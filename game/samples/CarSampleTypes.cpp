#include "engine/core/Registry.h"
#include "game/samples/CarGUI.h"

namespace game {

// The 3D car course overlay.
void registerCarSampleTypes() { engine::Registry::global().add<CarGUI>("CarGUI"); }

} // namespace game
