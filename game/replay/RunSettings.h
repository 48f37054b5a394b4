#pragma once
#include <string>
#include <vector>

#include "game/replay/Recording.h"

namespace engine {
class Prefs;
}

namespace game {

// The stored keys that shape what happens in a run: level, vehicle, pose, unlocked figures, the
// placement hint, slow-motion strength, camera zoom, blood and sound. The point total and purchases
// are left out; they change what is for sale, not what happens on the track.
const std::vector<std::string>& runSettingKeys();
std::vector<StoredValue> readRunSettings(const engine::Prefs& prefs);
// Writes each value; an absent one is deleted, so a replay meets the same first-start defaults.
void applyRunSettings(engine::Prefs& prefs, const std::vector<StoredValue>& values);

} // namespace game
