#include "engine/render/CoveredRows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// How far a corner may sit from its box, and how far apart two bands may end and still join:
// Draw2D snaps vertices to the output grid and nudges each by at most an eighth of a pixel so no two
// lie on one line; shapes sharing an edge meet without a crack.
constexpr float kSlack = 0.1f;

float cross(SDL_FPoint o, SDL_FPoint a, SDL_FPoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The rows of a polygon that is an axis-aligned rectangle across the whole width: every point near
// its box's edges and a point near each corner.
bool fullWidthRows(const std::vector<SDL_FPoint>& polygon, float width, RowBand& rows) {
    float x0 = polygon[0].x, x1 = x0, y0 = polygon[0].y, y1 = y0;
    for (SDL_FPoint p : polygon)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    if (x0 + kSlack > 0 || x1 - kSlack < width || y1 - y0 <= 2 * kSlack) return false;
    auto near = [](float v, float edge) { return std::abs(v - edge) <= kSlack; };
    int corners = 0;
    for (SDL_FPoint p : polygon) {
        const bool onX = near(p.x, x0) || near(p.x, x1), onY = near(p.y, y0) || near(p.y, y1);
        if (!onX && !onY) return false;
        corners |= onX && onY ? (near(p.x, x0) ? 1 : 2) << (near(p.y, y0) ? 0 : 2) : 0;
    }
    if (corners != 15) return false;
    rows = {y0, y1};
    return true;
}

// Triangles (apex, p[i], p[i+1]) from triangle `first` on, as Draw2D fans its convex shapes; the
// polygon they tile and how many triangles they are (0: no fan of two or more).
size_t fan(const SDL_Vertex* v, const int* idx, size_t triangles, size_t first,
           std::vector<SDL_FPoint>& polygon) {
    const int apex = idx[first * 3];
    size_t end = first + 1;
    while (end < triangles && idx[end * 3] == apex && idx[end * 3 + 1] == idx[end * 3 - 1]) ++end;
    if (end - first < 2) return 0;
    const bool closed = idx[end * 3 - 1] == idx[first * 3 + 1];
    polygon.clear();
    if (!closed) polygon.push_back(v[apex].position);
    float winding = 0;
    for (size_t t = first; t < end; ++t) {
        const SDL_Vertex &a = v[apex], &b = v[idx[t * 3 + 1]], &c = v[idx[t * 3 + 2]];
        // Some back ends blend a translucent colour even without a blend mode.
        if (a.color.a != 255 || b.color.a != 255 || c.color.a != 255) return 0;
        const float w = cross(a.position, b.position, c.position);
        if (w == 0 || w * winding < 0) return 0; // folded: the polygon is not simply covered
        winding = w;
        polygon.push_back(b.position);
    }
    if (!closed) polygon.push_back(v[idx[end * 3 - 1]].position);
    return end - first;
}

} // namespace

RowBand uncoveredRows(const DrawList& list, size_t from, float width, float height) {
    std::vector<RowBand> covered;
    std::vector<SDL_FPoint> polygon;
    const auto& commands = list.commands();
    for (size_t n = from + 1; n < commands.size(); ++n) {
        const DrawCommand& c = commands[n];
        if (c.kind == DrawCommand::Kind::Effect) break;
        if (c.kind != DrawCommand::Kind::Triangles || c.blend != SDL_BLENDMODE_NONE) continue;
        const SDL_Vertex* v = list.vertices().data() + c.firstVertex;
        const int* idx = list.indices().data() + c.firstIndex;
        const size_t triangles = c.indexCount / 3;
        for (size_t t = 0; t < triangles;) {
            const size_t count = fan(v, idx, triangles, t, polygon);
            RowBand rows;
            if (count && fullWidthRows(polygon, width, rows)) covered.push_back(rows);
            t += std::max<size_t>(count, 1);
        }
    }
    RowBand open{0, height};
    std::sort(covered.begin(), covered.end(), [](RowBand a, RowBand b) { return a.top < b.top; });
    for (const RowBand& c : covered) // from the top down
        if (c.top <= open.top + kSlack) open.top = std::max(open.top, c.bottom);
    std::sort(covered.begin(), covered.end(), [](RowBand a, RowBand b) { return a.bottom > b.bottom; });
    for (const RowBand& c : covered) // and from the bottom up
        if (c.bottom >= open.bottom - kSlack) open.bottom = std::min(open.bottom, c.top);
    return open;
}

std::optional<Background> findBackground(const DrawList& list, float width, float height) {
    const auto& commands = list.commands();
    for (size_t n = 0; n < commands.size() && commands[n].kind != DrawCommand::Kind::Effect; ++n)
        if (commands[n].kind == DrawCommand::Kind::Gradient) {
            const RowBand open = uncoveredRows(list, n, width, height);
            return Background{n, {std::floor(open.top) - 1, std::ceil(open.bottom) + 1}};
        }
    return std::nullopt;
}

} // namespace engine
