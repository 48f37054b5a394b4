#include "game/scenery/SurfaceEffects.h"

namespace game {

// A descriptor that names nothing makes steps on its surface silent or plain: say so once.
void CollisionParticleEffect::onStart() {
    if (!effect)
        engine::logError(scene().name(), ": ", object().path(),
                         ": CollisionParticleEffect.effect: not set; steps here make no particles");
}

void CollisionSoundEffect::onStart() {
    if (audioClip.empty())
        engine::logError(scene().name(), ": ", object().path(),
                         ": CollisionSoundEffect.audioClip: not set; steps here make no sound");
}

} // namespace game
