/*
 * Plays a match in a live runtime while ReplayService records it, then replays it in that same
 * runtime. The service is driven by hand: afterFrame() follows each played frame and also starts a
 * requested replay, while tick() advances the replay by display time. World checks taken at the
 * end of the run and of its replay decide whether the two agree.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/core/IGameManager.h"
#include "game/playtest/SensibleDriver.h"
#include "game/replay/ReplayService.h"
#include "game/replay/WorldCheck.h"

namespace {

// A finished run, replayed in the same runtime from the result panel, ends in the very same world,
// whatever speeds, pauses and single steps it was watched at; the player's input stays out of it.
TEST(InGameReplay, ReplaysTheFinishedRunAtAnySpeedToTheSameWorld) {
    game::registerGameTypes();
    engine::RuntimeConfig config;
    config.sound = false;
    engine::Runtime rt(config);
    rt.prefs().setInt("curLevel", 1);
    rt.prefs().setInt("curPlayer", 1);
    game::ReplayService& replays = game::ReplayService::of(rt);
    ASSERT_TRUE(rt.loadSceneNow(2));
    game::SensibleDriver driver;
    // Gives the driver up to 3600 frames, a minute at 60 per second, to finish. It acts after the
    // frame, so its input counts from the next one.
    for (int f = 0; f < 3600 && !rt.scene().find<game::IGameManager>()->finish; ++f) {
        rt.frame(1.0f / 60);
        replays.afterFrame();
        driver.afterFrame(rt);
    }
    ASSERT_TRUE(rt.scene().find<game::IGameManager>()->finish);
    const game::WorldCheck finished = game::WorldCheck::of(rt.scene(), 0);
    const long frames = replays.lastRun() ? replays.lastRun()->frames : 0;

    rt.scene().findObject("Match")->findChild("Canvas/Result/Timeline/Replay")->get<engine::Button>()->click();
    replays.afterFrame();
    ASSERT_TRUE(replays.active());
    EXPECT_EQ(replays.frame(), 0);
    EXPECT_TRUE(rt.scene().findObject("Canvas")->findChild("ReplayBar")->activeSelf());

    // 1/4x: one recorded frame every four display frames.
    replays.setSpeed(0);
    // The argument of setSpeed is a position in the list of speeds, not a factor: 0 is 1/4x, so 8
    // ticks play 2 frames.
    for (int i = 0; i < 8; ++i) replays.tick(1.0f / 60);
    EXPECT_EQ(replays.frame(), 2);
    // Paused, then one step.
    rt.input().setKey("Space", true);
    rt.input().setKey("Space", false);
    EXPECT_TRUE(replays.paused());
    for (int i = 0; i < 10; ++i) replays.tick(1.0f / 60);
    EXPECT_EQ(replays.frame(), 2);
    // The step is only asked for here; the next tick plays it, even though the replay stays
    // paused.
    replays.stepOne();
    replays.tick(1.0f / 60);
    EXPECT_EQ(replays.frame(), 3);
    // The player's thumb on the gas is not the run's.
    rt.input().setHeld(engine::InputSource::Screen, "Jump", true);
    replays.setPaused(false);
    replays.setSpeed(4);
    while (replays.active() && replays.frame() < 600) replays.tick(1.0f / 60);
    // A fast tick may play several frames at once, so the loop can end beyond 600.
    EXPECT_GE(replays.frame(), 600);
    replays.finishNow();
    EXPECT_FALSE(replays.active());
    EXPECT_FALSE(rt.scene().findObject("Canvas")->findChild("ReplayBar")->activeSelf());
    // An empty list of differences means equal worlds, although the gas was held throughout the
    // last part of the replay.
    EXPECT_EQ(game::WorldCheck::of(rt.scene(), 0).differences(finished), "") << "after " << frames << " frames";
    EXPECT_TRUE(rt.scene().find<game::IGameManager>()->finish);
}

TEST(InGameReplay, ABarOfTheChartStartsTheReplayThere) {
    game::registerGameTypes();
    engine::RuntimeConfig config;
    config.sound = false;
    engine::Runtime rt(config);
    game::ReplayService& replays = game::ReplayService::of(rt);
    EXPECT_FALSE(replays.request(0)) << "nothing recorded yet";
    ASSERT_TRUE(rt.loadSceneNow(2));
    rt.input().setHeld(engine::InputSource::Script, "Jump", true);
    for (int f = 0; f < 300; ++f) {
        rt.frame(1.0f / 60);
        replays.afterFrame();
    }
    // Frame 240 lies within the 300 recorded frames, and the replay must stand exactly there once
    // it starts.
    ASSERT_TRUE(replays.request(240));
    replays.afterFrame();
    ASSERT_TRUE(replays.active());
    EXPECT_EQ(replays.frame(), 240);
}

} // namespace
