#include "engine/core/Registry.h"
#include "game/ui/GameMenu.h"
#include "game/ui/MainMenu.h"

namespace game {

// Registers this subsystem's component types with engine::Registry::global().
void registerUiTypes() {
    auto& r = engine::Registry::global();
    r.add<MainMenu>("MainMenu");
    r.add<GameMenu>("GameMenu");
}

} // namespace game
