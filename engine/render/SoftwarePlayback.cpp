#include "engine/render/SoftwarePlayback.h"

#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/SoftwareRowFills.h"

#include <algorithm>

namespace engine {

namespace {

// Far enough out for any shape reaching onto the canvas, near enough that edge arithmetic and
// the cast stay exact.
int toPixel(float logical, float scale, int offset) {
    constexpr float kFar = float(1 << 22);
    return int(std::clamp(logical * scale, -kFar, kFar)) + offset;
}

RasterTexture textureOf(const DrawImageRef& image) {
    const SDL_Surface* s = image->surface();
    return {static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
}

SDL_Rect pixelRect(const SDL_FRect& r, const CanvasMapping& m) {
    return {toPixel(r.x, m.scaleX, m.picture.x), toPixel(r.y, m.scaleY, m.picture.y),
            int(std::clamp(r.w * m.scaleX, 0.0f, float(1 << 22))), int(std::clamp(r.h * m.scaleY, 0.0f, float(1 << 22)))};
}

void drawTriangles(const DrawList& list, const DrawCommand& c, const RasterTarget& target,
                   const CanvasMapping& m) {
    const SDL_Vertex* vertices = list.vertices().data() + c.firstVertex;
    const int* indices = list.indices().data() + c.firstIndex;
    RasterTexture texture;
    if (c.image) texture = textureOf(c.image);
    auto corner = [&](int index) {
        const SDL_Vertex& v = vertices[index];
        RasterVertex out;
        out.x = toPixel(v.position.x, m.scaleX, m.picture.x);
        out.y = toPixel(v.position.y, m.scaleY, m.picture.y);
        out.r = v.color.r, out.g = v.color.g, out.b = v.color.b, out.a = v.color.a;
        out.u = int(std::clamp(v.tex_coord.x, 0.0f, 1.0f) * float(texture.width));
        out.v = int(std::clamp(v.tex_coord.y, 0.0f, 1.0f) * float(texture.height));
        return out;
    };
    const bool blend = c.blend != SDL_BLENDMODE_NONE;
    for (uint32_t i = 0; i + 2 < c.indexCount; i += 3) {
        const int a = indices[i], b = indices[i + 1], d = indices[i + 2];
        if (std::max({a, b, d}) >= int(c.vertexCount) || std::min({a, b, d}) < 0) continue;
        fillTriangle(target, corner(a), corner(b), corner(d), c.image ? &texture : nullptr, blend);
    }
}

} // namespace

size_t playSoftware(const DrawList& list, size_t from, const PixelFrame& frame, const CanvasMapping& m) {
    RasterTarget target{frame, std::max(m.picture.x, 0), std::max(m.picture.y, 0),
                        std::min(m.picture.x + m.picture.w, frame.width),
                        std::min(m.picture.y + m.picture.h, frame.height)};
    const auto& commands = list.commands();
    for (size_t i = from; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        const bool blend = c.blend != SDL_BLENDMODE_NONE;
        switch (c.kind) {
        case DrawCommand::Kind::Effect:
            return i;
        case DrawCommand::Kind::Clear:
            clearFrame(frame, packArgb(c.color.a, c.color.r, c.color.g, c.color.b));
            break;
        case DrawCommand::Kind::Copy:
            if (c.image) copyImage(target, pixelRect(c.target, m), textureOf(c.image), c.color, blend);
            break;
        case DrawCommand::Kind::Gradient: {
            RasterTexture strip;
            if (c.image) strip = textureOf(c.image);
            fillGradientRows(target, pixelRect(c.target, m), c.image ? &strip : nullptr, c.color, c.bottom, blend);
            break;
        }
        case DrawCommand::Kind::Triangles:
            drawTriangles(list, c, target, m);
            break;
        }
    }
    return commands.size();
}

} // namespace engine
