/*
 * Runs the picture effects into memory and judges them by the pixels they leave. The first three
 * tests call the filters directly on a Frame, a plain ARGB buffer that the effect changes in place
 * through view(). The last two go through an OffscreenCanvas, where a DrawList can hold an effect
 * between shapes, so the order of entries decides what the effect touches. Expected values come
 * from simple relations such as darker, equal or unchanged, or from a second canvas that reaches
 * the same picture another way.
 */
#include "RenderPixels.h"

#include "engine/render/Draw2D.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/OffscreenCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;
using namespace render_test;

namespace {

// The default fill is opaque grey 200 (0xc8) in each colour channel, the value the vignette test
// expects to find untouched at the centre.
struct Frame {
    std::vector<uint32_t> pixels;
    int width, height;
    explicit Frame(int w = 320, int h = 180, uint32_t fill = 0xffc8c8c8)
        : pixels(size_t(w) * h, fill), width(w), height(h) {}
    // The rows are packed, so the width is passed a second time as the row length. The view points
    // into the vector: the Frame must outlive it.
    PixelFrame view() { return {pixels.data(), width, height, width}; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

} // namespace

TEST(RenderImageEffects, VignetteDarkensEdgesMoreAsItCloses) {
    VignetteFilter vignette;
    // Starts as the plain grey picture, so the weakest intensity is compared with an unprocessed
    // frame and has to darken it already.
    Frame previous;
    for (float intensity : {0.15f, 0.3f, 0.5f, 0.75f}) {
        Frame f;
        vignette.apply(f.view(), intensity);
        // Corner, middle of the left edge and centre of the 320 x 180 frame. The picture is grey,
        // so the red channel alone stands for the brightness.
        int corner = red(f.at(0, 0)), edge = red(f.at(0, 90)), centre = red(f.at(160, 90));
        EXPECT_LE(corner, edge) << intensity;
        EXPECT_LT(edge, centre) << intensity;
        // At 0.15 and 0.3 the darkening must not have reached the centre yet. At 0.5 and 0.75 it
        // may, so there only the order corner, edge, centre is still checked.
        if (intensity < 0.4f) {
            EXPECT_EQ(centre, 200) << intensity;
            EXPECT_GT(corner, 0) << intensity; // a frame, not yet closed
        }
        // Closing further never lightens anything, and darkens the picture as a whole.
        long sum = 0, previousSum = 0;
        for (size_t i = 0; i < f.pixels.size(); ++i) {
            // An ASSERT ends the test at the first bad pixel, where an EXPECT could report up to
            // 57600 of them.
            ASSERT_LE(red(f.pixels[i]), red(previous.pixels[i])) << intensity;
            sum += red(f.pixels[i]), previousSum += red(previous.pixels[i]);
        }
        EXPECT_LT(sum, previousSum) << intensity;
        EXPECT_EQ(f.at(0, 0) >> 24, 0xffu); // alpha kept
        previous = f;
    }
    Frame untouched, closed;
    // The two ends of the range are exact: 0 leaves each pixel as it was, 1 gives opaque black
    // everywhere.
    vignette.apply(untouched.view(), 0);
    EXPECT_EQ(untouched.pixels, Frame().pixels);
    vignette.apply(closed.view(), 1);
    for (uint32_t p : closed.pixels) ASSERT_EQ(p, 0xff000000u);
}

TEST(RenderImageEffects, VignetteFringesRedAndBlueApartAtTheEdges) {
    // A white column near the left edge and one at the centre, on black.
    Frame f(320, 180, 0xff000000);
    for (int y = 0; y < 180; ++y)
        f.pixels[size_t(y) * 320 + 8] = f.pixels[size_t(y) * 320 + 160] = 0xffffffff;
    VignetteFilter vignette;
    vignette.apply(f.view(), 0.3f);
    // Finds the column where one channel peaks in row 20; shift 16 is red, 8 green, 0 blue. The
    // comparison is strict, so ties go to the leftmost column and an all-black range returns its
    // start, which the checks for columns 8 and 160 would not accept.
    auto brightestColumn = [&](int from, int to, int shift) {
        int best = from;
        for (int x = from; x < to; ++x)
            if (((f.at(x, 20) >> shift) & 0xff) > ((f.at(best, 20) >> shift) & 0xff)) best = x;
        return best;
    };
    // Near the edge red and blue peak in different columns while green stays at column 8. At the
    // centre the fringe must vanish, so red and blue both peak at column 160.
    EXPECT_NE(brightestColumn(0, 40, 16), brightestColumn(0, 40, 0));
    EXPECT_EQ(brightestColumn(0, 40, 8), 8);
    EXPECT_EQ(brightestColumn(140, 180, 16), 160);
    EXPECT_EQ(brightestColumn(140, 180, 0), 160);
}

TEST(RenderImageEffects, GrayscaleRampOffset) {
    const uint32_t colours[] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff336699};
    struct Case {
        float offset;
        int expectedGreenLuma; // luminance of pure green after the offset
    };
    // The offset counts in units of full brightness, 255. Pure green has a luminance of about 150,
    // so -0.5 gives 150 - 127.5, about 22, and 0.1 gives 150 + 25.5, about 176. At -1 the sum is
    // negative and must stop at 0.
    const Case cases[] = {{0, 150}, {-0.5f, 22}, {-1, 0}, {0.1f, 176}};
    for (const Case& c : cases) {
        Frame f(4, 1);
        std::copy(std::begin(colours), std::end(colours), f.pixels.begin());
        applyGrayscale(f.view(), c.offset);
        for (uint32_t p : f.pixels) {
            EXPECT_EQ(red(p), green(p)) << c.offset;
            EXPECT_EQ(green(p), blue(p)) << c.offset;
            EXPECT_EQ(p >> 24, 0xffu);
        }
        // Pixel 1 is the pure green one. The tolerance of 1 leaves room for rounding of the
        // luminance and of the offset.
        EXPECT_NEAR(green(f.pixels[1]), c.expectedGreenLuma, 1) << c.offset;
        if (c.offset == 0) {
            EXPECT_GT(green(f.pixels[1]), green(f.pixels[0])); // green reads brighter than red
        }
        // Taking away the full range turns even the brightest colour black, while alpha stays at
        // 255.
        if (c.offset == -1) {
            for (uint32_t p : f.pixels) EXPECT_EQ(p, 0xff000000u);
        }
    }
}

TEST(RenderImageEffects, EffectsWorkOnTheLetterboxedPicture) {
    // 4:3 frame: bars above and below the 16:9 picture must stay as they are.
    OffscreenCanvas canvas(320, 240, 1);
    clear(canvas, colorHex(0x0000ff));
    DrawList list;
    Draw2D draw(list);
    // Both ends of the gradient have the same colour, so the picture is flat grey and a later
    // difference comes from the vignette. The rectangle is in logical units and fills the picture,
    // not the bars.
    draw.verticalGradient({0, 0, kLogicalWidth, kLogicalHeight}, colorHex(0xc8c8c8), colorHex(0xc8c8c8));
    canvas.draw(list);
    VignetteFilter vignette;
    vignette.apply(canvas.picture(), 0.3f);
    EXPECT_EQ(canvas.pixel(0, 10), 0xff0000ffu);    // bar
    EXPECT_EQ(canvas.pixel(0, 230), 0xff0000ffu);   // bar
    EXPECT_LT(red(canvas.pixel(0, 31)), 100);       // picture corner
    EXPECT_EQ(canvas.pixel(160, 120), 0xffc8c8c8u); // picture centre
}

// Overlays after an effect are drawn over the processed picture, at the canvas's fine grid, as if
// that picture had been copied in first; the canvas redraws only where they fall.
TEST(RenderImageEffects, OverlaysAfterAnEffectLandOnTheProcessedPicture) {
    auto triangle = [](DrawList& list, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color k,
                       SDL_BlendMode blend) {
        // The second corner gets the channels in rotated order, {200, 40, 40} becoming {40, 200,
        // 40}, so colour varies across the triangle and its interpolation is compared too.
        const SDL_Vertex v[3] = {{a, k, {0, 0}}, {b, {k.b, k.r, k.g, k.a}, {0, 0}}, {c, k, {0, 0}}};
        const int i[3] = {0, 1, 2};
        list.triangles(v, i, nullptr, blend);
    };
    // The opaque gradient covers the full 960 x 540 area, so nothing of an earlier frame may show
    // through. The effect comes last and applies to both shapes before it.
    auto world = [&](DrawList& list) {
        list.gradient({0, 0, 960, 540}, {40, 90, 200, 255}, {230, 240, 250, 255}, nullptr,
                      SDL_BLENDMODE_NONE);
        triangle(list, {-20, 500}, {980, 380.3f}, {480, 560}, {90, 160, 60, 255}, SDL_BLENDMODE_NONE);
        list.effect(DrawEffect::Vignette, 0.7f);
    };
    // Mixes blended and opaque triangles with fractional corners, so that edge pixels and blending
    // against the processed picture both have to match.
    auto overlays = [&](DrawList& list) {
        triangle(list, {20.5f, 20}, {300, 35.25f}, {60, 140}, {250, 250, 250, 150}, SDL_BLENDMODE_BLEND);
        triangle(list, {700, 400}, {950.5f, 530}, {720.25f, 539}, {200, 40, 40, 255}, SDL_BLENDMODE_NONE);
        // Beside the first in the same rows: one far off, one starting within a pixel of its end.
        triangle(list, {800.5f, 30}, {900, 30}, {850, 120.5f}, {20, 20, 90, 200}, SDL_BLENDMODE_BLEND);
        triangle(list, {300.25f, 25}, {340, 60}, {300.25f, 90}, {240, 200, 20, 255}, SDL_BLENDMODE_NONE);
    };
    // Converts into a new surface, so the image keeps the picture of this moment even when the
    // canvas is drawn on again.
    auto asImage = [](const OffscreenCanvas& canvas) {
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(canvas.frame(), SDL_PIXELFORMAT_ARGB8888, 0);
        return std::make_shared<const DrawImage>(copy);
    };
    // Counts the differences and reports once, instead of failing separately for each of 518400
    // pixels.
    auto expectSame = [](const OffscreenCanvas& a, const OffscreenCanvas& b, const char* what) {
        int differing = 0;
        for (int y = 0; y < kLogicalHeight; ++y)
            for (int x = 0; x < kLogicalWidth; ++x) differing += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(differing, 0) << what;
    };

    DrawList full, processedOnly;
    world(full);
    overlays(full);
    world(processedOnly);
    // One canvas draws world, effect and overlays in a single list. The reference gets the
    // finished world as an image and then the same overlays, so it never has to handle an effect
    // and overlays together.
    OffscreenCanvas canvas, processed, reference;
    processed.draw(processedOnly);
    DrawList copiedIn;
    copiedIn.copy(asImage(processed), {0, 0, 960, 540}, {255, 255, 255, 255}, SDL_BLENDMODE_NONE);
    overlays(copiedIn);
    reference.draw(copiedIn);
    // The second round starts with the first frame's overlays still on the canvas. Blended ones
    // would come out stronger if the processed picture were not restored beneath them.
    for (int frame = 0; frame < 2; ++frame) {
        canvas.draw(full);
        expectSame(canvas, reference, frame == 0 ? "first frame" : "a frame after one with overlays");
    }

    // A list that does not paint every pixel first draws over the last picture.
    DrawList onTop, onTopReference;
    triangle(onTop, {100, 100}, {800, 150}, {400, 450}, {30, 30, 30, 120}, SDL_BLENDMODE_BLEND);
    // The snapshot must be taken before the canvas draws onTop, or the reference would already
    // contain the triangle and blend it twice.
    onTopReference.copy(asImage(canvas), {0, 0, 960, 540}, {255, 255, 255, 255}, SDL_BLENDMODE_NONE);
    triangle(onTopReference, {100, 100}, {800, 150}, {400, 450}, {30, 30, 30, 120}, SDL_BLENDMODE_BLEND);
    OffscreenCanvas onTopCanvas;
    onTopCanvas.draw(onTopReference);
    canvas.draw(onTop);
    expectSame(canvas, onTopCanvas, "drawn over the last picture");
}
