#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

float zDegrees(const Quat& q) {
    // Rotation of the x axis projected on the view plane; exact for pure z rotations.
    Vec3 x = q * Vec3(1, 0, 0);
    return std::atan2(x.y, x.x) * kRad2Deg;
}

Vec2 rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace engine
