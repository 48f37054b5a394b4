#include "game/ui/StoredPurchase.h"

#include "game/core/StoredSetting.h"

namespace game {

bool storedPurchase(const std::string& key, const engine::Component& reader) {
    // Damage reads as not bought and is stored back as 0, like any stored on/off value.
    return readStoredFlag(reader, key, 0).value_or(0) == 1;
}

} // namespace game
