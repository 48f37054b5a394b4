/*
 * Registers the platformer sample's component types with the global registry, each under a string
 * equal to its class name; registerSamplesTypes calls it along with the car sample's registration.
 */
#include "engine/core/Registry.h"
#include "game/samples/FrameRateOverlay.h"
#include "game/samples/KeyBindings.h"
#include "game/samples/PlatformerController.h"
#include "game/samples/PlatformerFootsteps.h"
#include "game/samples/PlatformerPlayerAnimation.h"
#include "game/samples/PlatformerPushBodies.h"

namespace game {

// The jump-and-run character, its animation, body pushing and its overlays.
void registerPlatformerTypes() {
    auto& r = engine::Registry::global();
    r.add<BasicGUI>("BasicGUI");
    r.add<LerpzGUI>("LerpzGUI");
    r.add<KeyBindings>("KeyBindings");
    r.add<PlatformerController>("PlatformerController");
    r.add<PlatformerPlayerAnimation>("PlatformerPlayerAnimation");
    r.add<PlatformerPushBodies>("PlatformerPushBodies");
    r.add<PlatformerFootsteps>("PlatformerFootsteps");
    // PlatformerFootsteps adds this one to objects it creates while the game runs.
    r.add<FootstepPuff>("FootstepPuff");
}

} // namespace game
