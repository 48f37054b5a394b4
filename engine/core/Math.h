/*
 * Names the glm types the engine uses and adds small helpers whose angles are in degrees,
 * converted to radians for the trigonometric calls.
 */
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline Quat quatFromZDegrees(float deg) { return glm::angleAxis(deg * kDeg2Rad, Vec3(0, 0, 1)); }
// The z angle in degrees, in (-180, 180].
float zDegrees(const Quat& q);
Vec2 rotate(Vec2 v, float degrees);
// Lands on the target instead of passing it: 9 towards 10 by 3 gives 10.
float moveTowards(float current, float target, float maxDelta);
float clamp01(float v);

} // namespace engine
