// What the window leaves out of a frame where the CPU rasterises (the white of a vignette's mask, the
// background under a level's sky) must leave the picture exactly as drawing it all does.
#include "engine/render/AcceleratedFrame.h"
#include "engine/render/CoveredRows.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/MaskTiles.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/SdlDrawPlayback.h"

#include <gtest/gtest.h>

#include "RenderPixels.h"

#include <vector>

using namespace engine;

namespace {

bool covered(const std::vector<SDL_Rect>& tiles, int x, int y) {
    for (const SDL_Rect& r : tiles)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

// Pictures are drawn straight into a window-sized software renderer.
using Picture = render_test::SoftwareWindow;

// The triangle leaves part of the cleared colour showing, so both get shaded. A vignette of 0 adds
// no effect at all, which gives the same picture unshaded.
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
        vignette.darkening(mask, w, h, intensity);
        const auto tiles = maskTiles(mask, w, h, 30);
        // Counts how many tiles cover each pixel. The mask is multiplied in, so a pixel under two
        // tiles would be darkened twice.
        std::vector<int> hits(size_t(w) * h, 0);
        for (const SDL_Rect& r : tiles)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) ++hits[size_t(y) * w + x];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                ASSERT_LE(hits[size_t(y) * w + x], 1) << intensity << " at " << x << "," << y;
                bool darkNear = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < w && ny < h &&
                            mask[size_t(ny) * w + nx] != 0xffffffffu)
                            darkNear = true;
                    }
                // Only dark pixels and those touching one, diagonals included, must be covered. A
                // tile may also take in white pixels, as multiplying by white leaves the picture
                // unchanged.
                if (darkNear) {
                    ASSERT_EQ(hits[size_t(y) * w + x], 1) << intensity << " at " << x << "," << y;
                }
            }
        // A gentle vignette leaves the middle alone: that is the point of the tiles.
        if (intensity < 0.1f) {
            EXPECT_FALSE(covered(tiles, w / 2, h / 2)) << intensity;
        }
    }
    EXPECT_TRUE(maskTiles(std::vector<uint32_t>(size_t(w) * h, 0xffffffffu), w, h, 30).empty());
    EXPECT_TRUE(maskTiles({}, w, h, 30).empty()) << "a mask smaller than its size draws nothing";
}

TEST(RenderMaskTiles, WindowVignetteEqualsMultiplyingTheWholeMask) {
    for (float intensity : {0.1f, 0.45f, 1.0f}) {
        Picture tiled;
        AcceleratedFrame frame(tiled.renderer, 1);
        frame.draw(scene(intensity), {0, 0, float(kLogicalWidth), float(kLogicalHeight)});

        // The same scene, then the whole mask multiplied over it.
        Picture whole;
        AcceleratedFrame plain(whole.renderer, 1);
        plain.draw(scene(0), {0, 0, float(kLogicalWidth), float(kLogicalHeight)});
        // Kept from before the mask is applied, so the last check can tell that the corner really
        // became darker and the two pictures do not merely agree on an unshaded one.
        const std::vector<uint32_t> unshaded = whole.pixels();
        std::vector<uint32_t> mask;
        VignetteFilter().darkening(mask, kLogicalWidth, kLogicalHeight, intensity);
        SDL_Texture* t = SDL_CreateTexture(whole.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           kLogicalWidth, kLogicalHeight);
        ASSERT_NE(t, nullptr);
        // The pitch is in bytes, four for each ARGB pixel.
        SDL_UpdateTexture(t, nullptr, mask.data(), kLogicalWidth * 4);
        // MOD multiplies the picture by the texture, so white mask pixels keep the colour beneath
        // and darker ones scale it down.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_MOD);
        SDL_RenderCopy(whole.renderer, t, nullptr, nullptr);
        SDL_DestroyTexture(t);

        EXPECT_TRUE(tiled.pixels() == whole.pixels()) << intensity;
        EXPECT_NE(tiled.pixels()[0], unshaded[0]) << intensity << ": the corner is darkened";
    }
}

namespace {

// Two triangles over [x0, x1] x [y0, y1]; `diagonal` false: sharing an edge instead, which leaves a gap.
void rectangle(DrawList& list, float x0, float y0, float x1, float y1, SDL_Color colour, SDL_BlendMode blend,
               bool diagonal = true) {
    const SDL_Vertex v[4] = {{{x0, y0}, colour, {0, 0}},
                             {{x1, y0}, colour, {0, 0}},
                             {{x1, y1}, colour, {0, 0}},
                             {{x0, y1}, colour, {0, 0}}};
    // The corners go clockwise from the top left. `split` shares the diagonal from 0 to 2 and
    // fills the rectangle; `edge` shares the top side instead, so the triangle between the centre
    // and the bottom side stays open.
    const int split[6] = {0, 1, 2, 0, 2, 3}, edge[6] = {0, 1, 2, 0, 1, 3};
    list.triangles(v, diagonal ? split : edge, nullptr, blend);
}

} // namespace

