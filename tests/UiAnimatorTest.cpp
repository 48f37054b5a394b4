/*
 * Checks how an Animator moves, scales, turns and fades its object along keyed curves. The playing
 * tests load a scene from JSON, step it by whole frames and read back the transform or the colour.
 * Their numbers rest on 60 frames to a second of game time, so 30 frames reach the key at 0.5.
 * Time adds up over the calls to frame, so an expectation depends on the steps before it.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"

using namespace engine;
using uitest::UiScene;

namespace {

// pulse has no loop flag and is expected to loop; slide switches looping off. The y curve of slide
// is flat at 10, so its pose shows at time 0, when x is still 0.
const char* kBadge = R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
  {"name": "Badge", "components": [{"type": "UiRect"}, {"type": "Image", "color": "#ffcc00"},
    {"type": "Animator", "states": [
      {"name": "pulse", "scale": {"keys": [[0, 1], [0.5, 1.2], [1, 1]]}, "alpha": {"keys": [[0, 1], [0.5, 0.5], [1, 1]]}},
      {"name": "slide", "loop": false, "x": {"keys": [[0, 0], [2, 300]]}, "y": {"keys": [[0, 10], [2, 10]]},
       "rotation": {"keys": [[0, 0], [2, 90]]}}]}]}]})";

float scaleOf(UiScene& ui) { return ui.at("Badge").transform().localScale().x; }

TEST(UiAnimator, PlaysTheFirstStateInALoopInGameTime) {
    UiScene ui(kBadge);
    auto& anim = ui.get<Animator>("Badge");
    ui.frame(30);
    EXPECT_EQ(anim.currentState, "pulse");
    EXPECT_NEAR(scaleOf(ui), 1.2f, 1e-3f);
    EXPECT_NEAR(ui.get<Image>("Badge").color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(ui.get<Image>("Badge").color.r, 1.0f, 1e-6f) << "alpha alone changes";
    ui.frame(60);
    EXPECT_NEAR(scaleOf(ui), 1.2f, 1e-3f) << "a second round";

    // stateTime counts within the round: after 90 frames, 1.5 s, it reads 0.5. With a timeScale of
    // 0 the ten frames run but add nothing.
    ui.rt.time().timeScale = 0;
    ui.frame(10);
    EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-3f);
}

TEST(UiAnimator, SwitchedOffItFreezesAndGoesOnWhereItStopped) {
    UiScene ui(kBadge);
    auto& anim = ui.get<Animator>("Badge");
    ui.frame(15);
    float frozen = scaleOf(ui);
    anim.setEnabled(false);
    ui.frame(20);
    EXPECT_FLOAT_EQ(scaleOf(ui), frozen);
    anim.setEnabled(true);
    // 15 frames before the pause and 15 after it make 0.5 s, the peak. Had the 20 frames between
    // them counted, the curve would be past it.
    ui.frame(15);
    EXPECT_NEAR(scaleOf(ui), 1.2f, 1e-3f);
}

TEST(UiAnimator, PlayRestartsAStateAndAOneShotHoldsItsEnd) {
    UiScene ui(kBadge);
    auto& anim = ui.get<Animator>("Badge");
    ui.frame(10);
    float pulsed = scaleOf(ui);
    ui.at("Badge").sendMessage("Play", std::string("slide"));
    EXPECT_EQ(anim.currentState, "slide");
    EXPECT_NEAR(ui.at("Badge").transform().localPosition().y, 10, 1e-4f) << "the pose applies at once";
    ui.frame(60);
    Transform& t = ui.at("Badge").transform();
    EXPECT_NEAR(t.localPosition().x, 150, 0.5f);
    // 180 frames are 3 s, past the last key at 2. A looping state would be back at 1 s, with x at
    // 150.
    ui.frame(120);
    EXPECT_NEAR(t.localPosition().x, 300, 1e-3f);
    EXPECT_NEAR(t.localRotationZ(), 90, 1e-3f);
    EXPECT_FLOAT_EQ(scaleOf(ui), pulsed) << "properties without a curve stay where they were";

    LogCapture log;
    anim.play("fly");
    EXPECT_TRUE(log.contains("UI/Badge: Animator has no state \"fly\""));
    EXPECT_EQ(anim.currentState, "slide");
}

TEST(UiAnimator, StateErrorsNameTheField) {
    try {
        UiScene ui(
            R"({"name": "A", "components": [{"type": "Animator", "states": [{"name": "s", "alpah": {"keys": []}}]}]})");
        FAIL();
    } catch (const LoadError& e) {
        // The first 36 characters end exactly with the unknown key, so the wording after it is
        // free to change.
        EXPECT_EQ(std::string(e.what()).substr(0, 36), "ui.json: A: Animator.states[0].alpah");
    }
}

} // namespace

namespace {

TEST(UiAnimator, FadesAWorldSpriteToo) {
    UiScene ui(R"({"name": "Coin", "components": [{"type": "SpriteRenderer"},
      {"type": "Animator", "states": [{"name": "fade", "loop": false, "alpha": {"keys": [[0, 1], [0.5, 0]]}}]}]})");
    // 40 frames go past the last key at 0.5 s; a looping state would show the sprite again.
    ui.frame(40);
    EXPECT_NEAR(ui.root().get<SpriteRenderer>()->color.a, 0, 1e-4f);
}

} // namespace
