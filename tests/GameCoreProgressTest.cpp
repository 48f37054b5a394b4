/*
 * Checks the progress that outlasts a single match: the launch counter, the blood setting, the
 * total score and the text that shows it. Launches starts a new runtime for each launch on one
 * settings file, while the other fixtures stay within one scene. The total lives both in the
 * settings and in each GameController's copy, so tests that change it look at both. ScoreTotal
 * only displays the number, with its digits grouped.
 */
#include <filesystem>

#include <unistd.h>

#include "GameTestSupport.h"
#include "game/core/GameController.h"
#include "game/core/IGameManager.h"
#include "game/core/ScoreTotal.h"

using gametest::GameTest;

namespace {

// Launches of the program share one settings file, as on a device.
class Launches : public ::testing::Test {
  protected:
    void SetUp() override {
        // This fixture builds its runtimes itself and does not derive from GameTest, so it has to
        // register the component types on its own.
        gametest::registerTypes();
        // The process id keeps test programs running at the same time apart, and clearing the
        // directory removes what an earlier process with the same id may have left.
        dir = std::filesystem::temp_directory_path() / ("ragride-launch-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string prefsPath() const { return (dir / "prefs.sqlite3").string(); }

    // One launch: the start-up scene runs until it has opened the menu.
    void launch(const std::function<void(engine::Prefs&)>& before = {}) {
        engine::RuntimeConfig config;
        config.prefsPath = prefsPath();
        // The runtime is local, so a launch ends with this function; only the settings file
        // carries over to the next one.
        engine::Runtime rt(config);
        // Runs after the settings are opened and before the start-up scene reads them, as if the
        // player had changed them since the last launch.
        if (before) before(rt.prefs());
        ASSERT_TRUE(rt.loadSceneNow(0));
        rt.frame(1.0f / 60);
        EXPECT_EQ(rt.sceneIndex(), 1) << "the start-up scene opens the main menu";
        zapusk = rt.prefs().getInt("zapusk");
        // -1 stands for a setting that was never written, which must not pass for blood switched
        // off.
        blood = rt.prefs().hasKey("Blood") ? rt.prefs().getInt("Blood") : -1;
    }
    std::filesystem::path dir;
    int zapusk = -1, blood = -1;
};

// The counter goes 0, 1, 2. Blood is written as 0 at the first launch and forced to 1 at the
// second, and the third leaves the player's 0 alone.
TEST_F(Launches, CountLaunchesAndTurnBloodOnOnlyAtTheSecond) {
    launch();
    EXPECT_EQ(zapusk, 0);
    EXPECT_EQ(blood, 0) << "blood starts off";
    launch([](engine::Prefs& p) { p.setInt("Blood", 0); }); // a choice before the second launch is overridden
    EXPECT_EQ(zapusk, 1);
    EXPECT_EQ(blood, 1);
    launch([](engine::Prefs& p) { p.setInt("Blood", 0); });
    EXPECT_EQ(zapusk, 2);
    EXPECT_EQ(blood, 0) << "from the third launch on the settings choice sticks";
}

TEST_F(Launches, ClearingTheSaveMakesTheNextLaunchAFirstLaunch) {
    launch();
    launch();
    // The counter is erased with everything else; otherwise this third launch would count 2 and
    // leave blood on.
    launch([](engine::Prefs& p) { p.deleteAll(); });
    EXPECT_EQ(zapusk, 0);
    EXPECT_EQ(blood, 0);
}

class Controller : public GameTest {
  protected:
    // sceneFields is spliced in right after the controller's type, so text that is not empty must
    // begin with a comma.
    game::GameController& start(const std::string& sceneFields = "") {
        load(R"({"name": "Match", "children": [
            {"name": "Managers", "components": [{"type": "IGameManager"}, {"type": "GameController")" +
             sceneFields + R"(}]},
            {"name": "CoinVideo", "components": [{"type": "CoinVideo"}]}]})");
        frames(1);
        return component<game::GameController>("Managers");
    }
};

// sceneValue is the onBlood written in the scene and onBlood the one expected after the start;
// value counts only when stored is true.
struct BloodCase {
    bool stored;
    int value;
    bool sceneValue;
    bool onBlood;
};

class StoredBlood : public Controller, public ::testing::WithParamInterface<BloodCase> {};

TEST_P(StoredBlood, SwitchesBloodOnlyForZeroOrOne) {
    if (GetParam().stored) rt.prefs().setInt("Blood", GetParam().value);
    auto& c = start(std::string(", \"onBlood\": ") + (GetParam().sceneValue ? "true" : "false"));
    EXPECT_EQ(c.onBlood, GetParam().onBlood);
}

// Stored 0 and 1 override the scene in either direction. With nothing stored, or with a 2, the
// scene's value stays, and 2 is tried with both scene values to show that.
INSTANTIATE_TEST_SUITE_P(Cases, StoredBlood,
                         ::testing::Values(BloodCase{false, 0, true, true}, BloodCase{true, 0, true, false},
                                           BloodCase{true, 1, false, true}, BloodCase{true, 2, false, false},
                                           BloodCase{true, 2, true, true}));

TEST_F(Controller, LoadsTheTotalAndFollowsTheRunScore) {
    rt.prefs().setInt("totalScore", 1200);
    auto& c = start();
    EXPECT_EQ(c.totalScore, 1200);
    EXPECT_EQ(c._iManager.get(), &component<game::IGameManager>("Managers"));
    component<game::IGameManager>("Managers").scoreUdary = 9;
    // The 9 passes from the tally into the manager's score and from there to the controller, which
    // may take more than one frame.
    frames(2);
    EXPECT_EQ(c.currentScore, 9);
}

// The video's reward arrives while the match holds its own copy of the total; the finish then
// writes that copy back. Both must end up stored.
TEST_F(Controller, ARewardDuringTheMatchSurvivesTheFinish) {
    rt.prefs().setInt("totalScore", 1000);
    auto& c = start();
    auto& m = component<game::IGameManager>("Managers");
    m.play = true;
    m.scoreUdary = 40;
    // Tells the test host how to answer the request: a message to the CoinVideo object that names
    // the method and its argument.
    host->replies["CoinVideo"] = {{"CoinVideo", "CoinVideo_CallBack", "done"}};
    find("CoinVideo").sendMessage("CoinVideo111");
    frames(1); // the answer is delivered at the start of the next frame
    EXPECT_EQ(rt.prefs().getInt("totalScore"), 1500);
    // The controller's own copy has to move with the stored total, 1000 + 500, because the finish
    // works from that copy.
    EXPECT_EQ(c.totalScore, 1500);
    frames(1);
    EXPECT_EQ(m.totalScore, 1500) << "the match's total text follows";

    c.ChangeTotal(m.curentScore); // what the finish banks
    // 1500 + 40. Had the copy stayed at 1000, banking would have stored 1040 and lost the reward.
    EXPECT_EQ(rt.prefs().getInt("totalScore"), 1540);
}

TEST_F(Controller, ARewardReachesEveryControllerOfTheScene) {
    rt.prefs().setInt("totalScore", 100);
    auto& c = start();
    // A second controller with its own copy of the total; the frame after this lets it start
    // before the reward comes.
    auto& second = find("CoinVideo").add<game::GameController>();
    frames(1);
    // The call takes the scene, not one controller, and returns the new total. Adding 500 once per
    // controller would give 1100.
    EXPECT_EQ(game::GameController::GrantReward(rt.scene(), 500), 600);
    EXPECT_EQ(c.totalScore, 600);
    EXPECT_EQ(second.totalScore, 600);
    EXPECT_EQ(rt.prefs().getInt("totalScore"), 600) << "stored once, not once per controller";
}

TEST(SpaceString, GroupsDigitsInThreesFromTheRight) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Groups are counted from the right, so the first may be shorter: 1234567 becomes 1, 234 and
    // 567. A minus sign stays attached to the first group.
    for (Case c :
         {Case{"", ""}, Case{"1", "1"}, Case{"123", "123"}, Case{"1000", "1 000"}, Case{"12345", "12 345"},
          Case{"123456", "123 456"}, Case{"1234567", "1 234 567"}, Case{"-1000", "-1 000"}})
        EXPECT_EQ(game::ScoreTotal::SpaceString(c.in), c.out) << c.in;
}

class Counter : public GameTest {};

TEST_F(Counter, GroupsOnlyTextsLongerThanTheThreshold) {
    struct Case {
        int total;
        int threshold;
        bool current;
        const char* shown;
    };
    // The threshold is compared with the length of the text: 12345 has five characters, not more
    // than 5, and stays as it is, while 123456 has six and is grouped. The last case shows the
    // run's 77 instead of the total.
    for (Case c : {Case{1000, 0, false, "1 000"}, Case{999, 0, false, "999"}, Case{12345, 5, false, "12345"},
                   Case{123456, 5, false, "123 456"}, Case{1000, 0, true, "77"}}) {
        rt.prefs().setInt("totalScore", c.total);
        load(R"({"name": "Shop", "children": [
            {"name": "Managers", "components": [{"type": "IGameManager"}, {"type": "GameController"}]},
            {"name": "Counter", "components": [{"type": "Text"},
              {"type": "ScoreTotal", "_scoreLenght2": )" +
             std::to_string(c.threshold) + R"(, "isCurrentScore": )" + (c.current ? "true" : "false") +
             "}]}]}");
        component<game::IGameManager>("Managers").scoreUdary = 77;
        // The run score goes through the manager and the controller before the counter shows it,
        // so a single frame may not be enough.
        frames(3);
        EXPECT_EQ(label("Counter"), c.shown) << c.total << " threshold " << c.threshold;
        // Every round uses the same object names, so the old shop has to be gone before the next
        // one is loaded.
        rt.scene().remove(find("Shop"));
        frames(1);
    }
}

TEST_F(Counter, APurchaseShowsWithinAFrame) {
    rt.prefs().setInt("totalScore", 5000);
    load(R"({"name": "Shop", "components": [{"type": "GameController"}],
             "children": [{"name": "Counter", "components": [{"type": "Text"}, {"type": "ScoreTotal"}]}]})");
    frames(1);
    // A purchase is a negative change: 5000 - 1500 = 3500. The counter sets no threshold here, and
    // its four digits are still grouped.
    component<game::GameController>("Shop").ChangeTotal(-1500);
    frames(1);
    EXPECT_EQ(label("Counter"), "3 500");
    EXPECT_EQ(rt.prefs().getInt("totalScore"), 3500);
}

} // namespace
