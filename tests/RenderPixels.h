#pragma once
// Small pixel helpers shared by the render tests.
#include "engine/render/ColorOps.h"
#include "engine/render/OffscreenCanvas.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace render_test {

inline uint8_t red(uint32_t p) { return (p >> 16) & 0xff; }
inline uint8_t green(uint32_t p) { return (p >> 8) & 0xff; }
inline uint8_t blue(uint32_t p) { return p & 0xff; }

inline void clear(engine::OffscreenCanvas& canvas, engine::Color color) {
    SDL_Color c = toSdl(color);
    SDL_SetRenderDrawColor(canvas.renderer(), c.r, c.g, c.b, 255);
    SDL_RenderClear(canvas.renderer());
}

// Sum over the resolved frame of one channel / 255: the covered area, in pixels, of a shape drawn
// in that channel on black.
inline double coverage(const engine::OffscreenCanvas& canvas, int shift = 16) {
    double sum = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) sum += ((canvas.pixel(x, y) >> shift) & 0xff) / 255.0;
    return sum;
}

inline bool sameImage(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (SDL_memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                       static_cast<uint8_t*>(b->pixels) + y * b->pitch, size_t(a->w) * 4) != 0)
            return false;
    return true;
}

// A window-sized SDL software renderer: stands in for the window's renderer where there is no display.
struct SoftwareWindow {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, engine::kLogicalWidth, engine::kLogicalHeight, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SoftwareWindow() = default;
    SoftwareWindow(const SoftwareWindow&) = delete;
    SoftwareWindow& operator=(const SoftwareWindow&) = delete;
    ~SoftwareWindow() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::vector<uint32_t> pixels() const {
        const auto* p = static_cast<const uint32_t*>(surface->pixels);
        return {p, p + size_t(engine::kLogicalWidth) * engine::kLogicalHeight};
    }
};

} // namespace render_test
