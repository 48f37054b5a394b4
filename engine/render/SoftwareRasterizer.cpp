#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int64_t floorDiv(int64_t a, int64_t b) { // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// floor(numerator / divisor) row after row, as the numerator grows by a constant: quotient and
// remainder stepped, so no row divides.
struct SteppedQuotient {
    int64_t quotient = 0, remainder = 0, divisor = 1, quotientStep = 0, remainderStep = 0;
    SteppedQuotient() = default;
    SteppedQuotient(int64_t numerator, int64_t growth, int64_t d)
        : quotient(floorDiv(numerator, d)), remainder(numerator - quotient * d), divisor(d),
          quotientStep(floorDiv(growth, d)), remainderStep(growth - quotientStep * d) {}
    void next() {
        quotient += quotientStep, remainder += remainderStep;
        // Kept free of a branch (it flips unpredictably) and of a multiply (the chain runs every row).
        const int64_t carry = -int64_t(remainder >= divisor);
        quotient -= carry, remainder -= divisor & carry;
    }
};

// One edge as a function of the pixel, in doubled coordinates so that pixel centres are whole
// numbers: the pixel is inside where value >= threshold, value = rowValue + stepX * column.
struct Edge {
    int64_t value = 0; // at the first row and column
    int64_t stepX = 0, stepY = 0, threshold = 0;
};

// Each row's span between the edges: the first column in by the edges that bound it from the left
// (stepX > 0), the last by those from the right. A level edge bounds nothing: it lies on a line
// between pixel rows, so every row from the triangle's top to its bottom is on its inner side.
// A triangle has at most two of each; the unused ones stand far outside and never bind, so every
// row runs the same straight code.
struct SpanBounds {
    static constexpr int64_t kFar = int64_t(1) << 40;
    SteppedQuotient lefts[2], rights[2];

    explicit SpanBounds(const Edge (&edges)[3]) {
        int leftCount = 0, rightCount = 0;
        for (const Edge& e : edges) {
            if (e.stepX > 0) lefts[leftCount++] = SteppedQuotient(e.threshold - e.value + e.stepX - 1, -e.stepY, e.stepX);
            if (e.stepX < 0) rights[rightCount++] = SteppedQuotient(e.value - e.threshold, e.stepY, -e.stepX);
        }
        for (; leftCount < 2; ++leftCount) lefts[leftCount] = SteppedQuotient(-kFar, 0, 1);
        for (; rightCount < 2; ++rightCount) rights[rightCount] = SteppedQuotient(kFar, 0, 1);
    }
    // Narrows [left, right) to the current row's span, in columns from the first one.
    void narrow(int64_t& left, int64_t& right) const {
        left = std::max({left, lefts[0].quotient, lefts[1].quotient});
        right = std::min({right, rights[0].quotient + 1, rights[1].quotient + 1});
    }
    void nextRow() {
        lefts[0].next(), lefts[1].next();
        rights[0].next(), rights[1].next();
    }
};

