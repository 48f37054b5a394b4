#include "engine/core/Registry.h"
#include "game/ui/BloodBtn.h"
#include "game/ui/GameSettings.h"
#include "game/ui/SoundOptions.h"

namespace game {

// Registers this family's component types with engine::Registry::global().
void registerSettingsTypes() {
    auto& r = engine::Registry::global();
    r.add<GameSettings>("GameSettings");
    r.add<SoundOptions>("SoundOptions");
    r.add<BloodBtn>("BloodBtn");
}

} // namespace game
