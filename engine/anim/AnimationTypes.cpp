#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Registry.h"

namespace engine {

// Keyframed clips and the animation player.
void registerAnimationTypes() { Registry::global().add<AnimationPlayer>("AnimationPlayer"); }

} // namespace engine
