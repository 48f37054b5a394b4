/*
 * Records shapes through Draw2D into a DrawList, rasterises the list on an OffscreenCanvas and
 * checks the resulting pixels. Nothing reaches the canvas until canvas.draw(list), so each picture
 * is cleared, recorded and drawn in that order. Pixels are read as 0xAARRGGBB. Most shapes are
 * opaque red on black, so a pixel's red value shows how much of it is covered, and the summed
 * coverage can be compared with the shape's area from geometry.
 */
#include "RenderPixels.h"

#include "engine/render/Draw2D.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/ProceduralTexture.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using namespace render_test;

namespace {
// Reads back as 0xffff0000 where a pixel is fully covered.
const Color kRed = colorHex(0xff0000);
} // namespace

TEST(RenderDraw2D, FilledBoxCoversItsPixelsWithSmoothEdges) {
    OffscreenCanvas canvas;
    clear(canvas, colorHex(0x000000));
    DrawList list;
    Draw2D draw(list);
    // Edges on half pixels: x 80.5..120.5, y 90.5..110.5.
    draw.fillBox({100.5f, 100.5f}, {40, 20}, 0, kRed);
    canvas.draw(list);

    // Pixel x spans x to x + 1, so 81..119 by 91..109 are the pixels that lie wholly inside the
    // box.
    for (int y = 91; y < 110; ++y)
        for (int x = 81; x < 120; ++x) ASSERT_EQ(canvas.pixel(x, y), 0xffff0000u) << x << "," << y;
    // The rows just outside the box must stay untouched, also beyond its left and right ends.
    for (int x = 70; x < 130; ++x) {
        EXPECT_EQ(canvas.pixel(x, 89), 0xff000000u) << x;
        EXPECT_EQ(canvas.pixel(x, 111), 0xff000000u) << x;
    }
    // Edge pixels are half covered, a smooth step rather than a hard one.
    EXPECT_EQ(canvas.pixel(100, 90), 0xff800000u);
    // The right edge at 120.5 cuts this pixel in half, as the top edge does for the one before.
    EXPECT_EQ(canvas.pixel(120, 100), 0xff800000u);
    EXPECT_EQ(canvas.pixel(80, 90), 0xff400000u); // one corner sample of four
    // 39 x 19 full pixels give 741, the half-covered edges 58 and the four quarter corners 1,
    // together 800.
    EXPECT_NEAR(coverage(canvas), 40 * 20, 1);
}

TEST(RenderDraw2D, HalfAlphaBlendsEvenlyAcrossTriangleSeams) {
    OffscreenCanvas canvas;
    clear(canvas, colorHex(0xffffff));
    DrawList list;
    Draw2D draw(list);
    // Half-transparent red over white keeps red at 255 and brings green and blue to about 128. A
    // pixel blended twice would drop to about 64.
    draw.fillBox({200, 200}, {60, 60}, 0.3f, withAlpha(kRed, 0.5f));
    canvas.draw(list);

    // Inside the rotated square every pixel is the same blend, including the diagonal where
    // its triangles meet: a seam would be blended twice.
    uint32_t centre = canvas.pixel(200, 200);
    EXPECT_NEAR(red(centre), 255, 3);
    EXPECT_NEAR(green(centre), 128, 2);
    EXPECT_NEAR(blue(centre), 128, 2);
    // The scanned square reaches at most about 21 from the centre, less than the box's half side
    // of 30, so it lies inside at any rotation.
    for (int y = 185; y < 215; ++y)
        for (int x = 185; x < 215; ++x) ASSERT_EQ(canvas.pixel(x, y), centre) << x << "," << y;
}

