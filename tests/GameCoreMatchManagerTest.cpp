/*
 * Drives IGameManager frame by frame and checks what it does with the state it is given: buttons
 * and tables, score sums, slow motion, pause and volume. Tests set its public fields or call its
 * methods, run frames, and read labels, object states, the time scale and the settings. Stored
 * values have to be in place before start, which loads the scene and runs the first frame.
 * GameController sits on the same object and banks the total.
 */
#include "GameTestSupport.h"
#include "engine/audio/AudioService.h"
#include "game/core/GameController.h"
#include "game/core/IGameManager.h"

using gametest::GameTest;

namespace {

// The two buttons and the table expected to be hidden start out active, and BtnPanel, expected to
// be shown, starts inactive. Each check in the first test therefore needs the manager to have
// switched something.
const char* kMatch = R"({
  "name": "Match",
  "children": [
    {"name": "Managers", "components": [
      {"type": "IGameManager",
       "_scoreTable": {"ref": "ScoreTable"}, "_btnTurn": {"ref": "BtnTurn"},
       "_btnPanel": {"ref": "BtnPanel"}, "_btnFire": {"ref": "BtnFire"},
       "_txttotalScore": {"ref": "Total", "component": "Text"},
       "_txtcurentScore": {"ref": "Score", "component": "Text"},
       "_txtscoreUdary": {"ref": "Impacts", "component": "Text"},
       "_txtscorePerelomy": {"ref": "Fractures", "component": "Text"},
       "_txtscoreBodyParts": {"ref": "Parts", "component": "Text"},
       "_txtscoreInFly": {"ref": "Flight", "component": "Text"}},
      {"type": "GameController"}]},
    {"name": "ScoreTable"}, {"name": "BtnTurn"}, {"name": "BtnPanel", "active": false}, {"name": "BtnFire"},
    {"name": "Total", "components": [{"type": "Text"}]},
    {"name": "Score", "components": [{"type": "Text"}]},
    {"name": "Impacts", "components": [{"type": "Text"}]},
    {"name": "Fractures", "components": [{"type": "Text"}]},
    {"name": "Parts", "components": [{"type": "Text"}]},
    {"name": "Flight", "components": [{"type": "Text"}]}
  ]})";

class MatchManager : public GameTest {
  protected:
    game::IGameManager& start(bool mainMenu = false) {
        load(kMatch);
        auto& m = manager();
        // Set between the load and the first frame, so that the manager never runs a frame with
        // the wrong kind of scene.
        m.isMainMenu = mainMenu;
        frames(1);
        return m;
    }
    game::IGameManager& manager() { return component<game::IGameManager>("Managers"); }
    float scale() { return rt.time().timeScale; }
};

TEST_F(MatchManager, ButtonsAndTablesFollowTheRunState) {
    rt.prefs().setInt("totalScore", 250);
    auto& m = start();
    EXPECT_FALSE(find("BtnFire").activeSelf());
    EXPECT_TRUE(find("BtnPanel").activeSelf());
    EXPECT_FALSE(find("ScoreTable").activeSelf());
    EXPECT_FALSE(find("BtnTurn").activeSelf());
    EXPECT_EQ(m.totalScore, 250);
    EXPECT_EQ(label("Total"), "250");
    EXPECT_EQ(label("Score"), "0");
    // The scene text sets no _gController, so the manager has to find the controller on its own.
    EXPECT_EQ(m._gController.get(), &component<game::GameController>("Managers"));

    m.play = true;
    frames(1);
    EXPECT_TRUE(find("BtnTurn").activeSelf());
    EXPECT_FALSE(find("BtnPanel").activeSelf());
}

