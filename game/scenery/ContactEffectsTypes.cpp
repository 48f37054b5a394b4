/*
 * Adds five component types to the engine's global registry, each under a string that matches its
 * class name. registerSceneryTypes calls this function, so the group needs no registration call of
 * its own.
 */
#include "engine/core/Registry.h"
#include "game/scenery/CameraFocus.h"
#include "game/scenery/LanternFixer.h"
#include "game/scenery/StopEmittingAfterDelay.h"
#include "game/scenery/SurfaceEffects.h"

namespace game {

// Lanterns, camera focus and the effects of contacts.
void registerContactEffectsTypes() {
    auto& registry = engine::Registry::global();
    registry.add<LanternFixer>("LanternFixer");
    registry.add<CameraFocus>("CameraFocus");
    registry.add<StopEmittingAfterDelay>("StopEmittingAfterDelay");
    registry.add<CollisionParticleEffect>("CollisionParticleEffect");
    registry.add<CollisionSoundEffect>("CollisionSoundEffect");
}

} // namespace game