TEST(RenderDraw2D, RoundShapesPaintTheirArea) {
    // `draw` is a plain function pointer, so the lambdas below cannot capture; kRed is usable in
    // them because it is a namespace constant.
    struct Case {
        const char* name;
        void (*draw)(Draw2D&);
        double area;
    };
    const Case cases[] = {
        {"circle",
         [](Draw2D& d) {
             d.fillCircle({200, 200}, 30, kRed);
         },
         kPi * 30 * 30},
        {"capsule",
         [](Draw2D& d) {
             // The axis is hypot(100, 60), about 116.6 long, times the width 24, plus two half
             // discs of radius 12.
             d.fillCapsule({150, 200}, {250, 260}, 12, kRed);
         },
         std::hypot(100.0, 60.0) * 24 + kPi * 144},
        {"rounded box",
         [](Draw2D& d) {
             // Each rounded corner loses a 15 x 15 square minus a quarter disc, together (4 - pi)
             // * 225, about 193. The rotation does not change the area.
             d.fillRoundedBox({300, 200}, {120, 60}, 15, 0.4f, kRed);
         },
         120.0 * 60 - (4 - kPi) * 225},
        // Equal radii make the bone a capsule; a thin end makes it a cone with round ends.
        {"bone as capsule",
         [](Draw2D& d) {
             d.fillBone({100, 100}, {300, 100}, 10, 10, kRed);
         },
         200.0 * 20 + kPi * 100},
        {"bone nested",
         [](Draw2D& d) {
             // The small end reaches only 5 + 5 = 10 from the large centre, well inside radius 30,
             // so just the large disc remains.
             d.fillBone({200, 200}, {205, 200}, 30, 5, kRed);
         },
         kPi * 900},
        {"thick line",
         [](Draw2D& d) {
             std::vector<glm::vec2> p{{100, 300}, {400, 300}};
             // The expected area includes round caps: two half discs of radius 5, half the line's
             // width.
             d.polyline(p, 10, kRed);
         },
         300.0 * 10 + kPi * 25},
    };
    for (const Case& c : cases) {
        OffscreenCanvas canvas;
        clear(canvas, colorHex(0x000000));
        DrawList list;
        Draw2D draw(list);
        c.draw(draw);
        canvas.draw(list);
        // One percent plus two pixels leaves room for curves drawn as polygons and for sampled
        // edges; for the circle of area 2827 that is about 30.
        EXPECT_NEAR(coverage(canvas), c.area, c.area * 0.01 + 2) << c.name;
    }
}

TEST(RenderDraw2D, TaperedBoneIsWiderAtItsThickEnd) {
    OffscreenCanvas canvas;
    clear(canvas, colorHex(0x000000));
    DrawList list;
    Draw2D draw(list);
    draw.fillBone({100, 200}, {300, 200}, 16, 4, kRed);
    canvas.draw(list);
    // Counts the pixels of a column that are more than half covered. The scanned rows 150..249
    // must contain the whole shape, which reaches 16 either side of y = 200.
    auto columnHeight = [&](int x) {
        int n = 0;
        for (int y = 150; y < 250; ++y) n += red(canvas.pixel(x, y)) > 128;
        return n;
    };
    // At the end centres the height is about twice the radius: 32 for 16, and 8 for 4.
    EXPECT_NEAR(columnHeight(100), 32, 1);
    EXPECT_NEAR(columnHeight(300), 8, 1);
    EXPECT_GT(columnHeight(150), columnHeight(250));
    // Column 86 is 14 left of the centre at x = 100, inside the radius of 16.
    EXPECT_GT(red(canvas.pixel(86, 200)), 128); // round thick end reaches past its centre
}

TEST(RenderDraw2D, ConcavePolygonLeavesItsNotchEmpty) {
    OffscreenCanvas canvas;
    clear(canvas, colorHex(0x000000));
    DrawList list;
    Draw2D draw(list);
    // An L: a fan from the first point would cover the notch at (150, 150).
    std::vector<glm::vec2> ell{{100, 100}, {140, 100}, {140, 160}, {200, 160}, {200, 200}, {100, 200}};
    draw.fillPolygon(ell, kRed);
    canvas.draw(list);
    // One pixel in the notch, then one in the upright part and one in the foot.
    EXPECT_EQ(canvas.pixel(170, 130), 0xff000000u);
    EXPECT_EQ(canvas.pixel(120, 130), 0xffff0000u);
    EXPECT_EQ(canvas.pixel(170, 180), 0xffff0000u);
    // The upright part is 40 x 60 and the foot 100 x 40, together 6400.
    EXPECT_NEAR(coverage(canvas), 40 * 60 + 100 * 40, 10);
}

