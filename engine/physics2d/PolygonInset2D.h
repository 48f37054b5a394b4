#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Convex counter-clockwise pieces cut from a counter-clockwise `outline`, each with the sides that
// lie along the outline moved inward by `inset`. Sides inside the outline (seams between pieces)
// stay where they are, so neighbours still meet along them below the set-back surface; a side only
// partly on the outline splits its piece where the outline leaves it. A piece left with no area
// worth a shape (nothing wider than `weld`) is dropped.
std::vector<std::vector<Vec2>> insetAlongOutline(const std::vector<std::vector<Vec2>>& pieces,
                                                 const std::vector<Vec2>& outline, float inset, float weld);

} // namespace engine
