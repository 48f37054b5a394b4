#include "engine/ui/SdlUiPainter.h"

#include <SDL2/SDL_render.h>

#include "engine/render/Draw2D.h"
#include "engine/render/TextCache.h"
#include "engine/ui/UiFontMetrics.h"

namespace engine {

void SdlUiPainter::fillPolygon(const std::vector<Vec2>& outline, Color color) {
    draw_.fillPolygon(outline, color);
}

float SdlUiPainter::textWidth(std::string_view text, int pixelSize) {
    return metrics_.width(draw_.renderer(), text, pixelSize);
}

float SdlUiPainter::lineHeight(int pixelSize) { return metrics_.lineHeight(draw_.renderer(), pixelSize); }

void SdlUiPainter::drawText(std::string_view text, int pixelSize, Color color, Vec2 topLeft) {
    text_.draw(text, pixelSize, color, topLeft);
}

// Icons are small and few, so the texture lives for one draw only.
void SdlUiPainter::drawPicture(const Picture& picture, const std::array<Vec2, 4>& corners, Color tint) {
    if (picture.width <= 0 || picture.height <= 0) return;
    SDL_Renderer* renderer = draw_.renderer();
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                             picture.width, picture.height);
    if (!texture) return;
    SDL_UpdateTexture(texture, nullptr, picture.rgba.data(), picture.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Texture coordinates run top-down; the picture's rect is bottom-up.
    float w = float(picture.width), h = float(picture.height);
    float u0 = picture.rectMin.x / w, u1 = picture.rectMax.x / w;
    float v0 = 1 - picture.rectMin.y / h, v1 = 1 - picture.rectMax.y / h;
    SDL_Color c{Uint8(tint.r * 255), Uint8(tint.g * 255), Uint8(tint.b * 255), Uint8(tint.a * 255)};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{corners[i].x, corners[i].y}, c, {uv[i][0], uv[i][1]}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
    SDL_DestroyTexture(texture);
}

} // namespace engine
