/*
 * Plays a whole run with the sound off and checks that the crash timeline, the game manager's
 * scores and the timeline panel agree about it. A driver acts after each frame until the manager
 * reports the finish; the events gathered on the way are then tallied by kind and compared with
 * the manager's counters. The panel is read only after further frames, when the run is over. The
 * second test adds events by hand to check how points are spread over time.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/IGameManager.h"
#include "game/playtest/SensibleDriver.h"
#include "game/replay/CrashTimeline.h"
#include "game/replay/TimelinePanel.h"
#include "game/replay/TimelineText.h"

namespace {

using game::ScoreKind;

// A finished run's timeline adds up to the tallies the result panel shows.
TEST(CrashTimeline, AFinishedRunsEventsAddUpToItsTallies) {
    game::registerGameTypes();
    engine::RuntimeConfig config;
    config.sound = false;
    engine::Runtime rt(config);
    rt.prefs().setInt("curLevel", 1);
    rt.prefs().setInt("curPlayer", 1);
    ASSERT_TRUE(rt.loadSceneNow(2));
    game::SensibleDriver driver;
    auto* m = rt.scene().find<game::IGameManager>();
    // 3600 frames of 1/60 s limit the run to sixty seconds of game time, so a run that does not
    // end fails at the assertion below instead of looping on.
    for (int f = 0; f < 3600 && !m->finish; ++f) {
        rt.frame(1.0f / 60);
        driver.afterFrame(rt);
    }
    ASSERT_TRUE(m->finish);
    const int finishedAfter = int(rt.frameIndex());
    const auto* timeline = game::CrashTimeline::of(rt.scene());
    ASSERT_NE(timeline, nullptr);
    // Held by value, so the tally at the finish can be compared with the one taken 30 frames
    // later.
    const auto tally = timeline->byKind();
    auto points = [&](ScoreKind k) { return tally[size_t(k)].points; };
    EXPECT_EQ(points(ScoreKind::FirstTouch) + points(ScoreKind::Impact), m->scoreUdary);
    EXPECT_EQ(points(ScoreKind::Fracture), m->scorePerelomy);
    EXPECT_EQ(tally[size_t(ScoreKind::Severed)].count, m->scoreBodyParts);
    EXPECT_EQ(points(ScoreKind::Severed), m->scorePart);
    EXPECT_EQ(points(ScoreKind::Flight), m->scoreInFly);
    for (const game::ScoreEvent& e : timeline->events()) {
        EXPECT_LE(e.frame, finishedAfter);
        EXPECT_LE(e.frame, e.lastFrame);
        EXPECT_NE(e.part, "") << game::scoreKindName(e.kind);
    }
    // A few more frames: later knocks no longer count, the panel fills once.
    for (int f = 0; f < 30; ++f) rt.frame(1.0f / 60);
    EXPECT_EQ(timeline->byKind()[size_t(ScoreKind::Severed)].count, tally[size_t(ScoreKind::Severed)].count);
    auto* panel = rt.scene().find<game::TimelinePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->filled());
    EXPECT_EQ(panel->_rows[size_t(ScoreKind::Severed)]->text,
              std::to_string(m->scorePart) + " (" + std::to_string(m->scoreBodyParts) + "\u00d7)");
    // Each bar starts a replay at its slice of the run.
    long asked = -1;
    panel->onBarClicked = [&](long frame) { asked = frame; };
    engine::Object* bar = panel->_chart->findChild("Bar12");
    ASSERT_NE(bar, nullptr);
    bar->get<engine::Button>()->click();
    EXPECT_EQ(asked, panel->barFrame(12));
    // Bar 12 should lie at the middle of the run, within a twenty-fourth of its length plus one
    // frame: for a finish at frame 1200 that is 600, give or take 51.
    EXPECT_NEAR(double(asked), finishedAfter / 2.0, finishedAfter / 24.0 + 1);
}

TEST(CrashTimeline, PointsOverTimeSpreadAFlightAndKeepEveryPoint) {
    engine::Runtime rt;
    engine::Scene& scene = rt.scene();
    game::CrashTimeline& t = scene.system<game::CrashTimeline>();
    t.add({0, 0, ScoreKind::Impact, 5, "a"});
    t.add({90, 90, ScoreKind::Fracture, 7, "b"});
    t.add({20, 59, ScoreKind::Flight, 10, "vehicle"}); // frames 20..59: buckets 0 and 1
    // Three buckets over 120 frames are 40 frames wide. The flight has 20 frames in bucket 0 and
    // 20 in bucket 1, so its 10 points split 5 and 5; frame 90 falls in bucket 2.
    const std::vector<int> buckets = t.pointsOverTime(3, 120);
    ASSERT_EQ(buckets.size(), 3u);
    EXPECT_EQ(buckets[0] + buckets[1] + buckets[2], 22);
    EXPECT_EQ(buckets[0], 5 + 5);
    EXPECT_EQ(buckets[1], 5);
    EXPECT_EQ(buckets[2], 7);
    EXPECT_EQ(game::sparkline({0, 1, 8}), " \u2581\u2588");
    // Too soft to score: not an event.
    game::CrashTimeline::note(scene, ScoreKind::Impact, 0, nullptr);
    EXPECT_EQ(t.events().size(), 3u);
}

} // namespace
