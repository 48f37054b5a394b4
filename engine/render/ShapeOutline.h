#pragma once
#include <glm/vec2.hpp>

#include <vector>

// Outlines of the round shapes, as convex point loops in the caller's units (screen pixels in
// practice, which decides how many points an arc gets: about one per 2.5 units of arc).
namespace engine::outline {

void circle(std::vector<glm::vec2>& out, glm::vec2 centre, float radius);

// Two round ends of different radii joined by their common tangents; equal radii give a capsule.
// When one end's circle holds the other, the outline is that circle.
void taperedStick(std::vector<glm::vec2>& out, glm::vec2 a, float radiusA, glm::vec2 b, float radiusB);

// `angle` in radians, counter-clockwise in the caller's frame; the corner radius is clamped to
// half the shorter side.
void roundedBox(std::vector<glm::vec2>& out, glm::vec2 centre, glm::vec2 size, float cornerRadius,
                float angle);

// Points on an arc from `from` to `to` radians (either direction), both ends included.
void arc(std::vector<glm::vec2>& out, glm::vec2 centre, float radius, float from, float to);

} // namespace engine::outline
