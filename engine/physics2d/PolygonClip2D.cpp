#include "engine/physics2d/PolygonClip2D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

using Ring = std::vector<Vec2>;

float along(Vec2 p, int axis) { return axis == 0 ? p.x : p.y; }

// Where segment ab meets the line `along(p, axis) == value`, worked out from its lower end so that
// both directions of the edge give the same point, and on the line exactly.
Vec2 crossing(Vec2 a, Vec2 b, int axis, float value) {
    if (along(b, axis) < along(a, axis)) std::swap(a, b);
    float t = (value - along(a, axis)) / (along(b, axis) - along(a, axis));
    Vec2 p = a + (b - a) * t;
    (axis == 0 ? p.x : p.y) = value;
    return p;
}

// One pass of Sutherland-Hodgman: what lies outside is replaced by runs along the line. Where the
// polygon leaves and comes back, those runs go out and back over each other; loopsOf() cancels them.
Ring clipHalf(const Ring& ring, int axis, float value, bool keepBelow) {
    Ring out;
    out.reserve(ring.size() + 4);
    auto inside = [&](Vec2 p) { return keepBelow ? along(p, axis) <= value : along(p, axis) >= value; };
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        Vec2 a = ring[i], b = ring[(i + 1) % n];
        bool inA = inside(a), inB = inside(b);
        if (inA) out.push_back(a);
        if (inA != inB && along(inA ? a : b, axis) != value) out.push_back(crossing(a, b, axis, value));
    }
    return out;
}

struct Side {
    int axis;      // 0: a vertical line x = value, 1: a horizontal one
    float value;
    float forward; // +1 when the box's boundary runs toward larger coordinates along this line
    bool keepBelow; // the box lies on the side of smaller coordinates
};

// The box's sides that are lines, each with the direction a counter-clockwise boundary of the part
// inside takes along it (the inside on its left).
std::vector<Side> sidesOf(const ClipBox2D& box) {
    std::vector<Side> sides;
    if (std::isfinite(box.x0)) sides.push_back({0, box.x0, -1, false});
    if (std::isfinite(box.x1)) sides.push_back({0, box.x1, +1, true});
    if (std::isfinite(box.y0)) sides.push_back({1, box.y0, +1, false});
    if (std::isfinite(box.y1)) sides.push_back({1, box.y1, -1, true});
    return sides;
}

Vec2 onSide(const Side& s, float t) { return s.axis == 0 ? Vec2(s.value, t) : Vec2(t, s.value); }

// Direction-free angle: grows counter-clockwise from +x through [0, 4).
float pseudoAngle(Vec2 d) {
    if (d.y >= 0) return d.x >= 0 ? d.y / (d.x + d.y) : 1 - d.x / (d.y - d.x);
    return d.x < 0 ? 2 - d.y / (-d.x - d.y) : 3 + d.x / (d.x - d.y);
}

struct Edge {
    Vec2 a, b;
};

