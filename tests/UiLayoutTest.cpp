/*
 * Checks where a UiRect ends up on the screen and which object a pointer there reaches. Canvas
 * units have y pointing up from the bottom left, while screen pixels have y pointing down from the
 * top left. The expected numbers rest on a canvas of 1920 x 1080 units, so a 960 x 540 screen
 * shows one unit as half a pixel. The tests ask for rects and targets without stepping a frame, so
 * a change must count at the very next question.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using uitest::UiScene;

namespace {

// Two rects hang on a corner by anchor and pivot, and Inset stretches between opposite corners,
// where a negative sizeDelta means smaller than the parent. Dot is placed within TopRight and not
// within the canvas.
const char* kCorners = R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
  {"name": "TopRight", "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                       "anchoredPosition": [-40, -20], "sizeDelta": [200, 100]}],
   "children": [{"name": "Dot", "components": [{"type": "UiRect", "sizeDelta": [50, 50]}]}]},
  {"name": "BottomLeft", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                         "anchoredPosition": [40, 20], "sizeDelta": [200, 100]}]},
  {"name": "Inset", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                    "sizeDelta": [-100, -100]}]}]})";

TEST(UiLayout, AnchoredRectsFollowTheirAnchorsOnEveryScreen) {
    struct Case {
        Vec2 screen;
        const char* path;
        glm::vec4 rect; // x, y, width, height in screen pixels
    };
    // TopRight on 960 x 540: the scale is 0.5, so its right edge is 20 pixels in from 960, at 940,
    // and its width is 100, which puts x at 840. On 1280 x 540 and 960 x 720 the scale stays 0.5,
    // the smaller of the two ratios, and only the edges move. Dot is centred in its parent at
    // (890, 35) and 25 pixels wide, hence 877.5 and 22.5.
    const Case cases[] = {
        {{960, 540}, "TopRight", {840, 10, 100, 50}},
        {{1920, 1080}, "TopRight", {1680, 20, 200, 100}},
        {{1280, 540}, "TopRight", {1160, 10, 100, 50}}, // wider than 16:9: the corner follows the edge
        {{960, 720}, "TopRight", {840, 10, 100, 50}},   // taller
        {{960, 540}, "TopRight/Dot", {877.5f, 22.5f, 25, 25}},
        {{960, 540}, "BottomLeft", {20, 480, 100, 50}},
        {{1920, 1080}, "BottomLeft", {40, 960, 200, 100}},
        {{960, 720}, "BottomLeft", {20, 660, 100, 50}},
        {{960, 540}, "Inset", {25, 25, 910, 490}},
        {{1280, 540}, "Inset", {25, 25, 1230, 490}},
    };
    for (const Case& c : cases) {
        UiScene ui(kCorners);
        // The size has to be set before the rect is read, since both the scale and the anchors
        // depend on it.
        ui.rt.scene().system<UiSystem>().setScreenSize(c.screen);
        glm::vec4 r = ui.get<UiRect>(c.path).screenRect();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(r[i], c.rect[i], 1e-3f)
                << c.path << " on " << c.screen.x << "x" << c.screen.y << " [" << i << "]";
    }
}

TEST(UiLayout, TransformOffsetsTurnsAndScalesTheRectAboutItsPivot) {
    UiScene ui(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "position": [100, 0], "rotation": 90, "scale": [2, 1, 1],
       "components": [{"type": "UiRect", "sizeDelta": [200, 50]}, {"type": "Image"}, {"type": "Button"}]}]})");
    // Pivot at canvas (1060, 540); 400 x 50 after scaling, standing upright after the turn.
    auto& system = ui.rt.scene().system<UiSystem>();
    Vec2 pivot(530, 270); // screen pixels, half the canvas units
    struct Probe {
        Vec2 offset;
        bool hit;
    };
    // On screen the bar is 25 wide and 200 high, so it reaches 100 pixels up and down from the
    // pivot and 12.5 to each side. A probe at 95 hits only if both the turn and the scale count;
    // 105 and 20 lie just outside.
    for (Probe p : {Probe{{0, 0}, true}, Probe{{0, -95}, true}, Probe{{0, 95}, true}, Probe{{0, 105}, false},
                    Probe{{20, 0}, false}, Probe{{-10, 0}, true}})
        EXPECT_EQ(system.handlerObjectAt(pivot + p.offset) != nullptr, p.hit)
            << p.offset.x << "," << p.offset.y;
    // screenRect gives the box around the turned bar, so width and height have changed places.
    glm::vec4 r = ui.get<UiRect>("Bar").screenRect();
    EXPECT_NEAR(r.z, 25, 1e-3f);
    EXPECT_NEAR(r.w, 200, 1e-3f);
}

TEST(UiLayout, PointerGoesToTheTopmostTargetBySortingOrderThenHierarchy) {
    // "Back" is first in the file but sorts above "Front"; inside Front, Later is drawn over Earlier.
    UiScene ui(R"({"name": "Root", "children": [
      {"name": "Back", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
        {"name": "Top", "components": [{"type": "UiRect", "anchoredPosition": [0, 300]}, {"type": "Image"},
                                       {"type": "Button"}]}]},
      {"name": "Front", "components": [{"type": "Canvas"}], "children": [
        {"name": "Earlier", "components": [{"type": "UiRect", "sizeDelta": [1920, 1080]}, {"type": "Image"},
                                           {"type": "Button"}]},
        {"name": "Later", "components": [{"type": "UiRect", "anchoredPosition": [300, 0]}, {"type": "Image"},
                                         {"type": "Button"}],
         "children": [{"name": "Icon", "components": [{"type": "Image"}]}]},
        {"name": "Glass", "components": [{"type": "UiRect", "anchoredPosition": [-300, 0]},
                                         {"type": "Image", "raycastTarget": false}]},
        {"name": "Wall", "components": [{"type": "UiRect", "anchoredPosition": [0, -300]}, {"type": "Image"}]}]}]})");
    auto& system = ui.rt.scene().system<UiSystem>();
    // Takes canvas units and turns them into pixels for a 960 x 540 screen: (960, 840) becomes
    // (480, 120). The flip of y uses the screen height, so another screen size needs other numbers
    // here.
    auto nameAt = [&](Vec2 canvas) {
        Object* o = system.handlerObjectAt({canvas.x / 2, 540 - canvas.y / 2});
        return o ? o->name() : std::string("nothing");
    };
    EXPECT_EQ(nameAt({960, 840}), "Top");
    EXPECT_EQ(nameAt({1260, 540}), "Later") << "its icon child passes the press up";
    EXPECT_EQ(nameAt({660, 540}), "Earlier") << "an image that is no raycast target lets the press through";
    // Wall has an Image but no Button, and no parent with one. Earlier fills the whole canvas
    // below it, yet the press may not fall through.
    EXPECT_EQ(nameAt({960, 240}), "nothing") << "a target without handlers blocks what lies beneath";
    EXPECT_EQ(nameAt({100, 100}), "Earlier");

    // Front has no sortingOrder and counts as 0, so -1 puts Back beneath it. Earlier covers the
    // full canvas and now takes the point where Top was.
    ui.at("Back").get<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(nameAt({960, 840}), "Earlier");
    // An inactive canvas takes no presses: Top is reachable again although it still sorts lower,
    // and the corner that only Earlier covered is empty.
    ui.at("Front").setActive(false);
    EXPECT_EQ(nameAt({960, 840}), "Top");
    EXPECT_EQ(nameAt({100, 100}), "nothing");
}

} // namespace
