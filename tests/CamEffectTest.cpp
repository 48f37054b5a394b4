/*
 * Plays the camera's black fade and its vignette close one frame at a time against a small scene
 * and checks the values that the frames leave behind. The fixture loads the scene and keeps
 * pointers to the transition, the black image and the vignette, so a test starts a routine on the
 * first and reads its effect on the others. Between them the tests cover the exact step values,
 * the moment of the respawn and of the scene load, and starts at time scale zero.
 */
#include <vector>

#include "GameTestSupport.h"
#include "engine/render/CameraEffects.h"
#include "engine/ui/Image.h"
#include "game/ui/CamEffect.h"

using gametest::GameTest;

namespace {

// A camera with the transition and its black image, the menu's respawn with a tractor template, and an
// "Old" tractor for the fade to replace.
const char* kScene = R"({"name": "Root", "children": [
  {"name": "Cam", "components": [{"type": "Vignette"}, {"type": "SlowMoCue"},
    {"type": "CamEffect", "_black": {"ref": "Fade/Black", "component": "Image"}}]},
  {"name": "Fade", "components": [{"type": "Canvas"}], "children": [
    {"name": "Black", "components": [{"type": "UiRect"}, {"type": "Image", "color": "#00000000"}]}]},
  {"name": "Start", "position": [5, 20]},
  {"name": "Old", "children": [{"name": "Part"}]},
  {"name": "Respawn", "components": [{"type": "RespawnMenu", "_point": {"ref": "Start", "component": "Transform"},
    "_tractor": {"template": "vehicles/tractor"}}]}
]})";

class Transition : public GameTest {
  protected:
    void SetUp() override {
        load(kScene);
        frames(1);
        fx = &component<game::CamEffect>("Cam");
        black = &component<engine::Image>("Black");
        vignette = &component<engine::Vignette>("Cam");
    }
    // The step values until the routine has stood still for a few frames.
    std::vector<float> stepsUntilDone(std::vector<float>* opacity = nullptr) {
        std::vector<float> steps{fx->i};
        if (opacity) opacity->push_back(black->color.a);
        // A changed value of i is stored together with the opacity of the same frame. Five frames
        // in a row without a change count as the end, and the cap of 200 frames stops the wait if
        // the routine keeps moving.
        for (int still = 0, n = 0; still < 5 && n < 200; ++n) {
            frames(1);
            if (fx->i == steps.back()) {
                ++still;
                continue;
            }
            still = 0;
            steps.push_back(fx->i);
            if (opacity) opacity->push_back(black->color.a);
        }
        return steps;
    }
    game::CamEffect* fx = nullptr;
    engine::Image* black = nullptr;
    engine::Vignette* vignette = nullptr;
};

TEST_F(Transition, BlackFadeStepsThroughBlackAndRespawnsOnceAtTheBlackMoment) {
    engine::LogCapture log;
    fx->PlayScreenBlack(find("Part"));
    std::vector<float> opacity;
    int respawnStep = -1;
    std::vector<float> steps{fx->i};
    opacity.push_back(black->color.a);
    for (int n = 0; n < 60; ++n) {
        frames(1);
        if (fx->i != steps.back()) {
            steps.push_back(fx->i);
            opacity.push_back(black->color.a);
        }
        // The size is read after this frame's push, so 12 means the tractor was first found in the
        // frame that shows index 11.
        if (respawnStep < 0 && rt.scene().findObject("tractor")) respawnStep = int(steps.size());
    }
    // From -1.1 to 1.0 in steps of 0.1 makes 22 values. Index 11 is -1.1 + 1.1 = 0, where 1 - |i|
    // is fully black; the last value, 1, is clear again.
    ASSERT_EQ(steps.size(), 22u);
    EXPECT_NEAR(steps.front(), -1.1f, 1e-5);
    EXPECT_NEAR(steps.back(), 1.0f, 1e-5);
    EXPECT_EQ(opacity.front(), 0) << "1 - |-1.1| shows as transparent";
    EXPECT_NEAR(opacity[11], 1, 1e-5);
    EXPECT_NEAR(opacity.back(), 0, 1e-5);
    // The respawn runs before the 12th step's colour is set, in the frame that shows it.
    EXPECT_EQ(respawnStep, 12);
    EXPECT_TRUE(fx->_activ);
    EXPECT_EQ(log.count("tractor respawned"), 1);
    EXPECT_THROW(find("Old"), std::runtime_error) << "the whole old tree goes";
    EXPECT_EQ(black->color.a, 0);
}

TEST_F(Transition, VignetteClosesInNineStepsThenLoadsEvenFromAStandstill) {
    rt.time().timeScale = 0;
    fx->PlayLevel(1);
    std::vector<float> seen{vignette->intensity};
    // The intensity is recorded only while the old scene is current, which leaves the loading
    // frame out of the list. The cap of 30 ends the loop if the load does not come.
    while (rt.sceneIndex() != 1 && seen.size() < 30) {
        EXPECT_EQ(rt.time().timeScale, 1) << "each step runs the game before it waits";
        frames(1);
        if (rt.sceneIndex() != 1) seen.push_back(vignette->intensity);
    }
    ASSERT_EQ(rt.sceneIndex(), 1);
    // Nine steps, then the frame that closes it fully and loads (RestartLevel shows the full close).
    ASSERT_EQ(seen.size(), 9u);
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(seen[k], 0.15f + 0.1f * k, 1e-5) << k;
}

TEST_F(Transition, RestartLevelClosesAndStaysClosedOverTheSlowMotionCue) {
    fx->RestartLevel();
    frames(60);
    // SlowMoCue sits on the same object as the vignette, so the close has to hold against it for
    // all 60 frames.
    EXPECT_EQ(vignette->intensity, 1);
    EXPECT_TRUE(vignette->enabled());
    EXPECT_NE(rt.sceneIndex(), 1);
    EXPECT_TRUE(fx->holdsVignette());
}

TEST_F(Transition, BlackFadeStartedAtTimeScaleZeroFinishesOnTheRealClock) {
    rt.time().timeScale = 0;
    fx->PlayScreenBlack(find("Part"));
    std::vector<float> steps = stepsUntilDone();
    EXPECT_EQ(steps.size(), 22u);
    EXPECT_TRUE(fx->_activ);
    EXPECT_EQ(black->color.a, 0) << "never left black";
}

} // namespace
