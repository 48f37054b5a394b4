#include "engine/core/Registry.h"
#include "game/ragdoll/Foot.h"
#include "game/ragdoll/Hero.h"

namespace game {

// The hero, collision ignoring and footsteps.
void registerHeroTypes() {
    auto& registry = engine::Registry::global();
    registry.add<Hero>("Hero");
    registry.add<Ignore2D>("Ignore2D");
    registry.add<Foot>("Foot");
}

} // namespace game
