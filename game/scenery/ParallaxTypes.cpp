#include "engine/core/Registry.h"
#include "game/scenery/Paralax.h"

namespace game {

// Background layers that move with the camera.
void registerParallaxTypes() {
    engine::Registry::global().add<Paralax>("Paralax");
    engine::Registry::global().add<NewParallax>("NewParallax");
}

} // namespace game
