/*
 * Checks the UI in finished pixels, from the scene through the render service to its canvas. A
 * test steps the scene, draws it through Frame and adds up one colour channel inside a screen
 * rect. Pure red, green and blue content keeps button, text and picture apart in those sums. The
 * bounds leave room for soft edges, so they speak of covered area and not of exact pixels.
 */
#include <gtest/gtest.h>

#include "RenderPixels.h"
#include "UiTestSupport.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

using namespace engine;
using namespace render_test;
using uitest::UiScene;

namespace {

// A red button over three rows of text, one per language, on a black 960 x 540 frame.
const char* kScreen = R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
  {"name": "Play", "components": [{"type": "UiRect", "anchoredPosition": [0, 300], "sizeDelta": [400, 120]},
                                  {"type": "Image", "color": "#ff0000"}, {"type": "Button"}]},
  {"name": "En", "components": [{"type": "UiRect", "sizeDelta": [1200, 100]},
                                {"type": "Text", "text": "Play again", "fontSize": 60, "color": "#00ff00"}]},
  {"name": "Ru", "components": [{"type": "UiRect", "anchoredPosition": [0, -150], "sizeDelta": [1200, 100]},
                                {"type": "Text", "text": "Играть снова", "fontSize": 60, "color": "#00ff00"}]},
  {"name": "Zh", "components": [{"type": "UiRect", "anchoredPosition": [0, -300], "sizeDelta": [1200, 100]},
                                {"type": "Text", "text": "再玩一次", "fontSize": 60, "color": "#00ff00"}]}]})";

// Draws frames through the render module's overlay pass, as the window shows them.
struct Frame {
    // Holds only references, so the UiScene has to outlive the Frame.
    explicit Frame(UiScene& ui) : ui(ui), render(RenderService::of(ui.rt)) {}
    UiScene& ui;
    RenderService& render;
    void draw() { render.drawScene(ui.rt.scene()); }
    // Covered area of one channel inside a screen rect (x, y, w, h).
    double ink(glm::vec4 r, int shift) const {
        // A fully lit pixel adds 1 and a half lit one 0.5, so the sum is an area in pixels. The
        // shift picks the channel: 16 for red, 8 for green, 0 for blue.
        double sum = 0;
        // The end row and column are left out, so two rects that share an edge do not count the
        // same pixels twice.
        for (int y = int(r.y); y < int(r.y + r.w); ++y)
            for (int x = int(r.x); x < int(r.x + r.z); ++x)
                sum += ((render.canvas().pixel(x, y) >> shift) & 0xff) / 255.0;
        return sum;
    }
};

TEST(UiPixels, ButtonAndTextsInThreeLanguagesLandInTheirRects) {
    UiScene ui(kScreen);
    ui.frame();
    Frame f(ui);
    f.draw();
    glm::vec4 play = ui.get<UiRect>("Play").screenRect();
    EXPECT_NEAR(f.ink(play, 16), 200.0 * 60, 200.0) << "the button is filled red";

    // Only the texts have green in them. The three rows are 150 units apart and 100 high, so they
    // do not overlap, and their sum can equal the whole frame only if no glyph leaves its rect.
    double total = f.ink({0, 0, 960, 540}, 8);
    double rows = 0;
    for (const char* row : {"En", "Ru", "Zh"}) {
        double lit = f.ink(ui.get<UiRect>(row).screenRect(), 8);
        EXPECT_GT(lit, 150) << row << " has glyphs";
        rows += lit;
    }
    EXPECT_NEAR(rows, total, 1.0) << "no text outside its rect";

    ui.down(ui.centreOf("Play"));
    f.draw();
    double pressed = f.ink({0, 0, 960, 540}, 16);
    // An upper bound of about 7950, against 12000 for the button at rest: 0.94 of the length on
    // each side and a quarter less red.
    EXPECT_LT(pressed, 200.0 * 60 * 0.94 * 0.94 * 0.75) << "pressed: smaller and darker";
}

} // namespace

namespace {

// A decoded picture replaces the image's shape: red top half, blue bottom half, shown upright.
TEST(UiPixels, APictureFillsItsImageRectUpright) {
    UiScene ui(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Icon", "components": [{"type": "UiRect", "sizeDelta": [400, 400]}, {"type": "Image"}]}]})");
    auto picture = std::make_shared<Picture>();
    picture->width = 16;
    picture->height = 16;
    // The rows run from the top down, four bytes to a pixel, so the first eight rows are red and
    // the last eight blue.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture->rgba.insert(picture->rgba.end(), {uint8_t(y < 8 ? 255 : 0), 0, uint8_t(y < 8 ? 0 : 255), 255});
    // The far corner of the part to show, in picture pixels; here it takes in the whole picture.
    picture->rectMax = {16, 16};
    ui.get<Image>("Icon").picture = picture;
    ui.frame();
    Frame f(ui);
    f.draw();
    glm::vec4 r = ui.get<UiRect>("Icon").screenRect();
    glm::vec4 top{r.x, r.y, r.z, r.w / 2}, bottom{r.x, r.y + r.w / 2, r.z, r.w / 2};
    double half = double(r.z) * r.w / 2;
    // A half is 200 x 100 pixels, so the bounds are 12000 and 8000. They leave room for blending
    // where the colours meet, while a picture shown upside down would fail all four.
    EXPECT_GT(f.ink(top, 16), 0.6 * half);
    EXPECT_LT(f.ink(top, 0), 0.4 * half);
    EXPECT_GT(f.ink(bottom, 0), 0.6 * half);
    EXPECT_LT(f.ink(bottom, 16), 0.4 * half);
}

} // namespace
