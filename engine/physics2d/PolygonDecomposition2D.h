#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Twice the signed area; positive for counter-clockwise outlines.
float signedArea2(const std::vector<Vec2>& outline);

// Drops repeated points (closer than `weld`) and points on a straight line between their neighbours.
std::vector<Vec2> cleanOutline(const std::vector<Vec2>& outline, float weld);

// Splits a simple polygon (either winding) into counter-clockwise convex pieces of at most
// `maxVertices` points: ear-clipping, then merging neighbouring triangles while the union stays
// convex. A self-intersecting outline gives its convex hull instead, and `ok` is set false.
std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& outline, int maxVertices, float weld,
                                            bool* ok = nullptr);

// Whether two edges that are not neighbours cross (touching does not count).
bool selfIntersects(const std::vector<Vec2>& outline);

std::vector<Vec2> convexHull(std::vector<Vec2> points);

} // namespace engine
