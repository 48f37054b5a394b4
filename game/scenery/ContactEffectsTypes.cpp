#include "engine/core/Registry.h"

namespace game {

// Lanterns, camera focus and the effects of contacts.
void registerContactEffectsTypes() {}

} // namespace game