TEST(RenderCoveredRows, BackgroundDrawnOnlyWhereNoOpaqueBandHidesItLooksTheSame) {
    struct Case {
        const char* name;
        float coverTop, coverBottom; // a full-width band over the background
        SDL_BlendMode blend;
        bool diagonal;
        uint8_t alpha;
        float openTop, openBottom;         // rows left for the background
        float nextTop = 0, nextBottom = 0; // a second band (centre-fanned like Draw2D's boxes), if any
    };
    // The open rows are a single band, so a cover can only trim it from the top or the bottom; one
    // at 100 to 200 would leave two pieces and trims nothing. Bands ending at 150 and starting at
    // 150.05 count as joined, while a start at 151 leaves row 150 open. With everything covered,
    // top ends up at 545 and bottom at -5, and a top below the bottom means no rows are left.
    const Case cases[] = {
        {"sky over the top", 0, 300.4f, SDL_BLENDMODE_NONE, true, 255, 300.4f, 540},
        {"ground at the bottom", 420, 540, SDL_BLENDMODE_NONE, true, 255, 0, 420},
        {"band in the middle cuts nothing", 100, 200, SDL_BLENDMODE_NONE, true, 255, 0, 540},
        {"translucent covers nothing", 0, 300, SDL_BLENDMODE_BLEND, true, 160, 0, 540},
        {"translucent colour without blending covers nothing", 0, 300, SDL_BLENDMODE_NONE, true, 160, 0, 540},
        {"halves sharing an edge leave a gap", 0, 300, SDL_BLENDMODE_NONE, false, 255, 0, 540},
        {"bands that meet join", 0, 150, SDL_BLENDMODE_NONE, true, 255, 300, 540, 150.05f, 300},
        {"bands apart do not", 0, 150, SDL_BLENDMODE_NONE, true, 255, 150, 540, 151, 300},
        {"everything covered", -5, 545, SDL_BLENDMODE_NONE, true, 255, 545, -5},
    };
    // Only the first gradient is taken for the background: one of no size in front leaves the real
    // one drawn whole, for the software canvas's reference.
    auto build = [](const Case& c, DrawList& list, bool wholeBackground) {
        if (wholeBackground)
            list.gradient({0, 0, 0, 0}, {0, 0, 0, 255}, {0, 0, 0, 255}, nullptr, SDL_BLENDMODE_NONE);
        list.gradient({0, 0, 960, 540}, {40, 90, 200, 255}, {230, 240, 250, 255}, nullptr,
                      SDL_BLENDMODE_NONE);
        // The band runs from -10 to 970, past both sides of the 960-wide picture, so it spans the
        // full width.
        rectangle(list, -10, c.coverTop, 970, c.coverBottom, {90, 200, 60, c.alpha}, c.blend, c.diagonal);
        if (c.nextBottom > c.nextTop) { // a box fanned from its centre, as Draw2D fills one
            const float y0 = c.nextTop, y1 = c.nextBottom;
            const SDL_Color k{200, 60, 90, 255};
            const SDL_Vertex v[5] = {{{-3, y0}, k, {0, 0}},
                                     {{963, y0}, k, {0, 0}},
                                     {{963, y1}, k, {0, 0}},
                                     {{-3, y1}, k, {0, 0}},
                                     {{480, (y0 + y1) / 2}, k, {0, 0}}};
            // Four triangles around vertex 4, the centre. None of them spans the full width over
            // all the band's rows, so the cover has to be recognised from the four together.
            const int fan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
            list.triangles(v, fan, nullptr, SDL_BLENDMODE_NONE);
        }
        // Drawn last in each case and only 200 pixels wide, so it must not change which rows count
        // as open.
        rectangle(list, 300, 250, 500, 350, {20, 20, 20, 255}, SDL_BLENDMODE_NONE); // not full width
    };
    for (const Case& c : cases) {
        DrawList list, whole;
        build(c, list, false);
        build(c, whole, true);
        // The row limits are checked first, then the pictures, so a failure shows whether the band
        // or the drawing went wrong.
        RowBand open = uncoveredRows(list, 0, 960, 540);
        EXPECT_FLOAT_EQ(open.top, c.openTop) << c.name;
        EXPECT_FLOAT_EQ(open.bottom, c.openBottom) << c.name;

        Picture window, reference;
        AcceleratedFrame frame(window.renderer, 1);
        frame.draw(list, {0, 0, float(kLogicalWidth), float(kLogicalHeight)});
        SdlDrawPlayback plain(reference.renderer, false, true); // the whole background
        plain.playUntilEffect(list, 0);
        const auto shown = window.pixels(), expected = reference.pixels();
        // Walks to the first pixel that differs, so the message can name its row and column;
        // reaching the end means the pictures match.
        size_t first = 0;
        while (first < shown.size() && shown[first] == expected[first]) ++first;
        EXPECT_EQ(first, shown.size()) << c.name << ": first difference at row " << first / kLogicalWidth
                                       << ", column " << first % kLogicalWidth;

        // The same comparison on the software canvas, where the reference is the list with the
        // empty gradient in front, as that keeps the real background whole.
        OffscreenCanvas clipped, drawnWhole;
        clipped.draw(list);
        drawnWhole.draw(whole);
        int differing = 0;
        for (int y = 0; y < kLogicalHeight; ++y)
            for (int x = 0; x < kLogicalWidth; ++x)
                differing += clipped.pixel(x, y) != drawnWhole.pixel(x, y);
        EXPECT_EQ(differing, 0) << c.name << ": the software canvas";
    }
}