TEST_F(MatchManager, ScoreSumsTalliesAndFlightPointsArriveOneFrameLate) {
    auto& m = start();
    m.scoreUdary = 5;
    m.scorePerelomy = 7;
    m.scoreBodyParts = 3;
    frames(1);
    EXPECT_EQ(m.scorePart, 12);
    // Impacts 5, parts 12 and fractures 7 make 24; flight points are still 0.
    EXPECT_EQ(m.curentScore, 5 + 12 + 7);
    EXPECT_EQ(label("Parts"), "12 (3 部位)");
    EXPECT_EQ(label("Impacts"), "5");
    EXPECT_EQ(label("Fractures"), "7");

    m.flyTime = 2.5f;
    frames(1);
    // 2.5 gives 75, which is 30 for each unit of flyTime, fraction included, while the label shows
    // only the whole 2.
    EXPECT_EQ(m.scoreInFly, 75);
    // The sum is made with the flight points of the frame before, so 24 becomes 99 only on the
    // next frame.
    EXPECT_EQ(m.curentScore, 24) << "flight points join the score one frame later";
    EXPECT_EQ(label("Flight"), "75 (2 秒.)");
    frames(1);
    EXPECT_EQ(m.curentScore, 24 + 75);
    EXPECT_EQ(label("Score"), "99");
}

TEST_F(MatchManager, FinishFreezesTheScoreButTheTotalTextFollowsTheBankedTotal) {
    auto& m = start();
    m.scoreUdary = 40;
    frames(1);
    auto& controller = component<game::GameController>("Managers");
    // Banked before finish is set: the stored total goes from 0 to 40.
    controller.ChangeTotal(m.curentScore);
    m.finish = true;
    // Changes after the finish must not count. Without the freeze the score would reach 50 and the
    // flight points 90.
    m.scoreUdary += 10;
    m.flyTime = 3;
    frames(2);
    EXPECT_EQ(m.curentScore, 40);
    EXPECT_EQ(m.scoreInFly, 0);
    EXPECT_EQ(label("Score"), "40");
    EXPECT_EQ(label("Total"), "40");
    EXPECT_EQ(rt.prefs().getInt("totalScore"), 40);
}

// strength is used only when stored is true; timeScale is the speed expected during the burst, and
// warns says whether the stored strength is refused.
struct SlowMoCase {
    const char* name;
    bool stored;
    float strength;
    float timeScale;
    bool warns;
};

class SlowMoStrength : public MatchManager, public ::testing::WithParamInterface<SlowMoCase> {};

TEST_P(SlowMoStrength, SetsTimeScaleAndPhysicsStepForTheWholeBurst) {
    const SlowMoCase& c = GetParam();
    if (c.stored) rt.prefs().setFloat("sliderSlowMo", c.strength);
    engine::LogCapture log;
    auto& m = start();
    // The strength is checked while the match starts, before any slow motion is asked for.
    EXPECT_EQ(log.contains("sliderSlowMo"), c.warns) << log.text();
    if (c.warns) {
        EXPECT_TRUE(log.contains("below 2")) << "the warning names the limit";
    }
    // A missing or refused strength is replaced in the settings too, so the next start finds a
    // valid 1.7.
    if (!c.stored || c.warns) {
        EXPECT_FLOAT_EQ(rt.prefs().getFloat("sliderSlowMo"), 1.7f);
    }

    m.PlaySlowMo();
    frames(1);
    EXPECT_NEAR(scale(), c.timeScale, 1e-5);
    // The physics step shrinks along with the speed: at 0.3 it is 0.02 * 0.3 = 0.006, which keeps
    // the number of steps per real second the same.
    EXPECT_NEAR(rt.time().fixedDeltaTime, 0.02f * c.timeScale, 1e-6);
    // A speed of 0 would stop game time, and the burst, which waits in game time, would never end.
    EXPECT_GT(scale(), 0.0f);
}

