/*
 * Rewrites an indexed, textured triangle list so that its texture coordinates lie in the unit
 * square. Each triangle's bounding box in texture space gives the tiles it may cover; the triangle
 * is clipped against the four sides of each such tile, and what remains is shifted to 0..1 and
 * appended as a fan. Triangles within one tile skip the clipping, and those spanning too many are
 * clamped instead.
 */
#include "engine/render/MeshTiling.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A triangle spanning more tiles than this is drawn clamped rather than cut into thousands of
// pieces; content with such tiling is a mistake worth a warning, not a stall.
constexpr long kMaxTilesPerTriangle = 4096;

// With t in 0..1 a channel stays between its two ends, so it fits a byte; halfway from 0 to 255 is
// 127.5 and rounds to 128.
SDL_Vertex mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto channel = [t](Uint8 x, Uint8 y) { return Uint8(std::lround(float(x) + (float(y) - float(x)) * t)); };
    SDL_Vertex v;
    v.position = {a.position.x + (b.position.x - a.position.x) * t,
                  a.position.y + (b.position.y - a.position.y) * t};
    v.color = {channel(a.color.r, b.color.r), channel(a.color.g, b.color.g), channel(a.color.b, b.color.b),
               channel(a.color.a, b.color.a)};
    v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                   a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
    return v;
}

// One Sutherland-Hodgman pass keeping the side where sign * (coord - limit) >= 0.
void clip(std::vector<SDL_Vertex>& poly, std::vector<SDL_Vertex>& scratch, bool useU, float limit,
          float sign) {
    scratch.clear();
    auto distance = [&](const SDL_Vertex& v) {
        return sign * ((useU ? v.tex_coord.x : v.tex_coord.y) - limit);
    };
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        const SDL_Vertex& a = poly[i];
        const SDL_Vertex& b = poly[(i + 1) % n];
        float da = distance(a), db = distance(b);
        // Corners on the line count as inside. A cut is made only when one distance is negative
        // and the other is not, so da - db is never zero: u = 0.5 to 2 against limit 1 gives -0.5
        // / -1.5, a third of the way.
        if (da >= 0) scratch.push_back(a);
        if ((da >= 0) != (db >= 0)) scratch.push_back(mix(a, b, da / (da - db)));
    }
    poly.swap(scratch);
}

// Clipping a triangle leaves a convex polygon, so a fan from its first corner covers it: five
// corners give three triangles.
void emitFan(const std::vector<SDL_Vertex>& poly, float tileU, float tileV, std::vector<SDL_Vertex>& out) {
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        for (const SDL_Vertex* v : {&poly[0], &poly[i], &poly[i + 1]}) {
            SDL_Vertex moved = *v;
            // Interpolation can land a hair outside the tile, which SDL would reject, hence the
            // clamp. It also flattens the far coordinates of triangles that were not cut.
            moved.tex_coord.x = std::clamp(moved.tex_coord.x - tileU, 0.0f, 1.0f);
            moved.tex_coord.y = std::clamp(moved.tex_coord.y - tileV, 0.0f, 1.0f);
            out.push_back(moved);
        }
    }
}

} // namespace

void appendUnitTiled(std::span<const SDL_Vertex> vertices, std::span<const int> triangles,
                     std::vector<SDL_Vertex>& out) {
    std::vector<SDL_Vertex> poly, scratch, corners(3);
    // Indices are used unchecked, so they must lie inside the vertex list; one or two left over at
    // the end are dropped.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        float minU = INFINITY, minV = INFINITY, maxU = -INFINITY, maxV = -INFINITY;
        for (int k = 0; k < 3; ++k) {
            corners[k] = vertices[size_t(triangles[t + k])];
            minU = std::min(minU, corners[k].tex_coord.x), maxU = std::max(maxU, corners[k].tex_coord.x);
            minV = std::min(minV, corners[k].tex_coord.y), maxV = std::max(maxV, corners[k].tex_coord.y);
        }
        // An infinite coordinate leaves this sum non-finite, and the triangle is skipped before
        // its range is turned into a tile count.
        if (!std::isfinite(minU + maxU + minV + maxV)) continue;
        // U from 0.25 to 2 covers tiles 0 and 1. When all corners have u = 1, the max below keeps
        // tile 1 where ceil - 1 alone would give an empty range.
        float u0 = std::floor(minU), v0 = std::floor(minV);
        // A coordinate sitting exactly on the upper line belongs to the tile below it.
        float u1 = std::max(u0, std::ceil(maxU) - 1), v1 = std::max(v0, std::ceil(maxV) - 1);
        long tiles = long(u1 - u0 + 1) * long(v1 - v0 + 1);
        if (tiles > kMaxTilesPerTriangle) {
            logWarn("mesh texture repeats ", tiles, " times across one triangle; drawn clamped");
            emitFan(corners, u0, v0, out);
            continue;
        }
        for (float tu = u0; tu <= u1; ++tu) {
            for (float tv = v0; tv <= v1; ++tv) {
                poly = corners;
                if (tiles > 1) {
                    clip(poly, scratch, true, tu, 1);
                    clip(poly, scratch, true, tu + 1, -1);
                    clip(poly, scratch, false, tv, 1);
                    clip(poly, scratch, false, tv + 1, -1);
                }
                // The bounding box can include tiles the triangle itself misses; those are clipped
                // to fewer than three corners.
                if (poly.size() >= 3) emitFan(poly, tu, tv, out);
            }
        }
    }
}

} // namespace engine
