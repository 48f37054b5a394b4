/*
 * Turns an outline into counter-clockwise convex pieces with a limited number of points.
 * convexPieces() drives the rest: it cleans the points, settles the winding and sends an outline
 * that already passes isConvex() straight to splitConvex(); others go through selfIntersects(),
 * are ear-clipped by triangulate() and joined again by mergeConvex(). Between those last two steps
 * a piece is a list of indices into the cleaned points, so shared edges are found by comparing
 * integers. The convexity and ear tests read a left turn as positive, which is why the winding
 * comes first.
 */
#include "engine/physics2d/PolygonDecomposition2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// Positive for a left turn at b, and twice the area of triangle abc in size: (0,0), (1,0), (1,1)
// gives 1.
float turn(Vec2 a, Vec2 b, Vec2 c) { return cross(b - a, c - b); }

// Inside or on the boundary of the counter-clockwise triangle abc.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

// Each segment's ends must lie strictly on opposite sides of the other's line. A zero means an end
// on that line, so touching and collinear overlap give false.
bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
    float d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// Drops points where the outline runs straight on.
std::vector<int> withoutStraightPoints(const std::vector<Vec2>& pts, std::vector<int> poly, float eps) {
    for (size_t i = 0; poly.size() > 3 && i < poly.size();) {
        Vec2 a = pts[size_t(poly[(i + poly.size() - 1) % poly.size()])], b = pts[size_t(poly[i])],
             c = pts[size_t(poly[(i + 1) % poly.size()])];
        // After an erase the next point sits at i, so i stays put. At least three points are kept.
        if (std::fabs(turn(a, b, c)) <= eps)
            poly.erase(poly.begin() + long(i));
        else
            ++i;
    }
    return poly;
}

bool isConvex(const std::vector<Vec2>& poly, float eps) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (turn(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) < -eps) return false;
    return true;
}

// Convex pieces of a convex polygon with too many points: a fan of chunks sharing the first point.
void splitConvex(const std::vector<Vec2>& poly, int maxVertices, std::vector<std::vector<Vec2>>& out) {
    if (int(poly.size()) <= maxVertices) {
        out.push_back(poly);
        return;
    }
    // Stepping by maxVertices - 2 makes neighbouring chunks share a diagonal from the first point:
    // 10 points with a limit of 8 give 0,1..7 and 0,7,8,9. maxVertices must be at least 3, or the
    // step would not advance.
    for (size_t start = 1; start + 1 < poly.size(); start += size_t(maxVertices - 2)) {
        std::vector<Vec2> piece{poly[0]};
        for (size_t i = start; i < poly.size() && piece.size() < size_t(maxVertices); ++i)
            piece.push_back(poly[i]);
        if (piece.size() >= 3) out.push_back(piece);
    }
}

// Ear-clipping; false when no ear is left (the outline crosses itself).
bool triangulate(const std::vector<Vec2>& pts, std::vector<std::vector<int>>& tris) {
    std::vector<int> ring(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) ring[i] = int(i);
    while (ring.size() > 3) {
        size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            // Only a strict left turn can be an ear; reflex and flat corners wait until clipping
            // has changed their neighbours.
            if (turn(pts[size_t(a)], pts[size_t(b)], pts[size_t(c)]) <= 0) continue;
            bool empty = true;
            for (int k : ring) {
                if (k == a || k == b || k == c) continue;
                Vec2 p = pts[size_t(k)];
                // inTriangle() counts the boundary, so another index at the same position as a
                // corner would otherwise block the ear.
                if (p == pts[size_t(a)] || p == pts[size_t(b)] || p == pts[size_t(c)]) continue;
                if (inTriangle(p, pts[size_t(a)], pts[size_t(b)], pts[size_t(c)])) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            tris.push_back({a, b, c});
            ring.erase(ring.begin() + long(i));
            clipped = true;
        }
        if (!clipped) return false;
    }
    tris.push_back(ring);
    return true;
}

// Merges pieces across shared edges while the result stays convex and small enough.
void mergeConvex(const std::vector<Vec2>& pts, std::vector<std::vector<int>>& polys, int maxVertices,
                 float eps) {
    bool merged = true;
    // Each merge restarts the search, since the erase shifts the later pieces and ends the
    // reference q.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < polys.size() && !merged; ++i) {
            for (size_t j = i + 1; j < polys.size() && !merged; ++j) {
                auto& p = polys[i];
                auto& q = polys[j];
                for (size_t ia = 0; ia < p.size() && !merged; ++ia) {
                    int a = p[ia], b = p[(ia + 1) % p.size()];
                    auto qb = std::find(q.begin(), q.end(), b);
                    if (qb == q.end()) continue;
                    size_t jb = size_t(qb - q.begin());
                    // Both pieces run counter-clockwise, so a shared edge goes a to b in one and b
                    // to a in the other. For {0,1,2} and {0,2,3} the edge is 2-0, and the union
                    // becomes {0,1,2,3}.
                    if (q[(jb + 1) % q.size()] != a) continue;
                    // p from b round to a, then q after a up to before b.
                    std::vector<int> u;
                    for (size_t k = 0; k < p.size(); ++k) u.push_back(p[(ia + 1 + k) % p.size()]);
                    for (size_t k = 2; k < q.size(); ++k) u.push_back(q[(jb + k) % q.size()]);
                    // Done before the size test, so points that became straight through the merge
                    // do not count against maxVertices.
                    u = withoutStraightPoints(pts, u, eps);
                    if (int(u.size()) > maxVertices) continue;
                    std::vector<Vec2> shape;
                    for (int k : u) shape.push_back(pts[size_t(k)]);
                    if (!isConvex(shape, eps)) continue;
                    p = u;
                    polys.erase(polys.begin() + long(j));
                    merged = true;
                }
            }
        }
    }
}

} // namespace