// Ties on an edge go to the triangle when the edge is a top or a left one.
bool isTopLeft(const RasterVertex& a, const RasterVertex& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// From edge a->b, with p running over doubled pixel centres (2x + 1, 2y + 1).
Edge makeEdge(const RasterVertex& a, const RasterVertex& b, bool clockwise, int x, int y) {
    const int64_t ax = 2 * int64_t(a.x), ay = 2 * int64_t(a.y), bx = 2 * int64_t(b.x), by = 2 * int64_t(b.y);
    const int64_t px = 2 * int64_t(x) + 1, py = 2 * int64_t(y) + 1;
    Edge e;
    e.value = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    e.stepX = -2 * (by - ay);
    e.stepY = 2 * (bx - ax);
    if (!clockwise) e.value = -e.value, e.stepX = -e.stepX, e.stepY = -e.stepY;
    e.threshold = isTopLeft(a, b, clockwise) ? 0 : 1;
    return e;
}

// An attribute that is linear over the triangle, in 16.16 fixed point at pixel centres.
struct Plane {
    double dx = 0, dy = 0, origin = 0; // value at pixel centre (0, 0) is origin

    Plane() = default;
    Plane(const RasterVertex* v, double f0, double f1, double f2) {
        const double x1 = v[1].x - v[0].x, y1 = v[1].y - v[0].y, x2 = v[2].x - v[0].x, y2 = v[2].y - v[0].y;
        const double det = x1 * y2 - x2 * y1;
        dx = ((f1 - f0) * y2 - (f2 - f0) * y1) / det;
        dy = (x1 * (f2 - f0) - x2 * (f1 - f0)) / det;
        origin = f0 + dx * (0.5 - v[0].x) + dy * (0.5 - v[0].y);
    }
    // A whisker above the exact value, so that whole values do not fall one short by rounding.
    int32_t at(int x, int y) const {
        return int32_t(std::llround((origin + dx * x + dy * y) * 65536.0)) + 16;
    }
    int32_t stepX() const { return int32_t(std::llround(dx * 65536.0)); }
};

struct ColourPlanes {
    Plane a, r, g, b;
    ColourPlanes(const RasterVertex* v)
        : a(v, v[0].a, v[1].a, v[2].a), r(v, v[0].r, v[1].r, v[2].r), g(v, v[0].g, v[1].g, v[2].g),
          b(v, v[0].b, v[1].b, v[2].b) {}
};

// Channels clamp because the whisker and the stepping may overshoot 255 by a hair.
inline uint32_t channel(int32_t fixed) { return uint32_t(std::clamp(fixed >> 16, 0, 255)); }

struct FlatSpans {
    uint32_t colour;
    void operator()(uint32_t* row, int left, int right, int) const {
        fillPixels(row + left, right - left, colour);
    }
};

struct FlatBlendSpans {
    BlendSource source;
    void operator()(uint32_t* row, int left, int right, int) const {
        blendPixels(row + left, right - left, source);
    }
};

template <bool kBlend> struct ShadedSpans {
    ColourPlanes colour;
    void operator()(uint32_t* row, int left, int right, int y) const {
        int32_t a = colour.a.at(left, y), r = colour.r.at(left, y), g = colour.g.at(left, y),
                b = colour.b.at(left, y);
        const int32_t da = colour.a.stepX(), dr = colour.r.stepX(), dg = colour.g.stepX(), db = colour.b.stepX();
        for (int x = left; x < right; ++x, a += da, r += dr, g += dg, b += db) {
            if constexpr (kBlend)
                row[x] = blendOver(row[x], BlendSource(channel(a), channel(r), channel(g), channel(b)));
            else
                row[x] = packArgb(channel(a), channel(r), channel(g), channel(b));
        }
    }
};

template <bool kModulate, bool kBlend> struct TexturedSpans {
    RasterTexture texture;
    Plane u, v;
    ColourPlanes colour;
    void operator()(uint32_t* row, int left, int right, int y) const {
        int32_t tu = u.at(left, y), tv = v.at(left, y);
        const int32_t du = u.stepX(), dv = v.stepX();
        int32_t a = 0, r = 0, g = 0, b = 0, da = 0, dr = 0, dg = 0, db = 0;
        if constexpr (kModulate) {
            a = colour.a.at(left, y), r = colour.r.at(left, y), g = colour.g.at(left, y), b = colour.b.at(left, y);
            da = colour.a.stepX(), dr = colour.r.stepX(), dg = colour.g.stepX(), db = colour.b.stepX();
        }
        const int maxU = texture.width - 1, maxV = texture.height - 1;
        for (int x = left; x < right; ++x, tu += du, tv += dv) {
            const int tx = std::clamp(tu >> 16, 0, maxU), ty = std::clamp(tv >> 16, 0, maxV);
            uint32_t texel = texture.pixels[ty * texture.pitch + tx];
            if constexpr (kModulate) {
                texel = modulate(texel, channel(a), channel(r), channel(g), channel(b));
                a += da, r += dr, g += dg, b += db;
            }
            if constexpr (kBlend)
                row[x] = blendOver(row[x], texel);
            else
                row[x] = texel;
        }
    }
};

template <class Spans>
void scan(const RasterTarget& target, SpanBounds bounds, int top, int bottom, int base, const Spans& spans) {
    for (int y = top; y < bottom; ++y) {
        int64_t left = target.clipLeft - base, right = target.clipRight - base;
        bounds.narrow(left, right);
        if (left < right) spans(target.row(y), int(left) + base, int(right) + base, y);
        bounds.nextRow();
    }
}

// Narrows [top, bottom) to the rows where the triangle reaches into the columns [left, right): the
// rest have empty spans. A long sliver (a terrain's triangles run the length of the level) that
// crosses the picture's rows off to its side would otherwise step its edges through all of them.
// A row more on each side keeps the rounding safe; the spans themselves decide the pixels.
void narrowToColumns(const RasterVertex (&v)[3], int left, int right, int& top, int& bottom) {
    double xs[9], ys[9], cx[9], cy[9];
    int n = 3;
    for (int i = 0; i < 3; ++i) xs[i] = v[i].x, ys[i] = v[i].y;
    // Sutherland-Hodgman against x >= left, then x <= right.
    for (int side = 0; side < 2 && n > 0; ++side) {
        const double edge = side == 0 ? left : right;
        auto inside = [&](double x) { return side == 0 ? x >= edge : x <= edge; };
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const bool in = inside(xs[i]), nextIn = inside(xs[j]);
            if (in) cx[m] = xs[i], cy[m] = ys[i], ++m;
            if (in != nextIn) {
                const double t = (edge - xs[i]) / (xs[j] - xs[i]);
                cx[m] = edge, cy[m] = ys[i] + t * (ys[j] - ys[i]), ++m;
            }
        }
        n = m;
        std::copy(cx, cx + m, xs);
        std::copy(cy, cy + m, ys);
    }
    if (n == 0) {
        bottom = top;
        return;
    }
    const double low = *std::min_element(ys, ys + n), high = *std::max_element(ys, ys + n);
    top = std::max(top, int(std::floor(low)) - 1);
    bottom = std::min(bottom, int(std::ceil(high)) + 1);
}

