/*
 * Tests the menu's tractor in two halves: when it counts as being at rest and asks for the
 * transition, and how a respawn replaces it. The first fixture builds a tiny scene and writes the
 * ground flags itself, stepping a quarter of a second at a time. The second loads the shipped menu
 * and lets the ride run, counting respawns by their log line.
 */
#include <algorithm>

#include "GameTestSupport.h"
#include "engine/ui/Image.h"
#include "game/hazards/RespawnMenu.h"
#include "game/hazards/TracktorMenu.h"
#include "game/scenery/Camera2DFollow.h"
#include "game/ui/CamEffect.h"
#include "game/vehicles/ChassisConnect.h"

using gametest::GameTest;

namespace {

// A tractor without colliders, so its ground flags are the test's to set, and a transition to ask.
const char* kRestScene = R"({"name": "Root", "children": [
  {"name": "Cam", "components": [{"type": "CamEffect", "_black": {"ref": "Black", "component": "Image"}}]},
  {"name": "Black", "components": [{"type": "Image", "color": "#00000000"}]},
  {"name": "Trac", "children": [
    {"name": "Body", "components": [{"type": "TracktorMenu"}]},
    {"name": "W1", "components": [{"type": "ChassisConnect"}]},
    {"name": "W2", "components": [{"type": "ChassisConnect"}]}]}
]})";

class TractorRest : public GameTest {
  protected:
    void SetUp() override {
        load(kRestScene);
        frames(1);
        tractor = &component<game::TracktorMenu>("Body");
        w1 = &component<game::ChassisConnect>("W1");
        w2 = &component<game::ChassisConnect>("W2");
    }
    // The flags are written once and hold for all n frames. A step of 0.25 adds up exactly in
    // floating point, so the timer can be compared at its limit.
    void rest(bool body, bool wheel1, bool wheel2, int n) {
        tractor->_onGround = body;
        w1->_onGround = wheel1;
        w2->_onGround = wheel2;
        frames(n, 0.25f);
    }
    bool fadeStarted() { return component<game::CamEffect>("Cam").i != 0; }
    game::TracktorMenu* tractor = nullptr;
    game::ChassisConnect* w1 = nullptr;
    game::ChassisConnect* w2 = nullptr;
};

// Four steps make exactly 1.0, which does not pass the limit; the fifth makes 1.25 and does.
TEST_F(TractorRest, AsksOnceAfterMoreThanASecondOnItsBodyWithBothSensorsClear) {
    ASSERT_EQ(tractor->_chassis.size(), 2u);
    rest(true, false, false, 4);
    EXPECT_TRUE(tractor->isFly);
    EXPECT_FLOAT_EQ(tractor->tmpTimer, 1.0f);
    EXPECT_FALSE(tractor->resp) << "exactly one second is not yet more than one";
    EXPECT_FALSE(fadeStarted());
    rest(true, false, false, 1);
    EXPECT_TRUE(tractor->resp);
    EXPECT_TRUE(fadeStarted());
}

// Each case builds up 0.75 seconds of rest, then breaks it for one frame. Four more resting steps
// reach only 1.0, so no request comes; had the 0.75 been kept, the timer would stand at 1.75 and
// resp would be set.
TEST_F(TractorRest, AnySensorOnTheGroundOrTheBodyInTheAirIsNotRest) {
    struct Case {
        bool body, wheel1, wheel2;
    };
    for (Case c : {Case{true, true, false}, Case{true, false, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.body << c.wheel1 << c.wheel2);
        // Also clears the rest time left over from the case before.
        rest(false, true, true, 1); // driving
        rest(true, false, false, 3);
        rest(c.body, c.wheel1, c.wheel2, 1);
        EXPECT_FALSE(tractor->isFly);
        EXPECT_EQ(tractor->tmpTimer, 0);
        rest(true, false, false, 4); // counts afresh: one second, still no request
        EXPECT_FALSE(tractor->resp);
    }
}

// The shipped menu with its ride.
class MenuRide : public GameTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(rt.loadSceneNow(1));
        frames(1);
        respawn = rt.scene().find<game::RespawnMenu>();
        follow = rt.scene().find<game::Camera2DFollow>();
        ASSERT_TRUE(respawn && follow);
    }
    // Frames until the log shows `n` respawns in all, or the limit.
    int runUntilRespawns(const engine::LogCapture& log, int n, int limit) {
        int f = 0;
        while (log.count("tractor respawned") < n && f < limit) frames(1), ++f;
        // Reaching the limit is not a failure here, so callers check the log's count themselves.
        return f;
    }
    // Looked up on each call, because a respawn puts a new tractor in the scene and a kept pointer
    // would refer to the old one.
    game::TracktorMenu* tractor() { return rt.scene().find<game::TracktorMenu>(); }
    game::RespawnMenu* respawn = nullptr;
    game::Camera2DFollow* follow = nullptr;
};

TEST_F(MenuRide, TheTriggerRespawnsAFreshTractorThatTheCameraFollows) {
    engine::LogCapture log;
    // Kept only to compare addresses after the respawn; the old objects are not to be used through
    // these pointers.
    engine::Object* oldBody = &tractor()->object();
    engine::Object* oldFigure = respawn->zomb.get();
    // The ride reaches the trigger at the end of the road in about twenty seconds.
    runUntilRespawns(log, 1, 60 * 40);
    ASSERT_EQ(log.count("tractor respawned"), 1);
    frames(1);
    game::TracktorMenu* fresh = tractor();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(&fresh->object(), oldBody);
    EXPECT_FALSE(fresh->resp);
    EXPECT_EQ(follow->target.get(), &fresh->object().transform());
    ASSERT_TRUE(respawn->zomb);
    EXPECT_NE(respawn->zomb.get(), oldFigure);
    // Accepts x between -25 and -19, as the new tractor may have moved a little by now.
    EXPECT_LT(std::abs(fresh->object().transform().position().x - (-22)), 3.0f) << "back at the start";
}

// The wheel asks first and the body three frames later. The second request must neither start
// another respawn nor leave a second tractor behind.
TEST_F(MenuRide, TwoRequestsDuringOneFadeRespawnOnce) {
    engine::LogCapture log;
    auto* fade = rt.scene().find<game::CamEffect>();
    engine::Object& body = tractor()->object();
    engine::Object& wheel = *body.parent()->findChild("BackWheel");
    fade->PlayScreenBlack(wheel);
    frames(3);
    fade->PlayScreenBlack(body);
    frames(60);
    EXPECT_EQ(log.count("tractor respawned"), 1);
    EXPECT_EQ(rt.scene().findAll<game::TracktorMenu>().size(), 1u);
}

TEST_F(MenuRide, RunsWithoutErrorsAndItsObjectCountStaysBoundedOverRespawns) {
    engine::LogCapture log;
    const size_t start = rt.scene().objects().size();
    size_t most = start;
    for (int n = 1; n <= 3; ++n) {
        // The log spans the whole test, so n is a running total and each pass waits for one more
        // respawn.
        runUntilRespawns(log, n, 60 * 40);
        frames(120); // the fade's end and the smoke's removal
        most = std::max(most, rt.scene().objects().size());
    }
    EXPECT_EQ(log.count("tractor respawned"), 3);
    EXPECT_LE(most, start + 20) << "smoke puffs come and go; tractors and figures do not pile up";
    EXPECT_FALSE(log.contains("error")) << log.text();
}

} // namespace
