#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Copies an effect template into the live scene at a world point and schedules the copy's removal;
// every effect the figures make lives for a fixed time of its maker's choosing.
engine::Object& spawnTimedEffect(engine::Scene& scene, const engine::Object& effectTemplate, engine::Vec2 at,
                                 float lifetime);

} // namespace game
