/*
 * Presses on-screen pedals with simulated touches and checks which virtual buttons the input then
 * reports as held. Each test builds a fresh scene from the same layout, in which two pedals share
 * "Jump" and one has "Brake", so a shared button can be told from a separate one. Touches go into
 * the runtime's input, frames carry them to the controls, and the held state is read back from
 * that same input.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/ScreenButton.h"

using namespace engine;
using uitest::UiScene;

namespace {

// Gas in the bottom-right corner, Brake in the bottom-left, a second Gas pedal above the first.
const char* kControls = R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
  {"name": "Gas", "components": [
    {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [300, 300]},
    {"type": "Image", "shape": "icon-right"}, {"type": "ScreenButton", "button": "Jump"}]},
  {"name": "Gas2", "components": [
    {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [0, 400],
     "sizeDelta": [300, 300]},
    {"type": "Image"}, {"type": "ScreenButton", "button": "Jump"}]},
  {"name": "Brake", "components": [
    {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 300]},
    {"type": "Image", "shape": "icon-left"}, {"type": "ScreenButton", "button": "Brake"}]}]})";

TEST(UiScreenButton, HoldsItsVirtualButtonOnlyWhilePressed) {
    UiScene ui(kControls);
    Input& in = ui.rt.input();
    // down() already runs one frame, which brings the touch to the pedal; the extra frame below is
    // the one that shows the hold.
    ui.down(ui.centreOf("Gas"));
    ui.frame(); // holds take effect when the next frame's input is read
    EXPECT_TRUE(in.held("Jump"));
    EXPECT_FALSE(in.held("Brake"));
    // The canvas shows at half scale, so Gas covers x from 810 to 960 and this point is well
    // outside it.
    ui.move({480, 100}); // sliding away keeps the press
    EXPECT_TRUE(in.held("Jump"));
    ui.up();
    ui.frame();
    EXPECT_FALSE(in.held("Jump"));

    ui.down({480, 270}); // nothing there
    ui.frame();
    EXPECT_FALSE(in.held("Jump"));
    EXPECT_FALSE(in.held("Brake"));
}

TEST(UiScreenButton, SeveralPressesReleaseOnlyWhenTheLastLetsGo) {
    UiScene ui(kControls);
    Input& in = ui.rt.input();
    // The touches go straight to the input because down() would run a frame after each; this way
    // three fingers land in the same frame.
    in.touchDown(1, ui.centreOf("Gas"));
    in.touchDown(2, ui.centreOf("Gas2"));
    in.touchDown(3, ui.centreOf("Brake"));
    ui.frame(2);
    EXPECT_TRUE(in.held("Jump"));
    EXPECT_TRUE(in.held("Brake"));

    ui.up(1);
    ui.frame();
    EXPECT_TRUE(in.held("Jump")) << "the other pedal still holds it";
    ui.up(3);
    ui.frame();
    EXPECT_FALSE(in.held("Brake"));

    // The key goes down before the last finger lifts, so "Jump" passes from one source to the
    // other without a gap.
    in.setKey("Right", true); // the keyboard holds the same button on its own
    ui.up(2);
    ui.frame();
    EXPECT_TRUE(in.held("Jump"));
    in.setKey("Right", false);
    ui.frame();
    EXPECT_FALSE(in.held("Jump"));
}

TEST(UiScreenButton, SwitchingOffOrRemovingTheControlReleases) {
    for (bool removeIt : {false, true}) {
        UiScene ui(kControls);
        Input& in = ui.rt.input();
        ui.down(ui.centreOf("Brake"));
        ui.frame();
        // Stop here if the hold never began, since the later check for a released button would
        // then pass for nothing.
        ASSERT_TRUE(in.held("Brake"));
        if (removeIt)
            ui.rt.scene().remove(ui.at("Brake"));
        else
            ui.at("Brake").setActive(false);
        // The finger is still down during these frames, so the release can only come from the
        // control going away.
        ui.frame(2);
        EXPECT_FALSE(in.held("Brake")) << (removeIt ? "removed" : "inactive");
        ui.up();
    }
}

} // namespace
