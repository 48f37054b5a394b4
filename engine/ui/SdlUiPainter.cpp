/*
 * Implements the UI painter on the renderer's drawing tools. Shapes and text are forwarded, with
 * text measured through the font metrics at the current grid scale. Pictures are converted to an
 * SDL image and queued as two textured triangles.
 */
#include "engine/ui/SdlUiPainter.h"

#include <SDL2/SDL_render.h>

#include "engine/render/Draw2D.h"
#include "engine/render/TextCache.h"
#include "engine/ui/UiFontMetrics.h"

namespace engine {

void SdlUiPainter::fillPolygon(const std::vector<Vec2>& outline, Color color) {
    draw_.fillPolygon(outline, color);
}

void SdlUiPainter::fillTriangulated(const std::vector<Vec2>& outline, const std::vector<int>& triangles,
                                    Color color) {
    draw_.fillTriangles(outline, triangles, color);
}

float SdlUiPainter::textWidth(std::string_view text, int pixelSize) {
    return metrics_.width(draw_.gridScale(), text, pixelSize);
}

float SdlUiPainter::lineHeight(int pixelSize) { return metrics_.lineHeight(draw_.gridScale(), pixelSize); }

void SdlUiPainter::drawText(std::string_view text, int pixelSize, Color color, Vec2 topLeft) {
    text_.draw(text, pixelSize, color, topLeft);
}

// Icons are small and few, so the image lives for one frame only.
void SdlUiPainter::drawPicture(const Picture& picture, const std::array<Vec2, 4>& corners, Color tint) {
    // Guards the surface below, which would otherwise read past the end of a buffer smaller than
    // its stated size.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() < size_t(picture.width) * size_t(picture.height) * 4)
        return;
    // This surface borrows the picture's pixels, hence the const_cast; they are only read here.
    // The conversion makes its own copy, so the result does not depend on the picture staying
    // alive.
    SDL_Surface* rgba =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgba.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!rgba) return;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rgba);
    if (!argb) return;
    auto image = std::make_shared<DrawImage>(argb, true);
    // Texture coordinates run top-down; the picture's rect is bottom-up.
    float w = float(picture.width), h = float(picture.height);
    float u0 = picture.rectMin.x / w, u1 = picture.rectMax.x / w;
    // For a height of 100, a rect from y 20 to 70 gives v0 = 0.8 at its bottom and v1 = 0.3 at its
    // top.
    float v0 = 1 - picture.rectMin.y / h, v1 = 1 - picture.rectMax.y / h;
    // Tint channels are expected in 0..1; the cast drops the fraction, so 0.5 becomes 127.
    SDL_Color c{Uint8(tint.r * 255), Uint8(tint.g * 255), Uint8(tint.b * 255), Uint8(tint.a * 255)};
    // This order requires the corners as bottom-left, bottom-right, top-right, top-left of the
    // picture.
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{corners[i].x, corners[i].y}, c, {uv[i][0], uv[i][1]}};
    // Both triangles share the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    draw_.list().triangles(v, indices, std::move(image), SDL_BLENDMODE_BLEND);
}

} // namespace engine
