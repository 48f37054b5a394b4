#include "engine/ui/SdlUiPainter.h"

#include <SDL2/SDL_ttf.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

SdlUiPainter::SdlUiPainter(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(fontPath), draw_(renderer), text_(renderer, std::move(fontPath)) {
    ttfStarted_ = TTF_Init() == 0; // reference counted; the text cache reports a failure
}

SdlUiPainter::~SdlUiPainter() {
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

void SdlUiPainter::fillPolygon(const std::vector<Vec2>& outline, Color color) {
    draw_.fillPolygon(outline, color);
}

TTF_Font* SdlUiPainter::font(int pixelSize, float& scale) {
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    scale = scaleY > 0 ? scaleY : 1;
    if (!ttfStarted_ || fontFailed_) return nullptr;
    int rasterSize = std::max(1, int(std::lround(float(pixelSize) * scale)));
    if (auto it = fonts_.find(rasterSize); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(fontPath_.c_str(), rasterSize, 0);
    if (!f) {
        logError("UI text cannot be measured: cannot open font ", fontPath_, " (", TTF_GetError(), ")");
        fontFailed_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_.emplace(rasterSize, f);
    return f;
}

float SdlUiPainter::textWidth(std::string_view text, int pixelSize) {
    float scale = 1;
    TTF_Font* f = font(pixelSize, scale);
    if (!f || text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return 0;
    return float(w) / scale;
}

float SdlUiPainter::lineHeight(int pixelSize) {
    float scale = 1;
    TTF_Font* f = font(pixelSize, scale);
    return f ? float(TTF_FontLineSkip(f)) / scale : float(pixelSize);
}

void SdlUiPainter::drawText(std::string_view text, int pixelSize, Color color, Vec2 topLeft) {
    text_.draw(text, pixelSize, color, topLeft);
}

} // namespace engine