// The speed is 2 minus the strength: 1.7 gives 0.3, 1.9 gives 0.1 and -1 gives 3. A strength of 2
// would give 0 and a larger one a negative speed, so from 2 upwards the default 1.7 is used
// instead.
INSTANTIATE_TEST_SUITE_P(Stored, SlowMoStrength,
                         ::testing::Values(SlowMoCase{"missing", false, 0, 0.3f, false},
                                           SlowMoCase{"default", true, 1.7f, 0.3f, false},
                                           SlowMoCase{"off", true, 1.0f, 1.0f, false},
                                           SlowMoCase{"strongest", true, 1.9f, 0.1f, false},
                                           SlowMoCase{"two", true, 2.0f, 0.3f, true},
                                           SlowMoCase{"beyond", true, 3.5f, 0.3f, true},
                                           SlowMoCase{"negative", true, -1.0f, 3.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchManager, SlowMotionLastsHalfASecondOfGameTimeAndIsNotRestarted) {
    auto& m = start();
    const double began = rt.time().time;
    m.PlaySlowMo();
    EXPECT_TRUE(m.slowMo);
    bool askedAgain = false;
    // The limit of 2 ends the loop if slowMo is never cleared, so the test fails instead of
    // hanging.
    while (m.slowMo && rt.time().time - began < 2) {
        frames(1);
        // Asked at about the halfway point: a restart would move the end to roughly 0.75, well
        // past the upper bound below.
        if (!askedAgain && rt.time().time - began > 0.25) {
            m.PlaySlowMo(); // mid-burst: neither restarted nor lengthened
            askedAgain = true;
        }
    }
    const double lasted = rt.time().time - began;
    EXPECT_GE(lasted, 0.5);
    // At speed 0.3 a frame adds 0.3 / 60 = 0.005 of game time, so the burst may overrun by one
    // such frame at most.
    EXPECT_LT(lasted, 0.5 + 0.3 / 60 + 1e-6) << "ends on the frame its game-time wait runs out";
    // The speed is checked one frame after slowMo clears, which gives the manager time to put it
    // back.
    frames(1);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FLOAT_EQ(rt.time().fixedDeltaTime, 0.02f);
}

TEST_F(MatchManager, PauseStopsTimeAndAsksTheHostEveryFrame) {
    auto& m = start();
    // Started before the pause, so that two speeds compete: the pause's 0 has to win over the
    // burst's 0.3.
    m.PlaySlowMo();
    m.OnPause(true);
    engine::LogCapture log;
    frames(3);
    EXPECT_EQ(host->count("ShowPause"), 3);
    EXPECT_EQ(log.count("AD"), 3);
    EXPECT_FLOAT_EQ(scale(), 0.0f);
    EXPECT_TRUE(m.slowMo) << "game time stands still, so the burst waits";

    host->throwOnCall = true; // a failing host changes nothing
    frames(1);
    EXPECT_FLOAT_EQ(scale(), 0.0f);

    m.OnPause(false);
    frames(1);
    EXPECT_NEAR(scale(), 0.3f, 1e-6) << "the slow motion resumes";
}

TEST_F(MatchManager, MenuSceneNeverChangesTheSpeed) {
    auto& m = start(true);
    m.PlaySlowMo();
    // Far longer than a burst lasts in a match, so slowMo still being true is not just one that
    // has yet to run out.
    frames(120);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_TRUE(m.slowMo) << "stays on, so that no further slow motion is asked for";
}

struct SoundCase {
    bool stored;
    int sound;
    float volume;
};

class StoredSound : public MatchManager, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(StoredSound, SetsTheGlobalVolume) {
    auto& audio = engine::AudioService::of(rt);
    // 0.5 differs from both full volume and silence, so it shows when the manager left the volume
    // alone.
    audio.setGlobalVolume(0.5f);
    if (GetParam().stored) rt.prefs().setInt("sound", GetParam().sound);
    start();
    EXPECT_FLOAT_EQ(audio.globalVolume(), GetParam().volume);
}

// A stored 0 means full volume and 1 means silence. Another number, here 7, changes nothing, while
// no stored value at all counts as 0.
INSTANTIATE_TEST_SUITE_P(Stored, StoredSound,
                         ::testing::Values(SoundCase{true, 0, 1.0f}, SoundCase{true, 1, 0.0f},
                                           SoundCase{true, 7, 0.5f}, SoundCase{false, 0, 1.0f}));

} // namespace
