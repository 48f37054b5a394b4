/*
 * Plays a recorded list of draw commands onto a plain pixel frame, with the work shared by all
 * bands done once beforehand. prepare stores the mapping, then derives pixel vertices, command
 * extents and checked triangles, kept in members indexed by the list's own command and vertex
 * numbers. play, touchedColumns and repaintsFrame only read those members, so prepare must run
 * first, and again when the list or the mapping changes, and play must be given the same list.
 * play stops at an effect command without stepping over it; the caller resumes at the index after
 * it.
 */
#include "engine/render/SoftwarePlayback.h"

#include "engine/render/CoveredRows.h"
#include "engine/render/SoftwareRowFills.h"

#include <algorithm>

namespace engine {

namespace {

// Far enough out for any shape reaching onto the canvas, near enough that edge arithmetic and
// the cast stay exact.
constexpr float kFar = float(1 << 22);

// The cut toward zero happens before the offset is added, so it is relative to the picture and not
// to the frame: 10.7 at scale 1.5 is 16.05, cut to 16, and offset 20 makes it 36.
int toPixel(float logical, float scale, int offset) {
    return int(std::clamp(logical * scale, -kFar, kFar)) + offset;
}

RasterTexture textureOf(const DrawImageRef& image) {
    const SDL_Surface* s = image->surface();
    // SDL gives the pitch in bytes, the rasteriser steps in 4-byte pixels: 400 becomes 100. The
    // texels are borrowed, so the surface must outlive the drawing.
    return {static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
}

SDL_Rect pixelRect(const SDL_FRect& r, const CanvasMapping& m) {
    // The size is scaled and cut by itself, not taken between two cut edges, so a rectangle keeps
    // its pixel size wherever it stands. A negative size becomes 0, which the fills treat as
    // empty.
    return {toPixel(r.x, m.scaleX, m.picture.x), toPixel(r.y, m.scaleY, m.picture.y),
            int(std::clamp(r.w * m.scaleX, 0.0f, kFar)), int(std::clamp(r.h * m.scaleY, 0.0f, kFar))};
}

} // namespace

void SoftwarePlayback::prepare(const DrawList& list, const CanvasMapping& m) {
    // The order matters: findBackground and findExtents read mapping_, and findExtents and
    // findTriangles read vertices_, so each runs only after those are filled.
    mapping_ = m;
    findBackground(list);
    const auto& vertices = list.vertices();
    vertices_.resize(vertices.size());
    for (const DrawCommand& c : list.commands()) {
        if (c.kind != DrawCommand::Kind::Triangles) continue;
        const int textureWidth = c.image ? c.image->width() : 0,
                  textureHeight = c.image ? c.image->height() : 0;
        // A range running past the list's vertices is cut short, and one starting past them
        // converts nothing.
        const size_t end = std::min(size_t(c.firstVertex) + c.vertexCount, vertices.size());
        for (size_t i = c.firstVertex; i < end; ++i) {
            const SDL_Vertex& v = vertices[i];
            RasterVertex& out = vertices_[i];
            out.x = toPixel(v.position.x, m.scaleX, m.picture.x);
            out.y = toPixel(v.position.y, m.scaleY, m.picture.y);
            out.r = v.color.r, out.g = v.color.g, out.b = v.color.b, out.a = v.color.a;
            // A coordinate of 1.0 on a 64-texel width gives 64, one past the last texel.
            // Interpolation needs that full width; the rasteriser clamps to 63 when it samples.
            out.u = int(std::clamp(v.tex_coord.x, 0.0f, 1.0f) * float(textureWidth));
            out.v = int(std::clamp(v.tex_coord.y, 0.0f, 1.0f) * float(textureHeight));
        }
    }
    findExtents(list);
    findTriangles(list);
}

void SoftwarePlayback::findTriangles(const DrawList& list) {
    const auto& commands = list.commands();
    triangles_.clear();
    firstTriangle_.resize(commands.size() + 1);
    for (size_t n = 0; n < commands.size(); ++n) {
        const DrawCommand& c = commands[n];
        // Set before the kind is tested, so that commands of other kinds get an empty range and
        // not an entry left from an earlier list.
        firstTriangle_[n] = triangles_.size();
        if (c.kind != DrawCommand::Kind::Triangles) continue;
        const int* indices = list.indices().data() + c.firstIndex;
        // Indices are relative to the command's first vertex, so the limit is how many vertices
        // really follow it: first vertex 90 with a count of 20 in a list of 100 leaves 10. A first
        // vertex past the end leaves 0, and every triangle is dropped.
        const int count = int(std::min(size_t(c.vertexCount),
                                       vertices_.size() - std::min(size_t(c.firstVertex), vertices_.size())));
        const RasterVertex* vertices = vertices_.data() + c.firstVertex;
        // One or two leftover indices are ignored: 7 indices make two triangles.
        for (uint32_t i = 0; i + 2 < c.indexCount; i += 3) {
            const int a = indices[i], b = indices[i + 1], d = indices[i + 2];
            if (std::max({a, b, d}) >= count || std::min({a, b, d}) < 0) continue;
            const int first = int(c.firstVertex);
            // Pixel centres lie half a pixel below a vertex's whole coordinate, so the largest y
            // already is an exclusive bottom: corners at 3 and 7 cover rows 3 to 6.
            triangles_.push_back({first + a, first + b, first + d, std::min({vertices[a].y, vertices[b].y, vertices[d].y}),
                                  std::max({vertices[a].y, vertices[b].y, vertices[d].y})});
        }
    }
    firstTriangle_[commands.size()] = triangles_.size();
}

void SoftwarePlayback::findExtents(const DrawList& list) {
    const auto& commands = list.commands();
    extents_.assign(commands.size(), {});
    isEffect_.assign(commands.size(), false);
    firstRepaints_ =
        !commands.empty() &&
        (commands[0].kind == DrawCommand::Kind::Clear ||
         (commands[0].kind == DrawCommand::Kind::Gradient && commands[0].blend == SDL_BLENDMODE_NONE));
    // Far beyond the 2^22 that toPixel clamps to, yet still within an int when negated.
    constexpr int kAll = 1 << 30;
    for (size_t n = 0; n < commands.size(); ++n) {
        const DrawCommand& c = commands[n];
        Extent& e = extents_[n];
        switch (c.kind) {
        case DrawCommand::Kind::Effect:
            // The extent stays at its empty default; the flag is what ends a run of commands.
            isEffect_[n] = true;
            break;
        case DrawCommand::Kind::Clear:
            e = {-kAll, -kAll, kAll, kAll};
            break;
        case DrawCommand::Kind::Copy:
        case DrawCommand::Kind::Gradient: {
            const SDL_Rect r = pixelRect(c.target, mapping_);
            e = {r.x, r.y, r.x + r.w, r.y + r.h};
            break;
        }
        case DrawCommand::Kind::Triangles: {
            const size_t end = std::min(size_t(c.firstVertex) + c.vertexCount, vertices_.size());
            if (size_t(c.firstVertex) >= end) break;
            // Starts inside out, so that the first vertex sets all four sides.
            e = {kAll, kAll, -kAll, -kAll};
            for (size_t i = c.firstVertex; i < end; ++i) {
                const RasterVertex& v = vertices_[i];
                e.left = std::min(e.left, v.x), e.right = std::max(e.right, v.x + 1);
                e.top = std::min(e.top, v.y), e.bottom = std::max(e.bottom, v.y + 1);
            }
            break;
        }
        }
    }
}

bool SoftwarePlayback::repaintsFrame(int width, int height) const {
    // This also guards front(): the flag is false for an empty list.
    if (!firstRepaints_) return false;
    const Extent& e = extents_.front();
    return e.left <= 0 && e.top <= 0 && e.right >= width && e.bottom >= height;
}

// The runs are not cut to the frame: a clear yields -2^30 to 2^30, so the caller has to clip them.
void SoftwarePlayback::touchedColumns(size_t from, int top, int bottom, std::vector<Columns>& out) const {
    out.clear();
    for (size_t n = from; n < extents_.size() && !isEffect_[n]; ++n) {
        const Extent& e = extents_[n];
        if (e.left >= e.right || e.bottom <= top || e.top >= bottom) continue;
        out.push_back({e.left, e.right});
    }
    std::sort(out.begin(), out.end(), [](const Columns& a, const Columns& b) { return a.left < b.left; });
    size_t kept = 0;
    for (const Columns& c : out) {
        // Merges in place, which works because kept never passes the element being read. Runs that
        // merely touch are joined too: [0, 10), [5, 20), [20, 30), [40, 50) become [0, 30), [40,
        // 50).
        if (kept > 0 && c.left <= out[kept - 1].right)
            out[kept - 1].right = std::max(out[kept - 1].right, c.right);
        else
            out[kept++] = c;
    }
    out.resize(kept);
}

void SoftwarePlayback::findBackground(const DrawList& list) {
    // A level's sky planes hide most of the camera's background: outside the kept rows its pixels
    // would all be painted over.
    background_ = kNoBackground;
    // The engine:: is needed, since the plain name would find this member function. The picture's
    // size is passed in logical units, and the rows to keep come back in them: 1280 pixels at
    // scale 2 are 640 units.
    const std::optional<Background> found = engine::findBackground(
        list, float(mapping_.picture.w) / mapping_.scaleX, float(mapping_.picture.h) / mapping_.scaleY);
    if (!found) return;
    background_ = found->command;
    backgroundTop_ = toPixel(found->keep.top, mapping_.scaleY, mapping_.picture.y);
    backgroundBottom_ = toPixel(found->keep.bottom, mapping_.scaleY, mapping_.picture.y);
}

void SoftwarePlayback::drawTriangles(size_t command, const DrawCommand& c, const RasterTarget& target) const {
    RasterTexture texture;
    if (c.image) texture = textureOf(c.image);
    const bool blend = c.blend != SDL_BLENDMODE_NONE;
    // Triangles are drawn in list order, so later ones cover earlier ones the same way in every
    // band.
    for (size_t t = firstTriangle_[command]; t < firstTriangle_[command + 1]; ++t) {
        const Triangle& tri = triangles_[t];
        // Most triangles miss a band.
        if (tri.bottom <= target.clipTop || tri.top >= target.clipBottom) continue;
        fillTriangle(target, vertices_[size_t(tri.a)], vertices_[size_t(tri.b)], vertices_[size_t(tri.c)],
                     c.image ? &texture : nullptr, blend);
    }
}

size_t SoftwarePlayback::play(const DrawList& list, size_t from, const PixelFrame& frame, int top,
                              int bottom) const {
    const CanvasMapping& m = mapping_;
    top = std::max(top, 0), bottom = std::min(bottom, frame.height);
    // Drawing is clipped to the picture, the frame and the band together: a picture starting at
    // row 40 and a band of rows 0 to 64 leave rows 40 to 64.
    const RasterTarget target{frame, std::max(m.picture.x, 0), std::max(m.picture.y, top),
                              std::min(m.picture.x + m.picture.w, frame.width),
                              std::min(m.picture.y + m.picture.h, bottom)};
    const auto& commands = list.commands();
    for (size_t i = from; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        const bool blend = c.blend != SDL_BLENDMODE_NONE;
        switch (c.kind) {
        case DrawCommand::Kind::Effect:
            return i;
        case DrawCommand::Kind::Clear:
            // Uses the band's own rows and the full frame width, not the target's clip, so the
            // bars around the picture are cleared too. The test skips a band that lies outside the
            // frame.
            if (top < bottom)
                clearFrame({frame.pixels + size_t(top) * size_t(frame.pitch), frame.width, bottom - top,
                            frame.pitch},
                           packArgb(c.color.a, c.color.r, c.color.g, c.color.b));
            break;
        case DrawCommand::Kind::Copy:
            if (c.image) copyImage(target, pixelRect(c.target, m), textureOf(c.image), c.color, blend);
            break;
        case DrawCommand::Kind::Gradient: {
            RasterTexture strip;
            if (c.image) strip = textureOf(c.image);
            // A copy, so that narrowing the rows for the background does not clip the commands
            // after it.
            RasterTarget rows = target;
            if (i == background_) {
                rows.clipTop = std::max(rows.clipTop, backgroundTop_);
                rows.clipBottom = std::min(rows.clipBottom, backgroundBottom_);
            }
            if (rows.clipTop < rows.clipBottom)
                fillGradientRows(rows, pixelRect(c.target, m), c.image ? &strip : nullptr, c.color, c.bottom,
                                 blend);
            break;
        }
        case DrawCommand::Kind::Triangles:
            drawTriangles(i, c, target);
            break;
        }
    }
    return commands.size();
}

} // namespace engine
