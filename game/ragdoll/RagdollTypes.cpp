/*
 * Registers the rag doll components by name in the global registry, and the placement and hero
 * families with them, so one call covers all three.
 */
#include "engine/core/Registry.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/Enemy_run.h"
#include "game/ragdoll/PyramideStick.h"
#include "game/ragdoll/TriggerAddEnemy.h"

namespace game {

// Registers this subsystem's component types with engine::Registry::global().
void registerPlacementTypes();
// Defined in HeroTypes.cpp and declared here by hand, so both signatures must match.
void registerHeroTypes();

void registerRagdollTypes() {
    auto& registry = engine::Registry::global();
    registry.add<Body>("Body");
    registry.add<Enemy>("Enemy");
    registry.add<Enemy_run>("Enemy_run");
    registry.add<PyramideStick>("PyramideStick");
    registry.add<TriggerAddEnemy>("TriggerAddEnemy");
    registerPlacementTypes();
    registerHeroTypes();
}

} // namespace game
