/*
 * Places a temporary copy of a template at a flat position.
 */
#include "game/ragdoll/TimedEffect.h"

namespace game {

engine::Object& spawnTimedEffect(engine::Scene& scene, const engine::Object& effectTemplate, engine::Vec2 at,
                                 float lifetime) {
    // A 2D point has no depth, so the template's local z is used.
    const float depth = effectTemplate.transform().localPosition().z;
    engine::Object& copy = scene.copy(effectTemplate, engine::Vec3(at, depth), 0);
    scene.remove(copy, lifetime);
    return copy;
}

} // namespace game
