/*
 * Registers the follow camera and calls the parallax and contact groups, whose functions are
 * declared here by hand.
 */
#include "engine/core/Registry.h"
#include "game/scenery/Camera2DFollow.h"

namespace game {

void registerParallaxTypes();
void registerContactEffectsTypes();

void registerSceneryTypes() {
    engine::Registry::global().add<Camera2DFollow>("Camera2DFollow");
    registerParallaxTypes();
    registerContactEffectsTypes();
}

} // namespace game
