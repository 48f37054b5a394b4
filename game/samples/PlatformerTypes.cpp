#include "engine/core/Registry.h"
#include "game/samples/FrameRateOverlay.h"
#include "game/samples/KeyBindings.h"

namespace game {

// The jump-and-run character, its animation, body pushing and its overlays.
void registerPlatformerTypes() {
    auto& r = engine::Registry::global();
    r.add<BasicGUI>("BasicGUI");
    r.add<LerpzGUI>("LerpzGUI");
    r.add<KeyBindings>("KeyBindings");
}

} // namespace game
