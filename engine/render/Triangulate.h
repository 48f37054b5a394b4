#pragma once
#include <glm/vec2.hpp>

#include <span>
#include <vector>

namespace engine {

// Positive for counter-clockwise outlines in a y-up frame (clockwise on a y-down screen).
float signedArea(std::span<const glm::vec2> outline);

// Ear-clipping triangulation of a simple polygon (convex or concave, either winding, no holes).
// Returns indices into `outline`, three per triangle, each triangle wound like the outline.
// Collinear and repeated points are dropped; a self-intersecting outline still terminates but
// may produce overlapping triangles. Up to a few hundred points the triangles are kept compact;
// the cost grows with the cube of the point count there, so cache the result for outlines that
// only move.
std::vector<int> triangulate(std::span<const glm::vec2> outline);

} // namespace engine
