#include "engine/core/Registry.h"
#include "game/localization/LocaleString.h"
#include "game/localization/LocalizationManager.h"

namespace game {

// Registers this subsystem's component types with engine::Registry::global().
void registerLocalizationTypes() {
    auto& r = engine::Registry::global();
    r.add<LocalizationManager>("LocalizationManager");
    r.add<LocaleString>("LocaleString");
}

} // namespace game
