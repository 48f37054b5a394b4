/*
 * Measures text with SDL_ttf by opening the font at its raster size and dividing the whole-pixel
 * results back into logical units. Both width and lineHeight go through font(), which keeps one
 * open handle per raster size, and width also remembers its results. The object is created on
 * first use and shared as a service of the runtime.
 */
#include "engine/ui/UiFontMetrics.h"

#include <SDL2/SDL_render.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/TextCache.h"

namespace engine {

UiFontMetrics& UiFontMetrics::of(Runtime& runtime) {
    if (auto* m = runtime.service<UiFontMetrics>()) return *m;
    return runtime.setService(std::make_unique<UiFontMetrics>(TextCache::kDefaultFont));
}

UiFontMetrics::UiFontMetrics(std::string fontPath) : fontPath_(std::move(fontPath)) {
    started_ = TTF_Init() == 0; // reference counted; the text cache reports a failure to start
}

UiFontMetrics::~UiFontMetrics() {
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (started_) TTF_Quit();
}

TTF_Font* UiFontMetrics::font(float rasterScale, int pixelSize, float& scale) {
    scale = rasterScale > 0 ? rasterScale : 1;
    if (!started_ || failed_ || pixelSize <= 0) return nullptr;
    // Size 15 at scale 1.5 is 22.5, opened as 23; a measured 46 pixels then comes back as about
    // 30.7 units.
    int rasterSize = std::max(1, int(std::lround(float(pixelSize) * scale)));
    if (auto it = fonts_.find(rasterSize); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(fontPath_.c_str(), rasterSize, 0);
    if (!f) {
        logError("UI text cannot be measured: cannot open font ", fontPath_, " (", TTF_GetError(),
                 "); install fonts-wqy-microhei");
        // One failed open stops attempts at every size, so the error is logged once rather than on
        // each measurement.
        failed_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_.emplace(rasterSize, f);
    return f;
}

float UiFontMetrics::width(float rasterScale, std::string_view text, int pixelSize) {
    float scale = 1;
    TTF_Font* f = font(rasterScale, pixelSize, scale);
    if (!f || text.empty()) return 0;
    // The font stands for its raster size: one is opened per size and kept for the run.
    std::string key(reinterpret_cast<const char*>(&f), sizeof f);
    key += text;
    if (auto it = widths_.find(key); it != widths_.end()) return float(it->second) / scale;
    int w = 0, h = 0;
    // A string_view need not end in a zero byte, so SDL_ttf reads the copy held in key, just past
    // the pointer's bytes.
    if (TTF_SizeUTF8(f, key.c_str() + sizeof f, &w, &h) != 0) return 0;
    if (widths_.size() >= kKeptWidths) widths_.clear();
    widths_.emplace(std::move(key), w);
    return float(w) / scale;
}

float UiFontMetrics::lineHeight(float rasterScale, int pixelSize) {
    float scale = 1;
    TTF_Font* f = font(rasterScale, pixelSize, scale);
    return f ? float(TTF_FontLineSkip(f)) / scale : float(pixelSize);
}

} // namespace engine
