/*
 * Checks what the UI hands to a painter, without drawing any pixels. UiSystem walks the canvases
 * and passes shapes and text lines to a RecordingPainter, which keeps them in drawing order. The
 * tests then compare colours, outline areas and text positions. Positions are in pixels of a 960 x
 * 540 screen, half the canvas units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using uitest::area;
using uitest::RecordingPainter;
using uitest::UiScene;

namespace {

// Each call starts with an empty painter, so shapes from earlier calls do not pile up. A loop over
// paint(ui).shapes keeps the temporary painter alive only because shapes is a data member; with a
// getter that returns a reference, this would not be assured.
RecordingPainter paint(UiScene& ui) {
    RecordingPainter p;
    ui.rt.scene().system<UiSystem>().paint(p);
    return p;
}

TEST(UiPaint, CanvasesDrawBySortingOrderThenDepthFirst) {
    UiScene ui(R"({"name": "Root", "children": [
      {"name": "Over", "components": [{"type": "Canvas", "sortingOrder": 1}, {"type": "Image", "color": "#000004"}]},
      {"name": "Under", "components": [{"type": "Canvas"}], "children": [
        {"name": "A", "components": [{"type": "Image", "color": "#000001"}], "children": [
          {"name": "A1", "components": [{"type": "Image", "color": "#000002"}]}]},
        {"name": "Off", "active": false, "components": [{"type": "Image", "color": "#0000ff"}]},
        {"name": "B", "components": [{"type": "Image", "color": "#000003"}]}]}]})");
    std::vector<int> order;
    // The blue channel serves as a serial number: #000003 comes back as 3. Over stands first in
    // the JSON but must come last, A1 follows its parent before B, and the inactive object would
    // show up as 255.
    for (auto& s : paint(ui).shapes) order.push_back(int(std::lround(s.color.b * 255)));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(UiPaint, FillAmountShowsTheRightShareOfTheShape) {
    struct Case {
        const char* shape;
        const char* method;
        float amount;
        float share;
    };
    // The share is one of area, which need not equal the share of the turn. An eighth of a turn in
    // a box does match: it cuts a triangle of 150 x 150 / 2 units from 300 x 300, exactly 0.125.
    // Other shapes and amounts may need a share that differs from the amount.
    const Case cases[] = {
        {"box", "horizontal", 0.25f, 0.25f}, {"box", "radial", 0.125f, 0.125f},
        {"circle", "radial", 0.75f, 0.75f},  {"circle", "horizontal", 0.5f, 0.5f},
        {"rounded", "radial", 0.6f, 0.6f},   {"circle", "radial", 0, 0},
        {"icon-star", "radial", 1, 1},
    };
    for (const Case& c : cases) {
        auto json = [&](float amount) {
            return std::string(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
              {"name": "Bar", "components": [{"type": "UiRect", "sizeDelta": [300, 300]},
                {"type": "Image", "shape": ")") +
                   c.shape + R"(", "fillMethod": ")" + c.method + R"(", "fillAmount": )" +
                   std::to_string(amount) + "}]}]}";
        };
        UiScene full(json(1)), part(json(c.amount));
        float whole = 0, shown = 0;
        // Dividing by the area of the same shape at full amount cancels the screen scale and the
        // way curves are split into straight edges. The areas are summed, so a shape may be
        // painted in several parts.
        for (auto& s : paint(full).shapes) whole += area(s.outline);
        for (auto& s : paint(part).shapes) shown += area(s.outline);
        EXPECT_NEAR(shown / whole, c.share, 0.01f) << c.shape << " " << c.method << " " << c.amount;
    }
}

TEST(UiPaint, ChangedImagesRedrawTheirShapeAtOnce) {
    // Outlines are kept between frames; every part of what they depend on must renew them.
    UiScene ui(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "UiRect", "sizeDelta": [300, 300]}, {"type": "Image"}]}]})");
    auto painted = [&] {
        float sum = 0;
        for (auto& s : paint(ui).shapes) sum += area(s.outline);
        return sum;
    };
    const float whole = painted();
    ASSERT_GT(whole, 0);
    // Nothing has changed between these two paints, so a kept outline must give the same area as a
    // new one.
    EXPECT_FLOAT_EQ(painted(), whole);
    Image& image = ui.get<Image>("Bar");
    image.fillAmount = 0.5f;
    EXPECT_NEAR(painted() / whole, 0.5f, 0.01f) << "fill amount";
    // The changes build on each other, so their order matters. Twice the width at half the fill
    // gives the first area again, a ratio of 1.
    ui.get<UiRect>("Bar").sizeDelta = {600, 300};
    EXPECT_NEAR(painted() / whole, 1.0f, 0.01f) << "size";
    image.fillAmount = 1;
    image.shape = "circle";
    // The circle stretches to the 600 x 300 rect. An ellipse covers pi / 4 of its box, and the box
    // is now twice the first one, so the ratio is about 1.57.
    EXPECT_NEAR(painted() / whole, 2 * float(M_PI) / 4, 0.02f) << "shape";
    image.fillMethod = FillMethod::Radial;
    image.fillAmount = 0.25f;
    // A quarter of that ellipse is left, 2 * pi / 4 / 4 = pi / 8, about 0.39.
    EXPECT_NEAR(painted() / whole, float(M_PI) / 8, 0.02f) << "fill method";
}

TEST(UiPaint, RadialFillStartsAtTheTopAndTurnsClockwise) {
    UiScene ui(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Timer", "components": [{"type": "UiRect", "sizeDelta": [400, 400]},
        {"type": "Image", "shape": "circle", "fillMethod": "radial", "fillAmount": 0.25}]}]})");
    // The quarter between twelve and three o'clock: right of and above the centre on screen.
    for (auto& s : paint(ui).shapes)
        for (Vec2 v : s.outline) {
            // The centre is at (480, 270) and y grows downwards, so above means a smaller y. The
            // margin is for corners that lie right on the two axes.
            EXPECT_GE(v.x, 480 - 1e-3f);
            EXPECT_LE(v.y, 270 + 1e-3f);
        }
}

TEST(UiPaint, TextWrapsAndAlignsInsideItsRect) {
    UiScene ui(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Note", "components": [{"type": "UiRect", "sizeDelta": [400, 400]},
        {"type": "Text", "text": "tap to go on", "fontSize": 80, "alignment": "right", "verticalAlignment": "top"}]},
      {"name": "Title", "components": [{"type": "UiRect", "sizeDelta": [400, 400]},
        {"type": "Text", "text": "ragride", "fontSize": 40}]}]})");
    // 200 x 200 screen pixels from (380, 170). The note has 40 px type, 20 px per character, so ten
    // characters to a line; the title 20 px type.
    auto lines = paint(ui).lines;
    // Stops here if the wrapping gives another count, since the lines below are read by index.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "tap to go");
    EXPECT_EQ(lines[1].text, "on");
    EXPECT_EQ(lines[0].pixelSize, 40);
    // The right edge is at 380 + 200 = 580 and nine characters take 180 pixels. The space at the
    // break is dropped, or the line would be 200 wide. The second line starts one type size lower,
    // at 210.
    EXPECT_EQ(lines[0].topLeft, Vec2(580 - 180, 170));
    EXPECT_EQ(lines[1].topLeft, Vec2(580 - 40, 210));
    // Seven characters of 10 pixels make 70, so the title starts 35 left of the centre and half
    // its height of 20 above it.
    EXPECT_EQ(lines[2].topLeft, Vec2(480 - 35, 260)) << "centred both ways";
}

TEST(UiPaint, ButtonStateTintsItsGraphic) {
    UiScene ui(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Go", "components": [{"type": "UiRect"}, {"type": "Image", "color": "#80ff40"},
        {"type": "Button", "pressedColor": "#808080"}]}]})");
    ui.down(ui.centreOf("Go"));
    // Copies the colour, because the painter is gone at the end of the statement.
    Color pressed = paint(ui).shapes.at(0).color;
    EXPECT_NEAR(pressed.g, 128 / 255.0f, 1e-3f);
    // The state colour multiplies the image colour channel by channel. Green is 1 * 128 / 255, and
    // red is 128 / 255 twice, about 0.25.
    EXPECT_NEAR(pressed.r, (128 / 255.0f) * (128 / 255.0f), 1e-3f);
    // The pointer is still down, so the disabled look has to win over the pressed one.
    ui.get<Button>("Go").setInteractable(false);
    EXPECT_NEAR(paint(ui).shapes.at(0).color.a, 0.5f, 1e-3f);
}

} // namespace