bool sameColour(const RasterVertex& a, const RasterVertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

void fillTriangle(const RasterTarget& target, const RasterVertex& v0, const RasterVertex& v1,
                  const RasterVertex& v2, const RasterTexture* texture, bool blend) {
    const int64_t area = int64_t(v1.x - v0.x) * (v2.y - v0.y) - int64_t(v1.y - v0.y) * (v2.x - v0.x);
    if (area == 0) return;
    int top = std::max(std::min({v0.y, v1.y, v2.y}), target.clipTop);
    int bottom = std::min(std::max({v0.y, v1.y, v2.y}), target.clipBottom);
    const int left = std::max(std::min({v0.x, v1.x, v2.x}), target.clipLeft);
    const int right = std::min(std::max({v0.x, v1.x, v2.x}), target.clipRight);
    if (top >= bottom || left >= right) return;
    const RasterVertex v[3] = {v0, v1, v2};
    if (std::min({v0.x, v1.x, v2.x}) < left || std::max({v0.x, v1.x, v2.x}) > right) {
        narrowToColumns(v, left, right, top, bottom);
        if (top >= bottom) return;
    }

    const bool clockwise = area > 0;
    const Edge edgeList[3] = {makeEdge(v1, v2, clockwise, left, top), makeEdge(v2, v0, clockwise, left, top),
                              makeEdge(v0, v1, clockwise, left, top)};
    const SpanBounds edges(edgeList);
    RasterTarget clipped = target;
    clipped.clipLeft = left, clipped.clipRight = right;
    const bool uniform = sameColour(v0, v1) && sameColour(v1, v2);

    if (texture) {
        const Plane u(v, v0.u, v1.u, v2.u), tv(v, v0.v, v1.v, v2.v);
        const bool white = uniform && v0.r == 255 && v0.g == 255 && v0.b == 255 && v0.a == 255;
        if (white && blend)
            scan(clipped, edges, top, bottom, left, TexturedSpans<false, true>{*texture, u, tv, ColourPlanes(v)});
        else if (white)
            scan(clipped, edges, top, bottom, left, TexturedSpans<false, false>{*texture, u, tv, ColourPlanes(v)});
        else if (blend)
            scan(clipped, edges, top, bottom, left, TexturedSpans<true, true>{*texture, u, tv, ColourPlanes(v)});
        else
            scan(clipped, edges, top, bottom, left, TexturedSpans<true, false>{*texture, u, tv, ColourPlanes(v)});
        return;
    }
    if (uniform && blend && v0.a < 255) {
        if (v0.a == 0) return;
        scan(clipped, edges, top, bottom, left, FlatBlendSpans{BlendSource(v0.a, v0.r, v0.g, v0.b)});
    } else if (uniform) {
        scan(clipped, edges, top, bottom, left, FlatSpans{packArgb(v0.a, v0.r, v0.g, v0.b)});
    } else if (blend) {
        scan(clipped, edges, top, bottom, left, ShadedSpans<true>{ColourPlanes(v)});
    } else {
        scan(clipped, edges, top, bottom, left, ShadedSpans<false>{ColourPlanes(v)});
    }
}

} // namespace engine
