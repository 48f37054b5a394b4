// The software canvas's own drawing: triangle coverage and interpolation, clipping, the row fills
// and the 2x2 average, on plain pixel buffers.
#include "engine/render/SoftwarePixels.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/SoftwareRowFills.h"
#include "engine/render/SupersampleResolve.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace engine;

namespace {

// An ARGB pixel buffer with its rows packed end to end, so the stride equals the width. It starts
// as opaque black, which the tests below read as "not drawn".
struct Canvas {
    int width, height;
    std::vector<uint32_t> pixels;
    Canvas(int w, int h, uint32_t fill = 0xff000000u) : width(w), height(h), pixels(size_t(w * h), fill) {}
    // The target borrows the vector's storage, so the canvas must outlive it. The clip starts as
    // the whole canvas, with right and bottom exclusive; tests narrow it on their own copy of the
    // target.
    RasterTarget target() { return {{pixels.data(), width, height, width}, 0, 0, width, height}; }
    uint32_t at(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

// Positions are whole pixels, and u and v count texels rather than running from 0 to 1: the far
// edge of a texture 4 texels wide is u = 4.
RasterVertex corner(int x, int y, uint32_t argb = 0xffffffffu, int u = 0, int v = 0) {
    RasterVertex r;
    r.x = x, r.y = y, r.u = u, r.v = v;
    r.a = uint8_t(argb >> 24), r.r = uint8_t(argb >> 16), r.g = uint8_t(argb >> 8), r.b = uint8_t(argb);
    return r;
}

// The shift picks the channel of an ARGB pixel: 24 for alpha, 16 for red, 8 for green, 0 for blue.
int channelOf(uint32_t argb, int shift) { return int((argb >> shift) & 0xff); }

} // namespace

TEST(SoftwareRasterizer, MeshOfJitteredTrianglesCoversEachPixelOnce) {
    // A grid of randomly moved points split into triangles of both windings, blended at half alpha:
    // a pixel drawn twice, or skipped, on a shared edge would show as a different shade.
    std::mt19937 random(3);
    constexpr int kCells = 8, kStep = 20, kOrigin = 10;
    RasterVertex points[kCells + 1][kCells + 1];
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            // Points on the border stay put, so the mesh fills exactly the square from 10 to 10 +
            // 8 * 20 = 170 and the test knows which pixels must be lit. Inner points move by -6 to
            // 6 on each axis.
            bool border = i == 0 || j == 0 || i == kCells || j == kCells;
            int dx = border ? 0 : int(random() % 13) - 6, dy = border ? 0 : int(random() % 13) - 6;
            points[j][i] = corner(kOrigin + i * kStep + dx, kOrigin + j * kStep + dy, 0x80ffffffu);
        }
    Canvas canvas(200, 200);
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            // Both triangles of a cell use the diagonal from a to c, and neighbouring cells share
            // their outer edges, so each inner edge is drawn from two sides.
            const RasterVertex &a = points[j][i], &b = points[j][i + 1], &c = points[j + 1][i + 1],
                               &d = points[j + 1][i];
            fillTriangle(canvas.target(), a, b, c, nullptr, true);   // clockwise on screen
            fillTriangle(canvas.target(), a, d, c, nullptr, true);   // counter-clockwise
        }
    // One layer of white at alpha 128 over black gives 128; a second layer would give 128 + 127 *
    // 128 / 255, about 192, and a gap would stay 0. The shade is checked here first, because the
    // loop below only compares pixels with this one.
    const uint32_t once = canvas.at(100, 100);
    EXPECT_NEAR(channelOf(once, 16), 128, 1);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // The right and bottom edges belong to whatever lies beyond them: columns and rows 10
            // to 169 are lit, 170 is not.
            bool inside = x >= kOrigin && y >= kOrigin && x < kOrigin + kCells * kStep && y < kOrigin + kCells * kStep;
            ASSERT_EQ(canvas.at(x, y), inside ? once : 0xff000000u) << x << "," << y;
        }
}

