#include "engine/render/Triangulate.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Above this many points, searching all ears for the most compact one each time costs too much.
constexpr size_t kCompactEarLimit = 256;

float cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inclusive of edges so that a reflex vertex touching the candidate ear blocks it; points at a
// corner do not count, which lets outlines with repeated points (bridges) be clipped.
bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    if (p == a || p == b || p == c) return false;
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

} // namespace

float signedArea(std::span<const glm::vec2> outline) {
    double twice = 0;
    for (size_t i = 0, n = outline.size(); i < n; ++i) {
        glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(twice * 0.5);
}

std::vector<int> triangulate(std::span<const glm::vec2> outline) {
    std::vector<int> result;
    if (outline.size() < 3) return result;
    const bool counterClockwise = signedArea(outline) >= 0;

    // Remaining polygon, always walked counter-clockwise so that "convex" means cross > 0.
    std::vector<int> ring(outline.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = counterClockwise ? int(i) : int(ring.size() - 1 - i);

    auto emit = [&](int a, int b, int c) {
        if (counterClockwise)
            result.insert(result.end(), {a, b, c});
        else
            result.insert(result.end(), {c, b, a});
    };
    auto isEar = [&](size_t at) {
        size_t n = ring.size();
        glm::vec2 a = outline[ring[(at + n - 1) % n]], b = outline[ring[at]], c = outline[ring[(at + 1) % n]];
        if (cross(a, b, c) <= 0) return false;
        for (size_t k = 0; k < n; ++k) {
            if (k == at || k == (at + 1) % n || k == (at + n - 1) % n) continue;
            if (insideTriangle(outline[ring[k]], a, b, c)) return false;
        }
        return true;
    };

    // A straight-through or repeated point adds nothing to the fill; a point where the outline
    // doubles back on itself is kept, since it may separate two parts.
    auto isStraight = [&](size_t at) {
        size_t n = ring.size();
        glm::vec2 a = outline[ring[(at + n - 1) % n]], b = outline[ring[at]], c = outline[ring[(at + 1) % n]];
        float scale = std::max(glm::dot(b - a, b - a), glm::dot(c - b, c - b));
        return std::fabs(cross(a, b, c)) <= 1e-6f * scale && glm::dot(b - a, c - b) >= 0;
    };
    for (size_t at = 0; ring.size() > 3 && at < ring.size();) {
        if (isStraight(at))
            ring.erase(ring.begin() + long(at)), at = at > 0 ? at - 1 : 0;
        else
            ++at;
    }

    // Small outlines clip their most compact ear first: the software renderer scans every
    // triangle's bounding box, so slivers across the whole shape cost far more than their area.
    auto boxArea = [&](size_t at) {
        size_t n = ring.size();
        glm::vec2 a = outline[ring[(at + n - 1) % n]], b = outline[ring[at]], c = outline[ring[(at + 1) % n]];
        glm::vec2 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
        return (hi.x - lo.x) * (hi.y - lo.y);
    };
    size_t at = 0;
    size_t sinceLastClip = 0;
    while (ring.size() > 3) {
        size_t n = ring.size();
        at %= n;
        if (n <= kCompactEarLimit) {
            size_t best = n;
            for (size_t k = 0; k < n; ++k)
                if (!isStraight(k) && isEar(k) && (best == n || boxArea(k) < boxArea(best))) best = k;
            if (best < n) at = best;
        }
        if (isStraight(at)) {
            ring.erase(ring.begin() + long(at));
            sinceLastClip = 0;
            continue;
        }
        if (isEar(at) || sinceLastClip > n) {
            // The second case only happens for self-intersecting input: clip anyway so we end.
            emit(ring[(at + n - 1) % n], ring[at], ring[(at + 1) % n]);
            ring.erase(ring.begin() + long(at));
            sinceLastClip = 0;
            // The neighbour before the clipped corner may have just become an ear.
            at = (at + ring.size() - 1) % ring.size();
            continue;
        }
        ++at;
        ++sinceLastClip;
    }
    if (std::fabs(cross(outline[ring[0]], outline[ring[1]], outline[ring[2]])) > 0)
        emit(ring[0], ring[1], ring[2]);
    return result;
}

} // namespace engine
