#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// How a static outline is cut for collision. Box2D pairs every moving shape with each piece its box
// overlaps, so long pieces near the surface cost every figure that walks on them.
struct SlabLimits {
    float width = 3.5f; // the widest piece within `depth` of the top
    float depth = 4.0f; // how far below the lowest top point of a slab its pieces reach
};

// Where to cut an outline into slabs: ascending x from its left end to its right, no two more than
// `width` apart, each through one of its points where one lies in the far half of that reach.
std::vector<float> slabCuts(const std::vector<Vec2>& outline, float width);

// Convex counter-clockwise pieces of at most `maxVertices` points covering a simple outline: slabs
// no wider than `limits.width`, each down to `limits.depth` below its lowest top point; below them,
// where slabs in a row stand on one flat bottom, a single rectangle nothing above the ground reaches.
// A self-intersecting outline is cut the same way as its convex hull, and `ok` is set false.
std::vector<std::vector<Vec2>> slabPieces(const std::vector<Vec2>& outline, int maxVertices, float weld,
                                          const SlabLimits& limits, bool* ok = nullptr);

} // namespace engine
