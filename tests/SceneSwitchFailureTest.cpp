/*
 * Checks what happens when a scene fails to load: a headless run asks to quit, a window run falls
 * back to the menu, and both keep the reason in sceneError(). The fixture writes scene files to a
 * temporary folder and points a Runtime at it; loadScene() is followed by a frame(), after which
 * the outcome is read. The match tests add missingMatchParts() or requireMatchParts(), so a scene
 * that parses well can still be refused for lacking a part.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/LevelManager.h"
#include "game/core/MatchParts.h"
#include "game/playtest/SensibleDriver.h"
#include "game/ui/LoadErrorNotice.h"

using namespace engine;

namespace {

// A content folder of three tiny scenes: start-up, menu and a broken match.
class SceneSwitchFailure : public ::testing::Test {
  protected:
    // dir has a member initialiser, so it is set before this body runs. The broken file holds
    // 4294967297, which is 2^32 + 1: cut to 32 bits it would pass as 1, so the range has to be
    // checked before any narrowing.
    SceneSwitchFailure() {
        std::filesystem::create_directories(dir / "scenes");
        write("scenes/a.json", R"({"name": "Start"})");
        write("scenes/menu.json", R"({"name": "Menu", "components": [{"type": "Canvas"}]})");
        write("scenes/broken.json", R"({"name": "Match", "layer": 4294967297})");
    }
    ~SceneSwitchFailure() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // Runtime reads it; an existing file is overwritten. The folder must already exist.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    RuntimeConfig config(bool headless) {
        RuntimeConfig c;
        c.contentDir = dir.string();
        c.headless = headless;
        // Positions matter: the tests load by index, and the menu has to sit at
        // Runtime::kMenuScene.
        c.scenes = {"scenes/a.json", "scenes/menu.json", "scenes/broken.json"};
        return c;
    }
    // The test's name keeps the tests of this fixture in separate folders, so that one test's
    // clean-up cannot delete another's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("ragride-switch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SceneSwitchFailure, HeadlessRunEndsWithTheReason) {
    Runtime rt(config(true));
    ASSERT_TRUE(rt.loadSceneNow(0));
    rt.loadScene(2);
    rt.frame(0.016f);
    EXPECT_TRUE(rt.quitRequested());
    EXPECT_NE(rt.sceneError().find("broken.json: Match: layer: integer 4294967297 is out of range"),
              std::string::npos)
        << rt.sceneError();
}

TEST_F(SceneSwitchFailure, WindowRunGoesBackToTheMenu) {
    Runtime rt(config(false));
    ASSERT_TRUE(rt.loadSceneNow(0));
    rt.loadScene(2);
    rt.frame(0.016f);
    EXPECT_FALSE(rt.quitRequested());
    EXPECT_EQ(rt.sceneIndex(), Runtime::kMenuScene);
    EXPECT_NE(rt.scene().findObject("Menu"), nullptr);
    EXPECT_FALSE(rt.sceneError().empty());
    rt.loadScene(0);
    rt.frame(0.016f);
    EXPECT_TRUE(rt.sceneError().empty()) << "a good load clears the reason";
}

// The match cannot run without these; each missing one fails the load with its name.
TEST(MatchParts, EachMissingPartFailsTheLoad) {
    game::registerGameTypes();
    // missing is the text the report must contain, or empty when nothing may be reported: a main
    // menu manager, or a scene with no manager, needs no match parts.
    struct Case {
        const char* scene;
        const char* missing;
    } cases[] = {
        {R"({"name": "M", "components": [{"type": "IGameManager"}, {"type": "Camera"}]})", "no LevelManager"},
        {R"({"name": "M", "components": [{"type": "IGameManager"}, {"type": "Camera"}, {"type": "LevelManager"}]})",
         "LevelManager.levels: the match has no levels"},
        {R"({"name": "M", "children": [{"name": "L"}], "components": [{"type": "IGameManager"},
            {"type": "LevelManager", "levels": [{"ref": "L"}]}]})",
         "the match has no Camera"},
        {R"({"name": "M", "components": [{"type": "IGameManager", "isMainMenu": true}]})", ""},
        {R"({"name": "Other"})", ""},
    };
    for (auto& c : cases) {
        Runtime rt;
        SceneFile::loadText(rt.scene(), c.scene, "m.json");
        std::string got = game::missingMatchParts(rt.scene());
        // Searching for an empty string succeeds in any text, so the empty case needs an exact
        // comparison.
        if (*c.missing == 0)
            EXPECT_EQ(got, "") << c.scene;
        else
            EXPECT_NE(got.find(c.missing), std::string::npos) << got;
    }
    Runtime shipped;
    ASSERT_TRUE(shipped.loadSceneNow(2));
    EXPECT_EQ(game::missingMatchParts(shipped.scene()), "");
    // The one level spared the terrain and finish checks is one no menu card starts.
    for (int level : game::shippedLineup().levels) EXPECT_FALSE(game::LevelManager::exemptFromLevelChecks(level)) << level;

    // The check guards the match the menus start; a demonstration scene runs its manager over a level
    // of its own and still loads.
    Runtime guarded;
    // Sets the check on this Runtime before it loads; the Runtimes above had missingMatchParts()
    // called by hand instead.
    game::requireMatchParts(guarded);
    EXPECT_TRUE(guarded.loadSceneNow(2));
    EXPECT_TRUE(guarded.loadSceneNow(guarded.contentPath("../docs/scenes/lantern-runner.json")));
}

// Every level the match lists needs ground and a finish; the load fails naming the level's file, its
// object and the field, so a window run shows it on the menu and a headless run exits with it.
TEST_F(SceneSwitchFailure, LevelWithoutTerrainOrFinishFailsTheMatch) {
    game::registerGameTypes();
    std::filesystem::create_directories(dir / "templates/levels");
    const std::string finish = R"({"name": "Goal", "tag": "Finish"})";
    const std::string terrain = R"({"name": "Ground", "components": [{"type": "Terrain2D"}]})";
    struct Case {
        std::string children;
        const char* error; // "" when the level is whole
    } cases[] = {
        {finish, "templates/levels/bare.json: Bare: components: no Terrain2D"},
        {terrain, "templates/levels/bare.json: Bare: tag: no object tagged \"Finish\""},
        {terrain + ", " + finish, ""},
    };
    for (const Case& c : cases) {
        // Both files are rewritten for each case; broken.json now holds a manager, a camera and a
        // level list, leaving the level's own contents as the part that varies.
        write("templates/levels/bare.json", R"({"name": "Bare", "children": [)" + c.children + "]}");
        write("scenes/broken.json", R"({"name": "Match", "components": [{"type": "IGameManager"}, {"type": "Camera"},
            {"type": "LevelManager", "levels": [{"template": "levels/bare"}]}]})");
        for (bool headless : {true, false}) {
            Runtime rt(config(headless));
            game::requireMatchParts(rt);
            ASSERT_TRUE(rt.loadSceneNow(0));
            rt.loadScene(2);
            rt.frame(0.016f);
            if (!*c.error) {
                EXPECT_EQ(rt.sceneError(), "");
                EXPECT_EQ(rt.sceneIndex(), 2);
                continue;
            }
            EXPECT_NE(rt.sceneError().find(c.error), std::string::npos) << rt.sceneError();
            // The same failure ends the headless run but not the window run, which goes on to the
            // menu checks.
            EXPECT_EQ(rt.quitRequested(), headless);
            if (headless) continue;
            EXPECT_EQ(rt.sceneIndex(), Runtime::kMenuScene);
            // The menu file has just a Canvas, so a Message object must come from the notice,
            // called by hand here after the frame.
            game::LoadErrorNotice notice;
            notice.afterFrame(rt);
            Object* message = rt.scene().findObject("Message");
            ASSERT_NE(message, nullptr) << "the menu shows the reason";
            EXPECT_NE(message->get<Text>()->text.find(c.error), std::string::npos);
        }
    }
}

} // namespace
