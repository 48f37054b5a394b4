#include "engine/core/Registry.h"

namespace game {

// Recordings, replays, the crash timeline and share codes.
void registerReplayTypes() {}

} // namespace game
