#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// Whether the purchase stored under `key` ("level2", "vehicle1", ...) is made. Only the int 1 is a
// purchase; a value of another kind or another number is a damaged save: it reads as not bought, is
// logged once with the reader's path, and is stored back as 0 so that the next read is quiet and every
// reader agrees with the locks.
bool storedPurchase(const std::string& key, const engine::Component& reader);

} // namespace game