// A sweep over the edges by x: terrain outlines run to thousands of points, and at any x only a few
// of their edges overlap.
bool selfIntersects(const std::vector<Vec2>& pts) {
    size_t n = pts.size();
    auto lo = [&](size_t e) { return std::min(pts[e].x, pts[(e + 1) % n].x); };
    auto hi = [&](size_t e) { return std::max(pts[e].x, pts[(e + 1) % n].x); };
    std::vector<size_t> order(n);
    for (size_t e = 0; e < n; ++e) order[e] = e;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lo(a) < lo(b) || (lo(a) == lo(b) && a < b); });
    std::vector<size_t> active;
    for (size_t e : order) {
        float from = lo(e);
        // Edges arrive by their left end, so one that ends left of `from` cannot meet this or a
        // later edge. The strict comparison keeps those that end exactly at `from`.
        active.erase(std::remove_if(active.begin(), active.end(), [&](size_t o) { return hi(o) < from; }),
                     active.end());
        for (size_t o : active) {
            if ((o + 1) % n == e || (e + 1) % n == o) continue; // neighbours share a point
            if (segmentsCross(pts[e], pts[(e + 1) % n], pts[o], pts[(o + 1) % n])) return true;
        }
        active.push_back(e);
    }
    return false;
}

float signedArea2(const std::vector<Vec2>& outline) {
    float a = 0;
    for (size_t i = 0; i < outline.size(); ++i) a += cross(outline[i], outline[(i + 1) % outline.size()]);
    return a;
}

std::vector<Vec2> cleanOutline(const std::vector<Vec2>& outline, float weld) {
    std::vector<Vec2> pts;
    for (Vec2 p : outline)
        if (pts.empty() || glm::distance(pts.back(), p) > weld) pts.push_back(p);
    while (pts.size() > 1 && glm::distance(pts.front(), pts.back()) <= weld) pts.pop_back();
    // Straight-through points add nothing and break the convexity tests.
    bool removed = true;
    while (removed && pts.size() > 3) {
        removed = false;
        for (size_t i = 0; i < pts.size(); ++i) {
            Vec2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
            float len = glm::length(c - a);
            // The cross product is the distance of b from line ac times its length, so the bound
            // grows with that length. The dot product keeps the tip of a spike that doubles back,
            // which is collinear but not straight on.
            if (std::fabs(cross(b - a, c - a)) <= weld * 0.01f * std::max(len, 1.0f) &&
                glm::dot(b - a, c - b) >= 0) {
                pts.erase(pts.begin() + long(i));
                removed = true;
                break;
            }
        }
    }
    return pts;
}

// Monotone chain: sorted points build the lower side left to right, then the upper side back,
// giving a counter-clockwise hull without collinear points. Fewer than three distinct points come
// back as they are.
std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The floor t keeps the upper pass from popping the finished lower side.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The upper pass ends on the starting point again, so the last entry is dropped.
    hull.resize(k - 1);
    return hull;
}

// `ok` may be null. It is also set false, with an empty result, when fewer than three points
// survive the cleaning.
std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& outline, int maxVertices, float weld,
                                            bool* ok) {
    if (ok) *ok = true;
    std::vector<std::vector<Vec2>> out;
    std::vector<Vec2> pts = cleanOutline(outline, weld);
    if (pts.size() < 3) {
        if (ok) *ok = false;
        return out;
    }
    if (signedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
    // The turn tests compare areas, so the weld distance is squared.
    float eps = weld * weld;
    if (isConvex(pts, eps)) {
        splitConvex(pts, maxVertices, out);
        return out;
    }
    std::vector<std::vector<int>> polys;
    if (selfIntersects(pts) || !triangulate(pts, polys)) {
        if (ok) *ok = false;
        // The hull is built from pts, so triangles that triangulate() added to polys before
        // failing are not used.
        splitConvex(convexHull(pts), maxVertices, out);
        return out;
    }
    mergeConvex(pts, polys, maxVertices, eps);
    for (auto& poly : polys) {
        std::vector<Vec2> piece;
        for (int k : poly) piece.push_back(pts[size_t(k)]);
        // Leaves out slivers with almost no area.
        if (std::fabs(signedArea2(piece)) > eps) out.push_back(piece);
    }
    return out;
}

} // namespace engine
