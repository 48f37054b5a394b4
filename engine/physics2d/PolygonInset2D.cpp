#include "engine/physics2d/PolygonInset2D.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/physics2d/PolygonDecomposition2D.h"

namespace engine {

namespace {

using Ring = std::vector<Vec2>;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The outline's edges by columns of x, so that finding the edge a piece's side lies on looks at a
// few edges, not all of them.
class OutlineColumns {
  public:
    explicit OutlineColumns(const Ring& outline) : outline_(outline) {
        lo_ = hi_ = outline.front().x;
        for (Vec2 p : outline) lo_ = std::min(lo_, p.x), hi_ = std::max(hi_, p.x);
        columns_.resize(std::clamp<size_t>(outline.size(), 1, size_t(1) << 16));
        width_ = std::max((hi_ - lo_) / float(columns_.size()), 1e-6f);
        for (size_t i = 0, n = outline.size(); i < n; ++i) {
            Vec2 a = outline[i], b = outline[(i + 1) % n];
            for (size_t c = column(std::min(a.x, b.x)), last = column(std::max(a.x, b.x)); c <= last; ++c)
                columns_[c].push_back(i);
        }
    }

    // The stretch of side ab (as fractions of it, from a) that lies along one of the outline's edges
    // running the same way (solid on its left), if any.
    std::optional<std::pair<float, float>> stretchAlong(Vec2 a, Vec2 b, float tolerance) const {
        const float side = glm::length(b - a);
        if (side <= tolerance) return std::nullopt;
        const Vec2 u = (b - a) / side;
        for (size_t c = column(std::min(a.x, b.x)), last = column(std::max(a.x, b.x)); c <= last; ++c)
            for (size_t i : columns_[c]) {
                Vec2 p = outline_[i], q = outline_[(i + 1) % outline_.size()];
                if (glm::dot(q - p, u) <= 0 || std::fabs(cross(u, p - a)) > tolerance ||
                    std::fabs(cross(u, q - a)) > tolerance)
                    continue;
                float from = std::max(0.0f, glm::dot(p - a, u)), to = std::min(side, glm::dot(q - a, u));
                if (to - from > tolerance) return std::pair(from / side, to / side);
            }
        return std::nullopt;
    }

  private:
    size_t column(float x) const {
        float c = std::floor((x - lo_) / width_);
        return size_t(std::clamp(c, 0.0f, float(columns_.size() - 1)));
    }
    const Ring& outline_;
    float lo_ = 0, hi_ = 0, width_ = 1;
    std::vector<std::vector<size_t>> columns_;
};

// The part of a convex ring where dot(normal, p) <= offset.
Ring keepBehind(const Ring& ring, Vec2 normal, float offset) {
    Ring out;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        Vec2 a = ring[i], b = ring[(i + 1) % n];
        float da = glm::dot(normal, a) - offset, db = glm::dot(normal, b) - offset;
        if (da <= 0) out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

Ring finished(Ring ring, float weld) {
    if (ring.size() < 3) return {};
    ring = cleanOutline(ring, weld);
    return ring.size() >= 3 && signedArea2(ring) > weld * weld ? ring : Ring{};
}

// A convex piece is where it is behind all of its sides: those on the outline move in. A side only
// partly on it (a seam running on straight up a wall) first splits the piece across that side where
// the outline leaves it, so the wall's part moves in and the seam's stays.
void setBack(const Ring& piece, const OutlineColumns& edges, float inset, float weld, int splits,
             std::vector<Ring>& out) {
    Ring kept = piece;
    for (size_t i = 0, n = piece.size(); i < n && kept.size() >= 3; ++i) {
        Vec2 a = piece[i], b = piece[(i + 1) % n];
        std::optional<std::pair<float, float>> stretch = edges.stretchAlong(a, b, weld);
        if (!stretch) continue;
        const float side = glm::length(b - a);
        const float split = stretch->first * side > weld ? stretch->first
                            : (1 - stretch->second) * side > weld ? stretch->second
                                                                  : -1;
        if (split >= 0) {
            if (splits <= 0) continue; // left where it is rather than split without end
            const Vec2 along = (b - a) / side, at = a + split * (b - a);
            for (float sense : {1.0f, -1.0f})
                if (Ring part = finished(keepBehind(piece, sense * along, sense * glm::dot(along, at)), weld);
                    !part.empty())
                    setBack(part, edges, inset, weld, splits - 1, out);
            return;
        }
        const Vec2 outward((b.y - a.y) / side, (a.x - b.x) / side);
        kept = keepBehind(kept, outward, glm::dot(outward, a) - inset);
    }
    if (Ring done = finished(kept, weld); !done.empty()) out.push_back(std::move(done));
}

} // namespace

std::vector<std::vector<Vec2>> insetAlongOutline(const std::vector<std::vector<Vec2>>& pieces,
                                                 const std::vector<Vec2>& outline, float inset, float weld) {
    std::vector<Ring> out;
    if (outline.size() < 3) return out;
    OutlineColumns edges(outline);
    for (const Ring& piece : pieces) setBack(piece, edges, inset, weld, 4, out);
    return out;
}

} // namespace engine
