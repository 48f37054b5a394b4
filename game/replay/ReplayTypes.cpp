#include "engine/core/Registry.h"
#include "game/replay/ShareCodePaste.h"
#include "game/replay/TimelinePanel.h"

namespace game {

// Recordings, replays, the crash timeline and share codes.
void registerReplayTypes() {
    auto& r = engine::Registry::global();
    r.add<TimelinePanel>("TimelinePanel");
    r.add<ShareCodePaste>("ShareCodePaste");
}

} // namespace game