TEST(RenderDraw2D, RoundedPanelWhoseMiddleIsARectangleKeepsEveryTriangle) {
    // Its ear clipping ends in two triangles forming the inner rectangle, just after a thin one along
    // the bottom edge, which the software renderer's rectangle shortcut used to drop.
    const float w = 350, h = 380, r = 22;
    // Corner centres in a y-up frame, from the bottom right counter-clockwise. The order must
    // match the angles below, where corner 0 sweeps from -90 to 0 degrees.
    const glm::vec2 centres[] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
    std::vector<glm::vec2> panel;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= 8; ++i) {
            // Nine points per corner, both ends included, so the straight sides arise between the
            // last point of one corner and the first of the next.
            float a = float(M_PI) / 2 * (float(corner) + float(i) / 8 - 1);
            glm::vec2 p = centres[corner] + r * glm::vec2(std::cos(a), std::sin(a));
            // Flips y for the canvas: the panel covers x 305..655 and y 80..460.
            panel.push_back({305 + p.x, 460 - p.y});
        }
    OffscreenCanvas canvas;
    clear(canvas, colorHex(0x000000));
    DrawList list;
    Draw2D draw(list);
    draw.fillPolygon(panel, kRed);
    canvas.draw(list);
    double area = w * h - (4 - M_PI) * r * r;
    // The area is about 132585 and the tolerance about 265, so a dropped triangle larger than that
    // fails the test.
    EXPECT_NEAR(coverage(canvas), area, area * 0.002);
    // Ten pixels above the bottom edge, in the strip between the rounded corners.
    EXPECT_EQ(canvas.pixel(480, 450), 0xffff0000u);
}

