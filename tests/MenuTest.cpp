/*
 * Drives the menu components by sending them messages, on scenes built from short JSON strings,
 * and checks what they store, which host calls they make and which scene comes next. The fixture
 * gives the runtime a host that looks at the stored values and the log as a call comes in, so the
 * order of steps inside one message can be tested. Scene loads and host answers take effect in a
 * later frame, so the tests send a message, check, run a frame and check again.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/runtime/Engine.h"
#include "game/core/GameController.h"
#include "game/core/IGameManager.h"
#include "game/ui/MainMenu.h"

using namespace engine;

namespace {

using engine::Text;

// Notes, at the moment of each call, what the game had already done.
class OrderHost : public RecordingHost {
  public:
    // Borrowed from the fixture and used unchecked in onCall, so both pointers must be set before
    // the first ShowSelectLevel.
    Prefs* prefs = nullptr;
    LogCapture* log = nullptr;
    bool levelStoredBeforeCall = false;
    bool adLoggedBeforeCall = false;

  protected:
    void onCall(const std::string& method, const std::vector<std::string>& args) override {
        if (method == "ShowSelectLevel") {
            levelStoredBeforeCall = prefs->hasKey("curLevel");
            adLoggedBeforeCall = log->contains("AD");
        }
        // Handing on comes last, so both flags are already set should the base class throw, as the
        // failing-host case below asks it to.
        RecordingHost::onCall(method, args);
    }
};

RuntimeConfig fixtureScenes() {
    RuntimeConfig c;
    c.contentDir = std::string(RAGRIDE_FIXTURES) + "/menus";
    return c;
}

const char* kMenu = R"({
  "name": "Menu", "components": [{"type": "MainMenu", "_txtScore": {"ref": "Score", "component": "Text"}}],
  "children": [{"name": "Score", "components": [{"type": "Text"}]}]})";

// The object with the GameMenu is called "Menu" here too, so menu() works with either scene.
const char* kMatch = R"({
  "name": "Managers", "components": [{"type": "GameController"}, {"type": "IGameManager"}],
  "children": [{"name": "Menu", "components": [{"type": "GameMenu"}]}]})";

class Menus : public ::testing::Test {
  protected:
    // Types are registered before a test loads JSON that names them. The raw pointer is taken
    // before the move, because the runtime owns the host from then on.
    void SetUp() override {
        gametest::registerTypes();
        auto h = std::make_unique<OrderHost>();
        host = h.get();
        host->prefs = &rt.prefs();
        host->log = &log;
        rt.setHost(std::move(h));
    }
    Object& load(const char* json) { return SceneFile::loadText(rt.scene(), json, "test.json"); }
    void frame() { rt.frame(1.0f / 60); }
    std::string scoreLine() { return rt.scene().findObject("Score")->get<Text>()->text; }
    Object& menu() { return *rt.scene().findObject("Menu"); }

    // Declared before the runtime so that it is destroyed after it: the host, which the runtime
    // owns, keeps a pointer to this log.
    LogCapture log;
    Runtime rt{fixtureScenes()};
    OrderHost* host = nullptr;
};

// A missing total and a stored 0 both read "Score: 0", and 1234567 is shown without separators.
// Storing 5 afterwards must not change the line.
TEST_F(Menus, ScoreLineShowsTheStoredTotalReadAtStartInPlainDecimal) {
    struct Case {
        bool stored;
        int total;
        const char* line;
    };
    for (Case c :
         {Case{false, 0, "Score: 0"}, Case{true, 0, "Score: 0"}, Case{true, 1234567, "Score: 1234567"}}) {
        SCOPED_TRACE(c.line);
        rt.prefs().deleteAll();
        // Stored before the menu is loaded, since the menu reads the total only when it starts.
        if (c.stored) rt.prefs().setInt("totalScore", c.total);
        rt.loadSceneNow(0);
        load(kMenu);
        frame();
        EXPECT_EQ(scoreLine(), c.line);
        rt.prefs().setInt("totalScore", 5);
        frame();
        EXPECT_EQ(scoreLine(), c.line) << "read once, not refreshed";
    }
}

// The line still says 900 after its key is gone, because the wipe does not touch the text already
// built.
TEST_F(Menus, ClearSaveWipesEveryKeyButTheLineKeepsItsNumber) {
    rt.prefs().setInt("totalScore", 900);
    rt.prefs().setInt("level2", 1);
    rt.prefs().setFloat("sliderSlowMo", 1.5f);
    rt.prefs().setInt("zapusk", 3);
    load(kMenu);
    frame();
    menu().sendMessage("ClearSave");
    frame();
    EXPECT_EQ(scoreLine(), "Score: 900");
    for (const char* key : {"totalScore", "level2", "sliderSlowMo", "zapusk"})
        EXPECT_FALSE(rt.prefs().hasKey(key));
}

// Levels 7 and -1 show that the number is stored without a range check. In the last case the host
// throws, and the level must still be stored and the match loaded.
TEST_F(Menus, NewGameAsksTheHostFirstThenStoresTheLevelAsGivenAndLoadsTheMatch) {
    struct Case {
        int level;
        bool hostFails;
    };
    for (Case c : {Case{0, false}, Case{2, false}, Case{7, false}, Case{-1, false}, Case{1, true}}) {
        SCOPED_TRACE(c.level);
        // Without this the curLevel left by the previous case would make levelStoredBeforeCall
        // true.
        rt.prefs().deleteAll();
        host->calls.clear();
        host->throwOnCall = c.hostFails;
        rt.loadSceneNow(1);
        load(kMenu);
        frame();
        menu().sendMessage("NewGame", c.level);
        EXPECT_EQ(host->count("ShowSelectLevel"), 1);
        EXPECT_TRUE(host->adLoggedBeforeCall);
        EXPECT_FALSE(host->levelStoredBeforeCall) << "the host call comes before the level is stored";
        EXPECT_EQ(rt.prefs().getInt("curLevel"), c.level);
        EXPECT_EQ(rt.sceneIndex(), 1) << "the load waits for the end of the frame";
        frame();
        EXPECT_EQ(rt.sceneIndex(), 2);
        EXPECT_NE(rt.scene().findObject("match-fixture"), nullptr);
    }
}

// LoadLevel takes a scene index, not a level: with 2 it opens scene 2 while curLevel stays at the
// 1 stored beforehand.
TEST_F(Menus, LoadLevelAndTheInGameMenuLoadScenesWithoutTouchingTheStoredLevel) {
    struct Case {
        const char* scene;
        const char* object;
        const char* method;
        Arg arg;
        int loads;
    };
    for (Case c : {Case{kMenu, "Menu", "LoadLevel", 2, 2}, Case{kMenu, "Menu", "LoadLevel", 1, 1},
                   Case{kMatch, "Menu", "RestartGame", {}, 2}, Case{kMatch, "Menu", "BackMenu", {}, 1}}) {
        SCOPED_TRACE(c.method);
        rt.prefs().setInt("curLevel", 1);
        rt.loadSceneNow(0);
        load(c.scene);
        frame();
        rt.scene().findObject(c.object)->sendMessage(c.method, c.arg);
        frame();
        EXPECT_EQ(rt.sceneIndex(), c.loads);
        EXPECT_EQ(rt.prefs().getInt("curLevel"), 1);
        EXPECT_EQ(host->count("ShowSelectLevel"), 0);
    }
}

TEST_F(Menus, ExitGameQuitsFromEitherMenuAndChangeStyleOnlyStoresTheChoice) {
    load(kMenu);
    frame();
    menu().sendMessage("ChangeStyle", 3);
    EXPECT_EQ(rt.prefs().getInt("style"), 3);
    EXPECT_FALSE(rt.quitRequested());
    menu().sendMessage("ExitGame");
    EXPECT_TRUE(rt.quitRequested());

    // A second runtime, because the first has its quit request set already and could prove nothing
    // about the match's menu.
    Runtime other{fixtureScenes()};
    SceneFile::loadText(other.scene(), kMatch, "test.json");
    other.scene().findObject("Menu")->sendMessage("ExitGame");
    EXPECT_TRUE(other.quitRequested());
}

// Going on, off and on again shows that the flag follows the argument and is not merely toggled or
// set once.
TEST_F(Menus, ResumeGameFlagsOnlyTheGameController) {
    load(kMatch);
    frame();
    auto* controller = rt.scene().find<game::GameController>();
    auto* manager = rt.scene().find<game::IGameManager>();
    for (bool on : {true, false, true}) {
        menu().sendMessage("ResumeGame", on);
        frame();
        EXPECT_EQ(controller->_pause, on);
        EXPECT_FALSE(manager->_pause);
        EXPECT_EQ(rt.time().timeScale, 1.0f);
    }
    EXPECT_EQ(host->count("ShowPause"), 0);
}

// The reward is 500: a stored 100 becomes 600 in the store, on the line and in the controller's
// own copy.
TEST_F(Menus, MenuRewardReachesTheStoreTheLineAndTheMenusController) {
    rt.prefs().setInt("totalScore", 100);
    host->replies["CoinVideoMenu"] = {{"Menu", "CoinVideoMenu_CallBack", "done"}};
    load(R"({"name": "Root", "children": [
      {"name": "Controller", "components": [{"type": "GameController"}]},
      {"name": "Menu", "components": [{"type": "MainMenu", "_txtScore": {"ref": "Score", "component": "Text"}}]},
      {"name": "Score", "components": [{"type": "Text"}]}]})");
    frame();
    menu().sendMessage("CoinVideo");
    EXPECT_EQ(host->count("CoinVideoMenu"), 1);
    EXPECT_TRUE(log.contains("AD"));
    frame(); // the answer arrives at the start of the next frame
    EXPECT_EQ(rt.prefs().getInt("totalScore"), 600);
    EXPECT_EQ(scoreLine(), "Score: 600");
    EXPECT_EQ(rt.scene().find<game::GameController>()->totalScore, 600);
}

} // namespace
