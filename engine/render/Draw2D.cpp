#include "engine/render/Draw2D.h"

#include "engine/core/Log.h"

#include <atomic>
#include "engine/render/MeshTiling.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/ShapeOutline.h"
#include "engine/render/Triangulate.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

SDL_Vertex vertex(glm::vec2 p, SDL_Color color, glm::vec2 uv = {0, 0}) {
    return SDL_Vertex{{p.x, p.y}, color, {uv.x, uv.y}};
}

void removeRepeats(std::span<const glm::vec2> in, std::vector<glm::vec2>& out) {
    out.clear();
    for (glm::vec2 p : in) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (out.empty() || glm::distance(out.back(), p) > 1e-3f) out.push_back(p);
    }
    while (out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-3f) out.pop_back();
}

// A fan from the centre rather than from a corner: the software renderer scans each triangle's
// bounding box, and corner fans are long slivers whose boxes cover the whole shape.
void centreFan(std::vector<glm::vec2>& outline, std::vector<int>& out) {
    glm::vec2 centre(0);
    for (glm::vec2 p : outline) centre += p;
    centre /= float(outline.size());
    int n = int(outline.size());
    outline.push_back(centre);
    out.clear();
    for (int i = 0; i < n; ++i) out.insert(out.end(), {n, i, (i + 1) % n});
}

// Rounds to the nearest output pixel. The quarter-pixel bias keeps the renderer's own truncation
// (which goes toward zero) landing on that same pixel despite float error.
float snap(float v, float scale) {
    float k = std::round(v * scale);
    return (k + (k >= 0 ? 0.25f : -0.25f)) / scale;
}

// SDL's software renderer draws two consecutive triangles that form an exact axis-aligned rectangle as
// one rect, and then loses the triangle queued just before them (SDL 2.26: a rounded panel misses a
// sliver). A distinct offset per vertex, far inside the quarter-pixel bias above, leaves no two
// vertices on exactly the same line, so every triangle takes the triangle path; no pixel moves.
glm::vec2 breakRectangles(int vertex, float scaleX, float scaleY) {
    constexpr float kStep = 1.0f / 512; // output pixels; at most 0.12 of one
    return {float(vertex % 61) * kStep / scaleX, float(vertex % 59) * kStep / scaleY};
}

} // namespace

constexpr int kGradientSteps = 256;

Draw2D::Draw2D(DrawList& list, float gridScale) : list_(list), gridScale_(gridScale) {}

void Draw2D::fillPolygon(std::span<const glm::vec2> outline, Color color) {
    removeRepeats(outline, clean_);
    if (clean_.size() < 3) return;
    appendFilled(clean_, triangulate(clean_), color);
    submit();
}

void Draw2D::fillConvex(std::span<const glm::vec2> outline, Color color) {
    removeRepeats(outline, clean_);
    if (clean_.size() < 3) return;
    centreFan(clean_, fan_);
    appendFilled(clean_, fan_, color);
    submit();
}

void Draw2D::fillCircle(glm::vec2 centre, float radius, Color color) {
    outline_.clear();
    outline::circle(outline_, centre, radius);
    fillConvex(outline_, color);
}

void Draw2D::fillCapsule(glm::vec2 a, glm::vec2 b, float radius, Color color) {
    fillBone(a, b, radius, radius, color);
}

void Draw2D::fillBone(glm::vec2 a, glm::vec2 b, float radiusA, float radiusB, Color color) {
    outline_.clear();
    outline::taperedStick(outline_, a, radiusA, b, radiusB);
    fillConvex(outline_, color);
}

void Draw2D::fillRoundedBox(glm::vec2 centre, glm::vec2 size, float cornerRadius, float angle, Color color) {
    outline_.clear();
    // Screen y points down, so a counter-clockwise turn on screen is a negative math angle.
    outline::roundedBox(outline_, centre, size, cornerRadius, -angle);
    fillConvex(outline_, color);
}

void Draw2D::polyline(std::span<const glm::vec2> points, float width, Color color, bool closed) {
    if (points.empty()) return;
    float radius = std::max(width, 0.5f) * 0.5f;
    if (points.size() == 1) {
        fillCircle(points[0], radius, color);
        return;
    }
    // Each segment is a capsule: their round ends make the joins and caps. Opaque overlaps are
    // invisible; building one outline for a self-crossing line is not worth it for translucency.
    size_t segments = closed ? points.size() : points.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        outline_.clear();
        outline::taperedStick(outline_, points[i], radius, points[(i + 1) % points.size()], radius);
        removeRepeats(outline_, clean_);
        if (clean_.size() < 3) continue;
        centreFan(clean_, fan_);
        appendFilled(clean_, fan_, color);
    }
    submit();
}