TEST(RenderDraw2D, ClosedPolylineJoinsBackAndStaysHollow) {
    OffscreenCanvas canvas;
    clear(canvas, colorHex(0x000000));
    DrawList list;
    Draw2D draw(list);
    std::vector<glm::vec2> square{{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    // The last argument closes the outline, so the left side from (100, 200) back to (100, 100) is
    // drawn although no repeated point is given.
    draw.polyline(square, 6, kRed, true);
    canvas.draw(list);
    EXPECT_EQ(canvas.pixel(150, 150), 0xff000000u);
    EXPECT_EQ(canvas.pixel(100, 150), 0xffff0000u); // the closing segment
    EXPECT_EQ(canvas.pixel(102, 102), 0xffff0000u); // the join
    // Round joins: the outer corner is cut, not square.
    EXPECT_LT(red(canvas.pixel(97, 97)), 128);
    // The left side is 6 wide and covers x 97..103, so this pixel is full, while the one at (97,
    // 97) has its centre about 3.5 from the corner, outside the join's radius of 3.
    EXPECT_EQ(canvas.pixel(97, 100), 0xffff0000u);
}

TEST(RenderDraw2D, MeshInterpolatesVertexColours) {
    OffscreenCanvas canvas;
    clear(canvas, colorHex(0x000000));
    DrawList list;
    Draw2D draw(list);
    std::vector<glm::vec2> quad{{100, 100}, {300, 100}, {300, 200}, {100, 200}};
    std::vector<int> triangles{0, 1, 2, 0, 2, 3};
    // The left corners are red and the right ones blue, so the colour depends on x alone and both
    // triangles must agree along their shared diagonal.
    std::vector<Color> colors{kRed, colorHex(0x0000ff), colorHex(0x0000ff), kRed};
    draw.mesh({.positions = quad, .triangles = triangles, .colors = colors});
    canvas.draw(list);
    // Column 105 is under 3 percent of the way across, leaving red near 248; column 200 is the
    // midpoint with half of each.
    uint32_t left = canvas.pixel(105, 150), right = canvas.pixel(295, 150), middle = canvas.pixel(200, 150);
    EXPECT_GT(red(left), 240);
    EXPECT_GT(blue(right), 240);
    EXPECT_NEAR(red(middle), 128, 4);
    EXPECT_NEAR(blue(middle), 128, 4);
}

TEST(RenderDraw2D, TexturedMeshRepeatsAndHonoursItsOffset) {
    std::vector<glm::vec2> quad{{0, 0}, {400, 0}, {400, 300}, {0, 300}};
    std::vector<int> triangles{0, 1, 2, 0, 2, 3};
    // Three repeats across; a whole-number offset must not change the picture.
    std::vector<glm::vec2> uvs{{0, 0}, {3, 0}, {3, 2.25f}, {0, 2.25f}};
    // The texture library is declared before the list and lives until the end of the lambda, so
    // the texture is still there when the canvas draws.
    auto render = [&](glm::vec2 offset, OffscreenCanvas& canvas) {
        clear(canvas, colorHex(0x000000));
        TextureLibrary textures;
        DrawList list;
        Draw2D draw(list);
        draw.mesh({.positions = quad,
                   .triangles = triangles,
                   .uvs = uvs,
                   .tint = colorHex(0xffffff),
                   .texture = textures.get("checker"),
                   .uvOffset = offset});
        canvas.draw(list);
    };
    OffscreenCanvas plain, shifted, half;
    render({0, 0}, plain);
    render({1, -2}, shifted);
    // Half a repeat moves the pattern out of step with itself, which shows that the offset is
    // applied at all.
    render({0.5f, 0}, half);
    EXPECT_TRUE(sameImage(plain.frame(), shifted.frame()));
    EXPECT_FALSE(sameImage(plain.frame(), half.frame()));
    // Every pixel of the quad is textured: nothing was dropped by the cuts.
    for (int y = 0; y < 300; y += 7)
        for (int x = 0; x < 400; x += 7) ASSERT_GE(green(plain.pixel(x, y)), 200) << x << "," << y;
}

TEST(RenderDraw2D, LogicalCanvasIsLetterboxedIntoTheFrame) {
    // 16:10 frame: the 960x540 canvas scales by 2 with 60-pixel bars above and below.
    OffscreenCanvas canvas(1920, 1200, 1);
    clear(canvas, colorHex(0x000000));
    DrawList list;
    Draw2D draw(list);
    // Equal colours at both ends make the gradient a plain white fill of the whole logical canvas,
    // so its borders show where the bars begin.
    draw.verticalGradient({0, 0, kLogicalWidth, kLogicalHeight}, colorHex(0xffffff), colorHex(0xffffff));
    draw.fillBox({10, 10}, {4, 4}, 0, kRed);
    canvas.draw(list);
    // The bars are rows 0..59 and 1140..1199, since 540 * 2 = 1080 of the 1200 rows are used.
    EXPECT_EQ(canvas.pixel(500, 30), 0xff000000u);
    EXPECT_EQ(canvas.pixel(500, 1170), 0xff000000u);
    EXPECT_EQ(canvas.pixel(500, 100), 0xffffffffu);
    // The column is 10 * 2 = 20 and the row 60 + 10 * 2 = 80.
    EXPECT_EQ(canvas.pixel(20, 80), 0xffff0000u); // logical (10, 10)
    PixelFrame picture = canvas.picture();
    EXPECT_EQ(picture.width, 1920);
    EXPECT_EQ(picture.height, 1080);
    // The picture is a view into the frame and not a copy: its first pixel is the start of row 60,
    // so it must not outlive the canvas.
    EXPECT_EQ(&picture.at(0, 0), static_cast<uint32_t*>(canvas.frame()->pixels) + 60 * 1920);
    EXPECT_EQ(picture.at(20, 20), 0xffff0000u);
}

TEST(RenderDraw2D, SameDrawingGivesIdenticalBytesAndSurvivesPng) {
    // Fractional positions, transparency, a slanted capsule and a curve bring in blended edge
    // pixels, where two runs would be most likely to differ.
    auto scene = [](OffscreenCanvas& canvas) {
        clear(canvas, colorHex(0x203040));
        DrawList list;
        Draw2D draw(list);
        draw.fillCircle({300.3f, 200.7f}, 41.2f, colorHex(0xffaa00, 0.7f));
        draw.fillCapsule({100, 400}, {500, 350}, 9, colorHex(0x101010));
        std::vector<glm::vec2> wave;
        for (int i = 0; i < 40; ++i) wave.push_back({100.0f + i * 20, 300 + 30 * std::sin(i * 0.5f)});
        draw.polyline(wave, 5, colorHex(0x30ff60));
        canvas.draw(list);
    };
    OffscreenCanvas first, second;
    scene(first);
    scene(second);
    // Compared byte for byte before saving, so a failure further down points at the PNG round
    // trip.
    ASSERT_TRUE(sameImage(first.frame(), second.frame()));

    std::string path = testing::TempDir() + "render_png_roundtrip.png";
    ASSERT_TRUE(savePng(first.frame(), path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // The loader picks the pixel layout from the file, so the image is brought to the 32-bit ARGB
    // layout before it is compared.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_TRUE(sameImage(first.frame(), converted));
    // The conversion creates a second surface, so both have to be freed.
    SDL_FreeSurface(converted);
    SDL_FreeSurface(loaded);
}