TEST(SoftwareRasterizer, ClipsToTheTargetsRectangleWhereverTheCornersAre) {
    struct Case {
        const char* name;
        RasterVertex a, b, c;
        int covered; // pixels inside the 40x30 clip at (10, 20)
    };
    // For the left half, the slanted edge passes the clip's rows near x = -2475, far off to the
    // left, so only the upright edge at x = 30 cuts the clip: columns 10 to 29 on 30 rows, 600
    // pixels. The flat case has its corners on one line and so no area to fill.
    const Case cases[] = {
        {"far beyond every side", corner(-100000, -100000), corner(100000, -100000), corner(0, 100000), 40 * 30},
        {"left half", corner(-5000, -5000), corner(30, -5000), corner(30, 5000), 20 * 30},
        {"wholly outside", corner(100, 100), corner(120, 100), corner(110, 120), 0},
        {"flat", corner(0, 0), corner(50, 50), corner(100, 100), 0},
    };
    for (const Case& c : cases) {
        Canvas canvas(80, 80);
        RasterTarget target = canvas.target();
        // Right and bottom are exclusive, so columns 10 to 49 and rows 20 to 49 may be written, 40
        // * 30 = 1200 pixels.
        target.clipLeft = 10, target.clipTop = 20, target.clipRight = 50, target.clipBottom = 50;
        fillTriangle(target, c.a, c.b, c.c, nullptr, false);
        int covered = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                bool inClip = x >= 10 && x < 50 && y >= 20 && y < 50;
                bool lit = canvas.at(x, y) != 0xff000000u;
                // A pixel lit outside the clip fails at once; the count then shows whether the
                // right number were lit inside it.
                ASSERT_FALSE(lit && !inClip) << c.name << " " << x << "," << y;
                covered += lit;
            }
        EXPECT_EQ(covered, c.covered) << c.name;
    }
}

// Triangles reaching far beyond the clip's columns (a level's long ground slivers) skip the rows
// where they stay beside it: inside the clip, the pixels are those of the same triangle drawn
// unclipped.
TEST(SoftwareRasterizer, TrianglesReachingPastTheSidesLightTheSamePixelsInside) {
    std::mt19937 random(3);
    // The ranges reach past all four sides of the 400x80 canvas, so the corners fall left, right,
    // above and below as well as inside.
    std::uniform_int_distribution<int> across(-300, 700), down(-20, 100);
    for (int n = 0; n < 400; ++n) {
        // The order in which the two arguments draw their random numbers is up to the compiler, so
        // the same seed may give other triangles elsewhere. The check does not mind, as both
        // canvases get the same corners.
        const RasterVertex a = corner(across(random), down(random)), b = corner(across(random), down(random)),
                           c = corner(across(random), down(random));
        Canvas whole(400, 80), clipped(400, 80);
        fillTriangle(whole.target(), a, b, c, nullptr, false);
        RasterTarget target = clipped.target();
        // Only the columns are narrowed, to 150 up to 249; the rows keep the full canvas height.
        // The comparison below looks at these columns alone.
        target.clipLeft = 150, target.clipRight = 250;
        fillTriangle(target, a, b, c, nullptr, false);
        for (int y = 0; y < 80; ++y)
            for (int x = 150; x < 250; ++x)
                ASSERT_EQ(clipped.at(x, y), whole.at(x, y)) << "triangle " << n << " at " << x << "," << y;
    }
}

