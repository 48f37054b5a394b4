#include "engine/render/MaskTiles.h"

#include <algorithm>

namespace engine {

namespace {
constexpr uint32_t kWhite = 0xffffffffu;

// Whether the pixels of [x0, x1) x [y0, y1), grown by one on each side, are all white.
bool allWhite(const std::vector<uint32_t>& mask, int width, int height, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0 - 1, 0), y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 1, width), y1 = std::min(y1 + 1, height);
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row = mask.data() + size_t(y) * size_t(width);
        if (!std::all_of(row + x0, row + x1, [](uint32_t p) { return p == kWhite; })) return false;
    }
    return true;
}
} // namespace

std::vector<SDL_Rect> maskTiles(const std::vector<uint32_t>& mask, int width, int height, int tileSize) {
    std::vector<SDL_Rect> out;
    if (width <= 0 || height <= 0 || tileSize <= 0 || mask.size() < size_t(width) * size_t(height))
        return out;
    for (int y = 0; y < height; y += tileSize) {
        const int h = std::min(tileSize, height - y);
        bool open = false; // the last rectangle of this row still grows
        for (int x = 0; x < width; x += tileSize) {
            const int w = std::min(tileSize, width - x);
            if (allWhite(mask, width, height, x, y, x + w, y + h)) {
                open = false;
                continue;
            }
            if (open)
                out.back().w += w;
            else
                out.push_back({x, y, w, h});
            open = true;
        }
    }
    return out;
}

} // namespace engine
