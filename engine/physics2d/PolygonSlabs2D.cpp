#include "engine/physics2d/PolygonSlabs2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/PolygonClip2D.h"
#include "engine/physics2d/PolygonDecomposition2D.h"

namespace engine {

namespace {

using Ring = std::vector<Vec2>;

// A slab's loop that stands on the slab's whole width: a flat bottom from side to side and straight
// sides up from it. The rectangle under its lowest other point is solid.
struct Footing {
    int loop = -1;
    float bottom = 0;
    float lowestTop = 0;
};

Footing footingOf(const std::vector<Ring>& loops, float x0, float x1) {
    Footing best;
    for (size_t l = 0; l < loops.size(); ++l) {
        const Ring& r = loops[l];
        size_t n = r.size();
        for (size_t i = 0; i < n; ++i) {
            // Counter-clockwise: down the left side, along the bottom, up the right side.
            Vec2 left = r[i], right = r[(i + 1) % n];
            Vec2 before = r[(i + n - 1) % n], after = r[(i + 2) % n];
            if (left.x != x0 || right.x != x1 || right.y != left.y) continue;
            if (before.x != x0 || after.x != x1 || before.y <= left.y || after.y <= right.y) continue;
            float lowest = before.y;
            for (size_t k = 0; k < n; ++k)
                if (k != i && k != (i + 1) % n) lowest = std::min(lowest, r[k].y);
            if (best.loop < 0 || left.y < best.bottom) best = {int(l), left.y, lowest};
            break;
        }
    }
    return best;
}

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

void addConvex(const Ring& loop, int maxVertices, float weld, std::vector<Ring>& out, bool* ok) {
    bool simple = true;
    for (auto& piece : convexPieces(loop, maxVertices, weld, &simple)) out.push_back(std::move(piece));
    if (!simple && ok) *ok = false;
}

std::vector<float> reflexXs(const Ring& loop, float eps) {
    std::vector<float> xs;
    for (size_t i = 0, n = loop.size(); i < n; ++i) {
        Vec2 a = loop[(i + n - 1) % n], b = loop[i], c = loop[(i + 1) % n];
        if (cross(b - a, c - b) < -eps) xs.push_back(b.x);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
}

// Cuts along x with the outer bounds of `loop` around the inner ones given.
std::vector<float> cutsWithin(const Ring& loop, const std::vector<float>& inner) {
    float lo = loop[0].x, hi = loop[0].x;
    for (Vec2 p : loop) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    std::vector<float> cuts{lo};
    for (float x : inner)
        if (x > lo && x < hi) cuts.push_back(x);
    cuts.push_back(hi);
    return cuts;
}

// A convex piece with too many points, halved at its middle point along x: the halves stay as narrow.
void addSmallConvex(const Ring& piece, int maxVertices, float weld, std::vector<Ring>& out, bool* ok) {
    if (int(piece.size()) <= maxVertices) {
        out.push_back(piece);
        return;
    }
    std::vector<float> xs;
    for (Vec2 p : piece) xs.push_back(p.x);
    std::nth_element(xs.begin(), xs.begin() + long(xs.size() / 2), xs.end());
    std::vector<float> cuts = cutsWithin(piece, {xs[xs.size() / 2]});
    if (cuts.size() < 3) return addConvex(piece, maxVertices, weld, out, ok);
    for (auto& half : cutIntoSlabs(piece, cuts))
        for (auto& loop : half)
            if (Ring clean = cleanOutline(loop, weld); clean.size() >= 3)
                addSmallConvex(clean, maxVertices, weld, out, ok);
}

// A slab's loop cut again upright through each of its inward corners: in a hollow of the surface
// every piece then spans only its own stretch of it, where ear clipping fans pieces over the whole
// slab from its bottom corners.
void addSlabLoop(const Ring& loop, int maxVertices, float weld, std::vector<Ring>& out, bool* ok) {
    const float eps = weld * weld;
    std::vector<float> cuts = cutsWithin(loop, reflexXs(loop, eps));
    std::vector<std::vector<Ring>> strips =
        cuts.size() > 2 ? cutIntoSlabs(loop, cuts) : std::vector<std::vector<Ring>>{{loop}};
    for (auto& strip : strips)
        for (auto& part : strip) {
            Ring clean = cleanOutline(part, weld);
            if (clean.size() < 3 || std::fabs(signedArea2(clean)) <= eps) continue;
            if (reflexXs(clean, eps).empty())
                addSmallConvex(clean, maxVertices, weld, out, ok);
            else
                addConvex(clean, maxVertices, weld, out, ok);
        }
}

} // namespace

std::vector<float> slabCuts(const std::vector<Vec2>& outline, float width) {
    std::vector<float> xs;
    for (Vec2 p : outline) xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    if (xs.empty()) return {};
    const float end = xs.back();
    std::vector<float> cuts{xs.front()};
    // No more than a hundred thousand slabs, and every step moves on in floats.
    width = std::max(width, (end - xs.front()) * 1e-5f);
    while (width > 0 && end - cuts.back() > width) {
        float last = cuts.back();
        // The far half of the reach, short of leaving a last slab narrower than half a width.
        float from = last + width / 2, to = std::min(last + width, end - width / 2);
        auto it = std::upper_bound(xs.begin(), xs.end(), to);
        float next = (it != xs.begin() && *(it - 1) >= from) ? *(it - 1) : to;
        if (!(next > last)) break;
        cuts.push_back(next);
    }
    if (end > cuts.back()) cuts.push_back(end);
    return cuts;
}

std::vector<std::vector<Vec2>> slabPieces(const std::vector<Vec2>& outline, int maxVertices, float weld,
                                          const SlabLimits& limits, bool* ok) {
    if (ok) *ok = true;
    std::vector<Ring> out;
    Ring pts = cleanOutline(outline, weld);
    if (pts.size() < 3) {
        if (ok) *ok = false;
        return out;
    }
    if (signedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
    if (selfIntersects(pts)) {
        if (ok) *ok = false;
        pts = convexHull(pts);
        if (pts.size() < 3) return out;
    }
    const std::vector<float> cuts = slabCuts(pts, limits.width);
    std::vector<std::vector<Ring>> slabs = cutIntoSlabs(pts, cuts);
    std::vector<Footing> footings(slabs.size());
    for (size_t k = 0; k < slabs.size(); ++k) {
        std::vector<Ring> kept;
        for (const Ring& loop : slabs[k])
            if (Ring clean = cleanOutline(loop, weld); clean.size() >= 3) kept.push_back(std::move(clean));
        slabs[k] = std::move(kept);
        Footing f = footingOf(slabs[k], cuts[k], cuts[k + 1]);
        // Only worth a piece of its own when the solid under the band is as deep again.
        if (f.loop >= 0 && f.lowestTop - limits.depth - f.bottom >= limits.depth) footings[k] = f;
    }
    for (size_t k = 0; k < slabs.size(); ++k) {
        if (footings[k].loop < 0) {
            for (const Ring& loop : slabs[k]) addSlabLoop(loop, maxVertices, weld, out, ok);
            continue;
        }
        // A row of slabs on one bottom: one rectangle under all of them, each slab's band above it.
        size_t first = k;
        float bottom = footings[k].bottom, top = footings[k].lowestTop;
        while (k + 1 < slabs.size() && footings[k + 1].loop >= 0 && footings[k + 1].bottom == bottom)
            top = std::min(top, footings[++k].lowestTop);
        top -= limits.depth;
        out.push_back({{cuts[first], bottom}, {cuts[k + 1], bottom}, {cuts[k + 1], top}, {cuts[first], top}});
        for (size_t s = first; s <= k; ++s)
            for (size_t l = 0; l < slabs[s].size(); ++l) {
                if (int(l) != footings[s].loop) {
                    addSlabLoop(slabs[s][l], maxVertices, weld, out, ok);
                    continue;
                }
                ClipBox2D above;
                above.y0 = top;
                for (const Ring& band : clipToBox(slabs[s][l], above)) addSlabLoop(band, maxVertices, weld, out, ok);
            }
    }
    return out;
}

} // namespace engine