TEST(SoftwareRasterizer, ColoursAndTexelsFollowTheCorners) {
    // Colours: red to blue across a 200-pixel right triangle; the middle is half and half.
    Canvas shaded(220, 220);
    // The expected values fit colours taken at pixel centres: at x = 100 blue is 255 * 100.5 /
    // 200, about 128, and red the remaining 127. The last check stops at x = 198 because the
    // centre of pixel (199, 0) lies right on the slanted edge.
    fillTriangle(shaded.target(), corner(0, 0, 0xffff0000u), corner(200, 0, 0xff0000ffu), corner(0, 200, 0xffff0000u),
                 nullptr, false);
    EXPECT_GE(channelOf(shaded.at(0, 10), 16), 254);
    EXPECT_NEAR(channelOf(shaded.at(100, 10), 16), 127, 1);
    EXPECT_NEAR(channelOf(shaded.at(100, 10), 0), 128, 1);
    EXPECT_GE(channelOf(shaded.at(198, 0), 0), 253);

    // Texels: a 4x4 texture on a 32x32 square, straight and mirrored, gives 8x8 blocks of one
    // texel each, the last texel included.
    uint32_t texels[16];
    // Red holds the index and green seven times it, so no two texels are alike and a wrong row or
    // column shows up as a wrong colour.
    for (int i = 0; i < 16; ++i) texels[i] = 0xff000000u | uint32_t(i) << 16 | uint32_t(i * 7) << 8;
    const RasterTexture texture{texels, 4, 4, 4};
    for (bool mirrored : {false, true}) {
        Canvas canvas(40, 40);
        // Mirroring swaps u at the left and right corners, so u falls from 4 to 0 across the
        // square. Pixel column 0 must then show texel column 3, and column 31 texel column 0.
        const int u0 = mirrored ? 4 : 0, u1 = mirrored ? 0 : 4;
        RasterVertex a = corner(0, 0, 0xffffffffu, u0, 0), b = corner(32, 0, 0xffffffffu, u1, 0),
                     c = corner(32, 32, 0xffffffffu, u1, 4), d = corner(0, 32, 0xffffffffu, u0, 4);
        fillTriangle(canvas.target(), a, b, c, &texture, false);
        fillTriangle(canvas.target(), a, c, d, &texture, false);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                int tx = mirrored ? 3 - x / 8 : x / 8;
                ASSERT_EQ(canvas.at(x, y), texels[(y / 8) * 4 + tx]) << mirrored << " " << x << "," << y;
            }
    }
}

TEST(SoftwareRowFills, CopiesSampleTheSameTexelsHoweverClipped) {
    uint32_t texels[6 * 3];
    for (int i = 0; i < 18; ++i) texels[i] = 0xff000000u | uint32_t(i * 13) << 8 | uint32_t(i);
    const RasterTexture image{texels, 6, 3, 6};
    const SDL_Color white{255, 255, 255, 255};
    // The areas draw the 6x3 image at its own size, at twice the width and three times the height,
    // and at an uneven scale starting 7 pixels left of the canvas.
    for (SDL_Rect area : {SDL_Rect{4, 5, 6, 3}, SDL_Rect{4, 5, 12, 9}, SDL_Rect{-7, 2, 23, 11}}) {
        Canvas whole(30, 20), clipped(30, 20);
        copyImage(whole.target(), area, image, white, false);
        RasterTarget target = clipped.target();
        // For the first area this clip cuts away two columns and one row, so sampling has to be
        // measured from the area's own corner: starting again at the clip's corner would shift the
        // texels and differ from the unclipped copy.
        target.clipLeft = 6, target.clipTop = 6, target.clipRight = 12, target.clipBottom = 9;
        copyImage(target, area, image, white, false);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                bool inClip = x >= 6 && x < 12 && y >= 6 && y < 9;
                ASSERT_EQ(clipped.at(x, y), inClip ? whole.at(x, y) : 0xff000000u) << x << "," << y;
            }
        // Corners of the area hold the image's corner texels.
        if (area.x >= 0) {
            // The area starting at x = -7 is left out because at() does no bounds check: at(-7, 2)
            // would read index 53, which is column 23 of row 1.
            EXPECT_EQ(whole.at(area.x, area.y), texels[0]);
            EXPECT_EQ(whole.at(area.x + area.w - 1, area.y + area.h - 1), texels[17]);
        }
    }
}

TEST(SoftwareRowFills, BlendingAndModulationMixAsAlphaSays) {
    // Half-transparent white text tinted to half red over a blue background.
    const uint32_t texel = 0x80ffffffu;
    const RasterTexture image{&texel, 1, 1, 1};
    Canvas canvas(4, 4, 0xff0000ffu);
    // The tint scales the texel before blending: green becomes 128, and at alpha 128 over a
    // background without green it ends near 64. Red keeps 255 and ends near 128, while blue is 255
    // in both layers and stays there.
    copyImage(canvas.target(), {0, 0, 4, 4}, image, {255, 128, 255, 255}, true);
    const uint32_t p = canvas.at(2, 2);
    EXPECT_EQ(p >> 24, 255u) << "the canvas stays opaque";
    EXPECT_NEAR(channelOf(p, 16), 128, 1);
    EXPECT_NEAR(channelOf(p, 8), 64, 1);
    EXPECT_NEAR(channelOf(p, 0), 255, 1);

    // A gradient without a strip goes from top to bottom over its rows.
    Canvas gradient(2, 100);
    // Over 100 rows red climbs by 2 a row: about 1 at most in row 0, about 100 in row 50 and at
    // least 198 in row 99.
    fillGradientRows(gradient.target(), {0, 0, 2, 100}, nullptr, {0, 0, 0, 255}, {200, 100, 0, 255}, false);
    EXPECT_LE(channelOf(gradient.at(1, 0), 16), 1);
    EXPECT_NEAR(channelOf(gradient.at(1, 50), 16), 100, 2);
    EXPECT_GE(channelOf(gradient.at(1, 99), 16), 198);
}