// The loops of a ring clipped to `box`: edges inside the box are kept, runs along its sides are
// summed per stretch (out and back cancel; what is left once is boundary), and the edges are joined
// into loops, each turn taking the sharpest right so that parts touching at a point stay apart.
std::vector<Ring> loopsOf(const Ring& ring, const ClipBox2D& box) {
    std::vector<Side> sides = sidesOf(box);
    std::vector<Edge> edges;
    std::vector<std::vector<std::pair<float, float>>> runs(sides.size()); // per side: (from, to) along it
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        Vec2 a = ring[i], b = ring[(i + 1) % n];
        if (a == b) continue;
        bool onLine = false;
        for (size_t s = 0; s < sides.size() && !onLine; ++s) {
            int axis = sides[s].axis;
            if (along(a, axis) == sides[s].value && along(b, axis) == sides[s].value) {
                runs[s].push_back({along(a, 1 - axis), along(b, 1 - axis)});
                onLine = true;
            }
        }
        if (!onLine) edges.push_back({a, b});
    }
    for (size_t s = 0; s < sides.size(); ++s) {
        if (runs[s].empty()) continue;
        std::vector<float> stops;
        for (auto [from, to] : runs[s]) stops.insert(stops.end(), {from, to});
        std::sort(stops.begin(), stops.end());
        stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
        std::vector<int> net(stops.size(), 0);
        auto index = [&](float t) { return size_t(std::lower_bound(stops.begin(), stops.end(), t) - stops.begin()); };
        for (auto [from, to] : runs[s]) {
            bool forward = (to > from) == (sides[s].forward > 0);
            size_t lo = index(std::min(from, to)), hi = index(std::max(from, to));
            net[lo] += forward ? 1 : -1;
            net[hi] -= forward ? 1 : -1;
        }
        int count = 0;
        for (size_t k = 0; k + 1 < stops.size(); ++k) {
            count += net[k];
            if (count <= 0) continue;
            Vec2 lo = onSide(sides[s], stops[k]), hi = onSide(sides[s], stops[k + 1]);
            edges.push_back(sides[s].forward > 0 ? Edge{lo, hi} : Edge{hi, lo});
        }
    }

    auto key = [](Vec2 p) { return std::pair<float, float>(p.x, p.y); };
    std::map<std::pair<float, float>, std::vector<size_t>> leaving;
    for (size_t e = 0; e < edges.size(); ++e) leaving[key(edges[e].a)].push_back(e);
    std::vector<bool> used(edges.size(), false);
    std::vector<Ring> loops;
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first]) continue;
        Ring loop;
        size_t e = first;
        bool closed = false;
        for (size_t guard = 0; guard <= edges.size(); ++guard) {
            used[e] = true;
            loop.push_back(edges[e].a);
            const Edge& in = edges[e];
            float back = pseudoAngle(in.a - in.b);
            size_t best = edges.size();
            float bestTurn = 5;
            for (size_t c : leaving[key(in.b)]) {
                if (used[c] && c != first) continue;
                float turn = back - pseudoAngle(edges[c].b - edges[c].a); // clockwise from the way back
                if (turn <= 0) turn += 4;
                if (turn < bestTurn) bestTurn = turn, best = c;
            }
            if (best == edges.size()) break;
            if (best == first) {
                closed = true;
                break;
            }
            e = best;
        }
        if (closed && loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops;
}

void cutRange(const Ring& ring, const std::vector<float>& cuts, size_t from, size_t to,
              std::vector<std::vector<Ring>>& slabs) {
    if (ring.size() < 3) return;
    if (to == from + 1) {
        slabs[from] = loopsOf(ring, ClipBox2D{cuts[from], -ClipBox2D::kOpen, cuts[to], ClipBox2D::kOpen});
        return;
    }
    // Halving keeps the work near n log n: every slab only ever sees the edges of its half.
    size_t mid = (from + to) / 2;
    cutRange(clipHalf(ring, 0, cuts[mid], true), cuts, from, mid, slabs);
    cutRange(clipHalf(ring, 0, cuts[mid], false), cuts, mid, to, slabs);
}

} // namespace

std::vector<std::vector<Vec2>> clipToBox(const std::vector<Vec2>& polygon, const ClipBox2D& box) {
    Ring ring = polygon;
    for (const Side& s : sidesOf(box)) {
        ring = clipHalf(ring, s.axis, s.value, s.keepBelow);
        if (ring.size() < 3) return {};
    }
    return loopsOf(ring, box);
}

std::vector<std::vector<std::vector<Vec2>>> cutIntoSlabs(const std::vector<Vec2>& polygon,
                                                         const std::vector<float>& cuts) {
    std::vector<std::vector<Ring>> slabs(cuts.size() > 1 ? cuts.size() - 1 : 0);
    if (!slabs.empty()) cutRange(polygon, cuts, 0, cuts.size() - 1, slabs);
    return slabs;
}

} // namespace engine