void Draw2D::verticalGradient(SDL_FRect area, Color top, Color bottom) {
    SDL_Color t = toSdl(top), b = toSdl(bottom);
    auto same = [](SDL_Color x, SDL_Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
    if (!gradient_ || !same(t, gradientTop_) || !same(b, gradientBottom_)) {
        SDL_Surface* strip =
            SDL_CreateRGBSurfaceWithFormat(0, 1, kGradientSteps, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!strip) {
            logError("cannot create the gradient strip: ", SDL_GetError());
            return;
        }
        for (int i = 0; i < kGradientSteps; ++i) {
            float k = (float(i) + 0.5f) / kGradientSteps;
            auto mix = [k](uint8_t from, uint8_t to) {
                return uint32_t(std::lround(from + (to - from) * k));
            };
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(strip->pixels) + i * strip->pitch);
            *row = mix(t.a, b.a) << 24 | mix(t.r, b.r) << 16 | mix(t.g, b.g) << 8 | mix(t.b, b.b);
        }
        gradient_ = std::make_shared<DrawImage>(strip);
        gradientTop_ = t, gradientBottom_ = b;
    }
    list_.gradient(area, t, b, gradient_,
                   t.a == 255 && b.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

bool Draw2D::mesh(const MeshView& mesh) {
    size_t count = mesh.positions.size();
    bool perVertexColor = mesh.colors.size() == count;
    bool textured = mesh.texture && mesh.uvs.size() == count;
    for (int index : mesh.triangles)
        if (index < 0 || size_t(index) >= count) return false;
    SDL_Color tint = toSdl(mesh.tint);
    bool inUnitSquare = true;
    vertices_.clear();
    for (size_t i = 0; i < count; ++i) {
        SDL_Color c = perVertexColor ? toSdl(multiply(mesh.colors[i], mesh.tint)) : tint;
        glm::vec2 uv = textured ? mesh.uvs[i] + mesh.uvOffset : glm::vec2(0);
        inUnitSquare = inUnitSquare && uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1;
        vertices_.push_back(vertex(mesh.positions[i], c, uv));
    }
    if (!textured || inUnitSquare) {
        indices_.assign(mesh.triangles.begin(), mesh.triangles.end() - long(mesh.triangles.size() % 3));
        submit(textured ? mesh.texture : nullptr);
        return true;
    }
    tiled_.clear();
    appendUnitTiled(vertices_, mesh.triangles, tiled_);
    vertices_.swap(tiled_);
    indices_.resize(vertices_.size());
    for (size_t i = 0; i < indices_.size(); ++i) indices_[i] = int(i);
    submit(mesh.texture);
    return true;
}

void Draw2D::fillTriangles(std::span<const glm::vec2> points, std::span<const int> triangles, Color color) {
    for (int index : triangles)
        if (index < 0 || size_t(index) >= points.size()) return;
    appendFilled(points, triangles, color);
    submit();
}

void Draw2D::appendFilled(std::span<const glm::vec2> outline, std::span<const int> triangles, Color color) {
    const int base = int(vertices_.size());
    const SDL_Color c = toSdl(color);
    for (glm::vec2 p : outline) vertices_.push_back(vertex(p, c));
    for (int index : triangles) indices_.push_back(base + index);
}

// True when every vertex lies beyond the same edge of the canvas: nothing of it can show.
static bool offCanvas(std::span<const SDL_Vertex> vertices) {
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (const SDL_Vertex& v : vertices) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    return maxX < 0 || maxY < 0 || minX > float(kLogicalWidth) || minY > float(kLogicalHeight);
}

void Draw2D::submit(const DrawImageRef& texture) {
    if (!vertices_.empty() && !indices_.empty() && !offCanvas(vertices_)) {
        bool opaque = true;
        // Offsets follow the list's own vertex count, so batched shapes still get distinct ones.
        const int base = int(list_.vertices().size());
        for (size_t i = 0; i < vertices_.size(); ++i) {
            SDL_Vertex& v = vertices_[i];
            glm::vec2 offset = breakRectangles(base + int(i), gridScale_, gridScale_);
            v.position = {snap(v.position.x, gridScale_) + offset.x,
                          snap(v.position.y, gridScale_) + offset.y};
            opaque = opaque && v.color.a == 255;
        }
        // Overwriting is much cheaper than blending on the software renderer, which blends every
        // triangle through a temporary surface. Our textures are opaque, so the vertex alpha decides.
        list_.triangles(vertices_, indices_, texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    vertices_.clear();
    indices_.clear();
}

} // namespace engine
