/*
 * Drags a slider through simulated touches and checks its value, its notifications and the rects
 * that show it. Notices are followed along two paths: a listener added in code, and a binding in
 * the content that calls the Recorder component. Recorded calls live in a static list that each
 * new UiScene clears, so the expected list covers one test only.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

using namespace engine;
using uitest::Recorder;
using uitest::UiScene;

namespace {

// An 800-unit slider in the middle of the screen: 400 screen pixels from x = 280 to 680.
std::string volumeSlider(const std::string& extra) {
    // The extra text is spliced in after the slider's last field, so it has to be empty or begin
    // with a comma.
    return R"({"name": "Options", "components": [{"type": "Recorder"}], "children": [
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Volume", "components": [
          {"type": "UiRect", "sizeDelta": [800, 60]}, {"type": "Image"},
          {"type": "Slider", "fillRect": {"ref": "UI/Volume/Fill", "component": "UiRect"},
           "handleRect": {"ref": "UI/Volume/Handle", "component": "UiRect"},
           "onValueChanged": [{"target": {"ref": ""}, "method": "SetVolume"}])" +
           extra + R"(}],
         "children": [
          {"name": "Fill", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]}, {"type": "Image"}]},
          {"name": "Handle", "components": [{"type": "UiRect", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                                             "sizeDelta": [40, 80]}, {"type": "Image", "shape": "circle"}]}]}]}]})";
}

TEST(UiSlider, DraggingSetsTheValueAlongTheRectAndNotifies) {
    UiScene ui(volumeSlider(""));
    ui.frame();
    auto& slider = ui.get<Slider>("UI/Volume");
    std::vector<float> heard;
    slider.addListener([&](float v) { heard.push_back(v); });

    // The value is the share of the width left of the pointer: (380 - 280) / 400 = 0.25, and 300 /
    // 400 = 0.75 for the next move.
    ui.down({380, 270});
    EXPECT_FLOAT_EQ(slider.value, 0.25f);
    ui.move({580, 400}); // off the slider vertically: the drag still holds it
    EXPECT_FLOAT_EQ(slider.value, 0.75f);
    // 220 pixels past the right end, so the value stops at the maximum; the move to 950 stays
    // there and adds no fourth notice.
    ui.move({900, 270});
    EXPECT_FLOAT_EQ(slider.value, 1.0f);
    ui.move({950, 270}); // no change, no notice
    ui.up();
    ui.move({380, 270}); // released: moving no longer drags
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_EQ(Recorder::calls(),
              (std::vector<std::string>{"SetVolume(0.250000)", "SetVolume(0.750000)", "SetVolume(1.000000)"}))
        << "bindings without an arg get the value";

    ui.frame();
    EXPECT_FLOAT_EQ(ui.get<UiRect>("UI/Volume/Fill").anchorMax.x, 1.0f);
    // The handle is 40 units wide, 20 pixels on screen, and centred on the value's position, so
    // its left edge is 10 pixels before 680.
    EXPECT_FLOAT_EQ(ui.get<UiRect>("UI/Volume/Handle").screenRect().x, 680 - 10);
}

TEST(UiSlider, WholeNumbersAndRangeConstrainEveryWayOfSetting) {
    // The value comes before the range in the file and still lands inside it.
    UiScene ui(volumeSlider(R"(, "value": 14, "minValue": 2, "maxValue": 12, "wholeNumbers": true)"));
    ui.frame();
    auto& slider = ui.get<Slider>("UI/Volume");
    // The 14 from the content is cut to the maximum of 12.
    EXPECT_FLOAT_EQ(slider.value, 12);
    EXPECT_TRUE(Recorder::calls().empty()) << "content values do not notify";

    ui.down({280 + 400 * 0.33f, 270}); // 2 + 10 * 0.33 = 5.3
    ui.up();
    // The 5.3 under the pointer is rounded to a whole number.
    EXPECT_FLOAT_EQ(slider.value, 5);
    // This rounds to 5, which the slider already holds, so nobody is notified. The -3 below is
    // raised to the minimum of 2, silently.
    slider.setValue(5.2f);
    slider.setValueWithoutNotify(-3);
    EXPECT_FLOAT_EQ(slider.value, 2);
    EXPECT_EQ(Recorder::calls(), std::vector<std::string>{"SetVolume(5.000000)"});

    slider.removeAllListeners();
    slider.interactable = false;
    // On a slider that reacts, this point would give 2 + 10 * 0.8 = 10.
    ui.down({600, 270});
    EXPECT_FLOAT_EQ(slider.value, 2);
}

} // namespace
