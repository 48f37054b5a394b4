/*
 * Generates the points of round shapes by stepping along arcs. The functions append to the
 * caller's vector without clearing it, and leave the loop open: the last point is not a repeat of
 * the first.
 */
#include "engine/render/ShapeOutline.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::outline {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kArcStep = 2.5f;

// A quarter turn at radius 10 is about 15.7 units long, giving 7 steps. The lower limit keeps
// small arcs bent, the upper one bounds the point count for huge radii.
int stepsFor(float radius, float sweep) {
    return std::clamp(int(std::ceil(std::fabs(sweep) * radius / kArcStep)), 2, 128);
}
} // namespace

void arc(std::vector<glm::vec2>& out, glm::vec2 centre, float radius, float from, float to) {
    int steps = stepsFor(radius, to - from);
    for (int i = 0; i <= steps; ++i) {
        float t = from + (to - from) * float(i) / float(steps);
        out.push_back(centre + radius * glm::vec2(std::cos(t), std::sin(t)));
    }
}

void circle(std::vector<glm::vec2>& out, glm::vec2 centre, float radius) {
    // Radius 1 would get only 3 steps, so small circles are raised to 8. The loop stops short of
    // `steps`, whose point would repeat the first.
    int steps = std::max(stepsFor(radius, 2 * kPi), 8);
    for (int i = 0; i < steps; ++i) {
        float t = 2 * kPi * float(i) / float(steps);
        out.push_back(centre + radius * glm::vec2(std::cos(t), std::sin(t)));
    }
}

void taperedStick(std::vector<glm::vec2>& out, glm::vec2 a, float radiusA, glm::vec2 b, float radiusB) {
    float d = glm::distance(a, b);
    // Also catches coinciding centres, which have no heading, and keeps the asin argument below
    // strictly between -1 and 1.
    if (d <= std::fabs(radiusA - radiusB) || d < 1e-4f) {
        if (radiusA >= radiusB)
            circle(out, a, radiusA);
        else
            circle(out, b, radiusB);
        return;
    }
    float heading = std::atan2(b.y - a.y, b.x - a.x);
    // The tangent touches both circles at the same angle, tilted by the radius difference.
    float tilt = std::asin((radiusA - radiusB) / d);
    float side = kPi / 2 + tilt;
    arc(out, b, radiusB, heading - side, heading + side);
    arc(out, a, radiusA, heading + side, heading + 2 * kPi - side);
}

void roundedBox(std::vector<glm::vec2>& out, glm::vec2 centre, glm::vec2 size, float cornerRadius,
                float angle) {
    glm::vec2 half = glm::abs(size) * 0.5f;
    // A 10 by 4 box asking for radius 5 gets 2, leaving inner corners at x = 3 and -3 with y = 0.
    float r = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    glm::vec2 inner = half - glm::vec2(r);
    const glm::vec2 corners[4] = {
        {inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}, {inner.x, -inner.y}};
    size_t first = out.size();
    for (int i = 0; i < 4; ++i) {
        // Without rounding, an arc would only repeat the same corner point several times.
        if (r <= 0) {
            out.push_back(corners[i]);
            continue;
        }
        float start = float(i) * kPi / 2;
        arc(out, corners[i], r, start, start + kPi / 2);
    }
    float c = std::cos(angle), s = std::sin(angle);
    // Starts at `first` so that outlines already in the vector are not rotated or moved.
    for (size_t i = first; i < out.size(); ++i) {
        glm::vec2 p = out[i];
        out[i] = centre + glm::vec2(p.x * c - p.y * s, p.x * s + p.y * c);
    }
}

} // namespace engine::outline
