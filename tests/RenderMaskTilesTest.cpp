// The window multiplies a vignette in by its dark tiles only: that must leave the picture exactly as
// multiplying the whole mask does.
#include "engine/render/AcceleratedFrame.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/MaskTiles.h"
#include "engine/render/OffscreenCanvas.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Rectangles are half open: a tile at x 30 with width 30 holds columns 30 to 59, so tiles side by
// side share no pixel.
bool covered(const std::vector<SDL_Rect>& tiles, int x, int y) {
    for (const SDL_Rect& r : tiles)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

// A canvas-sized software renderer with a scene of strong colours drawn straight into it.
struct Picture {
    // The surface is declared before the renderer because members are initialised in that order
    // and the renderer is created on the surface.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    // The renderer draws into the surface, so it has to go first.
    ~Picture() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Copies the surface as one block, which relies on rows without padding: 4 bytes per pixel
    // need none. The result is a snapshot that later drawing does not change.
    std::vector<uint32_t> pixels() const {
        const auto* p = static_cast<const uint32_t*>(surface->pixels);
        return {p, p + size_t(kLogicalWidth) * kLogicalHeight};
    }
};

// Clears first, so the result does not depend on what the target held. With a vignette of 0 the
// effect is left out of the list altogether, which gives the unshaded picture to compare with.
DrawList scene(float vignette) {
    DrawList list;
    list.clear({200, 120, 40, 255});
    const SDL_Vertex v[3] = {{{0, 0}, {30, 200, 250, 255}, {0, 0}},
                             {{960, 100}, {250, 250, 250, 255}, {0, 0}},
                             {{200, 540}, {90, 20, 160, 255}, {0, 0}}};
    const int i[3] = {0, 1, 2};
    list.triangles(v, i, nullptr, SDL_BLENDMODE_NONE);
    if (vignette > 0) list.effect(DrawEffect::Vignette, vignette);
    return list;
}

} // namespace

TEST(RenderMaskTiles, CoverEveryDarkPixelAndItsNeighboursOnce) {
    VignetteFilter vignette;
    std::vector<uint32_t> mask;
    const int w = kLogicalWidth, h = kLogicalHeight;
    for (float intensity : {0.05f, 0.3f, 0.7f, 1.0f}) {
        // Fills one multiplier per pixel; 0xffffffff is white and leaves the picture as it is, any
        // other value counts as dark below.
        vignette.darkening(mask, w, h, intensity);
        const auto tiles = maskTiles(mask, w, h, 30);
        // Counts how many tiles hold each pixel, which shows gaps and overlaps alike.
        std::vector<int> hits(size_t(w) * h, 0);
        for (const SDL_Rect& r : tiles)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) ++hits[size_t(y) * w + x];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // An overlap would multiply the mask in twice: a factor of a half would become a
                // quarter and show as a darker patch.
                ASSERT_LE(hits[size_t(y) * w + x], 1) << intensity << " at " << x << "," << y;
                // Looks at the pixel and its eight neighbours, cut off at the mask's border. A
                // white pixel that touches a dark one must therefore lie in a tile as well.
                bool darkNear = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < w && ny < h && mask[size_t(ny) * w + nx] != 0xffffffffu)
                            darkNear = true;
                    }
                // Pixels with only white around them may fall in a tile or not, since multiplying
                // by white changes nothing.
                if (darkNear) {
                    ASSERT_EQ(hits[size_t(y) * w + x], 1) << intensity << " at " << x << "," << y;
                }
            }
        // A gentle vignette leaves the middle alone: that is the point of the tiles.
        if (intensity < 0.1f) {
            EXPECT_FALSE(covered(tiles, w / 2, h / 2)) << intensity;
        }
    }
    // An all-white mask has nothing to multiply in, so it must give no tiles at all.
    EXPECT_TRUE(maskTiles(std::vector<uint32_t>(size_t(w) * h, 0xffffffffu), w, h, 30).empty());
    EXPECT_TRUE(maskTiles({}, w, h, 30).empty()) << "a mask smaller than its size draws nothing";
}

TEST(RenderMaskTiles, WindowVignetteEqualsMultiplyingTheWholeMask) {
    for (float intensity : {0.1f, 0.45f, 1.0f}) {
        Picture tiled;
        AcceleratedFrame frame(tiled.renderer, 1);
        // The target rectangle has the canvas's own size, so one logical unit is one pixel and the
        // two pictures can be compared without scaling.
        frame.draw(scene(intensity), {0, 0, float(kLogicalWidth), float(kLogicalHeight)});

        // The same scene, then the whole mask multiplied over it.
        Picture whole;
        AcceleratedFrame plain(whole.renderer, 1);
        plain.draw(scene(0), {0, 0, float(kLogicalWidth), float(kLogicalHeight)});
        // Taken before the mask goes on, as the proof for the last check that the corner really
        // changes.
        const std::vector<uint32_t> unshaded = whole.pixels();
        std::vector<uint32_t> mask;
        VignetteFilter().darkening(mask, kLogicalWidth, kLogicalHeight, intensity);
        SDL_Texture* t = SDL_CreateTexture(whole.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           kLogicalWidth, kLogicalHeight);
        ASSERT_NE(t, nullptr);
        // The last argument is the length of a row in bytes, hence four per pixel.
        SDL_UpdateTexture(t, nullptr, mask.data(), kLogicalWidth * 4);
        // MOD multiplies the target's colour by the texture's. A plain copy would replace the
        // picture with the mask itself.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_MOD);
        SDL_RenderCopy(whole.renderer, t, nullptr, nullptr);
        SDL_DestroyTexture(t);

        EXPECT_TRUE(tiled.pixels() == whole.pixels()) << intensity;
        // Without this the test would also pass if neither picture had been darkened.
        EXPECT_NE(tiled.pixels()[0], unshaded[0]) << intensity << ": the corner is darkened";
    }
}
