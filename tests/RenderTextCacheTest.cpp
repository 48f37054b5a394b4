#include "RenderPixels.h"

#include "engine/core/Log.h"
#include "engine/render/TextCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace render_test;

namespace {

const Color kWhite = colorHex(0xffffff);

// The glyph pixels of one text, white on black, as a row-major list of red values.
std::vector<uint8_t> rasterise(const std::string& text, int size = 32) {
    OffscreenCanvas canvas(200, 80, 1);
    SDL_RenderSetLogicalSize(canvas.renderer(), 0, 0);
    clear(canvas, colorHex(0x000000));
    DrawList list;
    TextCache cache(list, 1);
    cache.draw(text, size, kWhite, {10, 10});
    canvas.draw(list);
    std::vector<uint8_t> out;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) out.push_back(red(canvas.pixel(x, y)));
    return out;
}

size_t litPixels(const std::vector<uint8_t>& image) {
    size_t n = 0;
    for (uint8_t v : image) n += v > 100;
    return n;
}

} // namespace

TEST(RenderTextCache, EnglishRussianAndChineseAllHaveGlyphs) {
    // Distinct letters must give distinct pictures: a font without the script would draw the same
    // placeholder box (or nothing) for both.
    struct Case {
        const char* script;
        std::string first, second;
    };
    const Case cases[] = {
        {"Latin", "A", "W"},
        {"Cyrillic", "Ж", "Я"},
        {"Chinese", "你", "好"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> a = rasterise(c.first), b = rasterise(c.second);
        EXPECT_GT(litPixels(a), 40u) << c.script;
        EXPECT_GT(litPixels(b), 40u) << c.script;
        EXPECT_NE(a, b) << c.script;
    }
    EXPECT_GT(litPixels(rasterise("Play Играть 开始")), 300u);
}

TEST(RenderTextCache, SameRequestReusesOneTexture) {
    DrawList list;
    TextCache cache(list);
    const TextTexture* first = cache.get("Score 100", 24, kWhite);
    ASSERT_NE(first, nullptr);
    const DrawImage* texture = first->image.get();
    for (int frame = 0; frame < 50; ++frame) {
        const TextTexture* again = cache.get("Score 100", 24, kWhite);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->image.get(), texture);
    }
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.rasterisations(), 1u);

    // Each part of the key makes its own entry.
    EXPECT_NE(cache.get("Score 101", 24, kWhite)->image.get(), texture);
    EXPECT_NE(cache.get("Score 100", 25, kWhite)->image.get(), texture);
    EXPECT_NE(cache.get("Score 100", 24, colorHex(0xff0000))->image.get(), texture);
    EXPECT_EQ(cache.size(), 4u);
    // Sizes are logical: the canvas draws at twice the resolution, the reported box does not.
    EXPECT_NEAR(first->height, 24 * 1.2, 24 * 0.3);
}

TEST(RenderTextCache, EvictsTheLeastRecentlyUsed) {
    DrawList list;
    TextCache cache(list, 2, TextCache::kDefaultFont, 3);
    cache.get("a", 20, kWhite);
    cache.get("b", 20, kWhite);
    cache.get("c", 20, kWhite);
    cache.get("a", 20, kWhite); // now "b" is the oldest
    cache.get("d", 20, kWhite);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.rasterisations(), 4u);
    cache.get("a", 20, kWhite);
    cache.get("c", 20, kWhite);
    cache.get("d", 20, kWhite);
    EXPECT_EQ(cache.rasterisations(), 4u);
    cache.get("b", 20, kWhite);
    EXPECT_EQ(cache.rasterisations(), 5u);
    EXPECT_EQ(cache.size(), 3u);
}

TEST(RenderTextCache, MissingFontDrawsNothingAndSaysSoOnce) {
    LogCapture log;
    DrawList list;
    TextCache cache(list, 2, "/nonexistent/font.ttf");
    EXPECT_EQ(cache.get("hello", 20, kWhite), nullptr);
    EXPECT_EQ(cache.draw("hello", 20, kWhite, {0, 0}), glm::vec2(0, 0));
    EXPECT_EQ(log.count("cannot open font /nonexistent/font.ttf"), 1);
    EXPECT_EQ(cache.get("", 20, kWhite), nullptr);
}