// The runs are done eight, four and one pixel at a time (as the processor allows): every length
// and start must give the bytes of the one-pixel forms.
TEST(SoftwarePixels, RunsOfEveryLengthMatchThePixelByPixelForms) {
    std::mt19937 random(5);
    for (int start = 0; start < 3; ++start)
        for (int count = 0; count <= 37; ++count) {
            // The buffer holds `start` pixels before the run and three after it. Whole buffers are
            // compared at the end, so a write past either end of the run fails too.
            std::vector<uint32_t> before(size_t(start + count + 3));
            for (uint32_t& p : before) p = uint32_t(random());
            const uint32_t colour = uint32_t(random());
            const BlendSource source(colour >> 24, (colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff);
            // Texels of every alpha, the shortcuts' 0 and 255 among them.
            std::vector<uint32_t> texels(size_t(count), 0u);
            for (uint32_t& t : texels) {
                t = uint32_t(random());
                // About a quarter of the texels get alpha 0 or 255 outright, since a plain random
                // alpha would hit one of the two only about once in 128 texels.
                if (random() % 4 == 0) t = (t & 0x00ffffffu) | (random() % 2 ? 0xff000000u : 0);
            }
            std::vector<uint32_t> filled = before, blended = before, overlaid = before;
            std::vector<uint32_t> expectFilled = before, expectBlended = before, expectOverlaid = before;
            fillPixels(filled.data() + start, count, colour);
            blendPixels(blended.data() + start, count, source);
            blendTexels(overlaid.data() + start, texels.data(), count);
            // The expected pixels are computed from `before`, not from the buffers the run
            // functions have just changed.
            for (int i = start; i < start + count; ++i) {
                expectFilled[size_t(i)] = colour;
                expectBlended[size_t(i)] = blendOver(before[size_t(i)], source);
                expectOverlaid[size_t(i)] = blendOver(before[size_t(i)], texels[size_t(i - start)]);
            }
            ASSERT_EQ(filled, expectFilled) << start << "+" << count;
            ASSERT_EQ(blended, expectBlended) << start << "+" << count;
            ASSERT_EQ(overlaid, expectOverlaid) << start << "+" << count;
        }
}

TEST(SupersampleResolve, AveragesEveryBlockRoundedAndSpreadsBack) {
    std::mt19937 random(11);
    // Apart from 4, these widths are odd, so rows end in leftovers that do not fill a group of
    // two, four or eight pixels.
    for (int width : {1, 4, 7, 13, 29}) {
        const int height = 3;
        std::vector<uint32_t> drawing(size_t(width * 2 * height * 2)), frame(size_t(width * height));
        for (uint32_t& p : drawing) p = uint32_t(random());
        averageDown({drawing.data(), width * 2, height * 2, width * 2}, {frame.data(), width, height, width}, 2);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int shift : {0, 8, 16, 24}) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += channelOf(drawing[size_t((2 * y + dy) * width * 2 + 2 * x + dx)], shift);
                    // Adding 2 before dividing by 4 rounds to the nearest value, halves upwards: a
                    // sum of 5 gives 1, a sum of 6 gives 2.
                    ASSERT_EQ(channelOf(frame[size_t(y * width + x)], shift), (sum + 2) / 4)
                        << width << ": " << x << "," << y << " shift " << shift;
                }
        // This overwrites the random drawing. A block of four equal values v averages to (4v + 2)
        // / 4 = v, so averaging again must return the frame exactly, with no drift from rounding.
        spreadUp({frame.data(), width, height, width}, {drawing.data(), width * 2, height * 2, width * 2}, 2);
        std::vector<uint32_t> again(frame.size());
        averageDown({drawing.data(), width * 2, height * 2, width * 2}, {again.data(), width, height, width}, 2);
        EXPECT_EQ(again, frame) << width;
    }
}
