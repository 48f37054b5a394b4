#include <algorithm>

#include "CoreTestSupport.h"
#include "GameTestSupport.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/IGameManager.h"
#include "game/core/TransportManager.h"
#include "game/localization/LocalizationManager.h"
#include "engine/render/CameraEffects.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/ui/ScoreMarks.h"

using gametest::GameTest;

namespace {

// The shipped match scene's screen, driven by clicks as a player would.
class MatchScreen : public GameTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(rt.loadSceneNow(2));
        frames(1);
        manager = rt.scene().find<game::IGameManager>();
        ASSERT_NE(manager, nullptr);
    }
    // A button by its path under the canvas.
    void click(const std::string& button) {
        rt.input().requestClick("Match/Canvas/" + button);
        frames(1);
    }
    engine::Object& ui(const std::string& path) {
        return *rt.scene().findObject("Match")->findChild("Canvas/" + path);
    }
    std::string text(const std::string& path) { return ui(path).get<engine::Text>()->text; }

    game::IGameManager* manager = nullptr;
};

TEST_F(MatchScreen, VehicleChoiceReachesOnlyTheVehicleLoader) {
    coretest::registerProbes();
    coretest::events().clear();
    auto& loader = *rt.scene().find<game::TransportManager>();
    loader.transport.clear(); // stand-ins for the shipped vehicles
    for (std::string name : {"ride0", "ride1", "ride2"})
        loader.transport.emplace_back(&rt.templates().add(
            "test/" + name,
            R"({"name": ")" + name + R"(", "components": [{"type": "Probe", "label": ")" + name + "\"}]}"));
    rt.prefs().setInt("curPose", 2);
    click("PreRun/Truck");
    ASSERT_TRUE(loader.curCar);
    EXPECT_EQ(loader.curCar->name(), "ride1");
    EXPECT_EQ(rt.prefs().getInt("curPlayer"), 1);
    EXPECT_EQ(rt.prefs().getInt("curPose"), 0) << "a new vehicle starts in its first pose";
    const auto& made = coretest::events();
    EXPECT_EQ(std::count(made.begin(), made.end(), "ride1:create"), 1);
    EXPECT_EQ(std::count(made.begin(), made.end(), "ride0:create"), 0)
        << "the match manager's own AddCar must not build another vehicle on the way";
}

TEST_F(MatchScreen, PauseStopsTheMatchUntilResume) {
    click("HUD/Pause");
    EXPECT_TRUE(ui("PauseMenu").activeSelf());
    frames(1);
    EXPECT_TRUE(manager->_pause);
    EXPECT_TRUE(rt.scene().find<game::GameController>()->_pause);
    EXPECT_EQ(rt.time().timeScale, 0.0f);
    EXPECT_GT(host->count("ShowPause"), 0);

    click("PauseMenu/Dialog/Resume");
    frames(1);
    EXPECT_FALSE(ui("PauseMenu").activeSelf());
    EXPECT_FALSE(manager->_pause);
    EXPECT_FALSE(rt.scene().find<game::GameController>()->_pause);
    EXPECT_EQ(rt.time().timeScale, 1.0f);
}

TEST_F(MatchScreen, PauseMenuAndResultPanelLeaveTheMatch) {
    struct Case {
        const char* path;
        int scene;
    };
    for (Case c : {Case{"PauseMenu/Dialog/Restart", 2}, Case{"PauseMenu/Dialog/Menu", 1},
                   Case{"Result/Dialog/Again", 2}, Case{"Result/Dialog/ToMenu", 1}}) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(rt.loadSceneNow(2));
        frames(1);
        if (std::string(c.path).rfind("Pause", 0) == 0)
            click("HUD/Pause");
        else
            ui("Result").setActive(true);
        click(c.path);
        // The picture closes first (from the pause too), then the scene changes.
        if (c.scene != 2) {
            EXPECT_EQ(rt.sceneIndex(), 2);
        }
        frames(9);
        EXPECT_EQ(rt.sceneIndex(), c.scene);
    }
}

TEST_F(MatchScreen, RunShowsTheTurnButtonHidesTheChoicesAndTheResultShowsTalliesAndTotals) {
    EXPECT_TRUE(ui("PreRun").activeSelf());
    EXPECT_FALSE(ui("Controls/Turn").activeSelf());
    EXPECT_FALSE(ui("Controls/Fire").activeSelf());
    EXPECT_FALSE(ui("Result").activeSelf());

    manager->play = true;
    manager->scoreUdary = 1200;
    manager->scorePerelomy = 34;
    manager->scoreBodyParts = 3;
    manager->flyTime = 2.5f;
    frames(2);
    EXPECT_FALSE(ui("PreRun").activeSelf());
    EXPECT_TRUE(ui("Controls/Turn").activeSelf());
    EXPECT_EQ(text("HUD/ScoreCard/Value"), "1321");

    // What the finish does: bank the run and show the panel.
    auto& controller = *rt.scene().find<game::GameController>();
    controller.totalScore += manager->curentScore;
    manager->finish = true;
    ui("Result").setActive(true);
    frames(1);
    EXPECT_EQ(text("Result/Dialog/Impacts/Value"), "1200");
    EXPECT_EQ(text("Result/Dialog/Fractures/Value"), "34");
    EXPECT_EQ(text("Result/Dialog/Severed/Value"), "12 (3 部位)");
    EXPECT_EQ(text("Result/Dialog/Flight/Value"), "75 (2 秒.)");
    EXPECT_EQ(text("Result/Dialog/RunScore/Value"), "1 321");
    EXPECT_EQ(text("Result/Dialog/Total/Value"), "1 321");
    EXPECT_EQ(text("HUD/TotalCard/Value"), "1321");
}

// Escape is the pause button while the match runs and the resume button while it is paused; one
// press toggles once.
TEST_F(MatchScreen, EscapePausesAndResumes) {
    auto press = [&] {
        rt.input().setKey("Escape", true);
        frames(1);
        rt.input().setKey("Escape", false);
        frames(1);
    };
    press();
    EXPECT_TRUE(manager->_pause);
    EXPECT_TRUE(ui("PauseMenu").activeSelf());
    EXPECT_FLOAT_EQ(rt.time().timeScale, 0.0f);
    press();
    EXPECT_FALSE(manager->_pause);
    EXPECT_FALSE(ui("PauseMenu").activeSelf());
    frames(1);
    EXPECT_FLOAT_EQ(rt.time().timeScale, 1.0f);
}

TEST_F(MatchScreen, ThePreRunPanelShowsTheChosenVehicleAndPose) {
    click("PreRun/Truck");
    click("PreRun/PoseNext");
    frames(1);
    game::LocalizationManager::instance->SetLang("EN");
    frames(1);
    EXPECT_EQ(text("PreRun/PoseLabel"), "Roof  2/3");
    game::LocalizationManager::instance->SetLang("RU");
    frames(1);
    EXPECT_EQ(text("PreRun/PoseLabel"), "Крыша  2/3") << "the pose is named in the player's language";
    EXPECT_FLOAT_EQ(ui("PreRun/Truck").get<engine::Image>()->color.a, 1.0f);
    EXPECT_LT(ui("PreRun/Buggy").get<engine::Image>()->color.a, 1.0f);
    EXPECT_LT(ui("PreRun/Bike").get<engine::Image>()->color.a, 1.0f);
    EXPECT_LT(ui("PreRun/Tank").get<engine::Image>()->color.a, 1.0f);
}

// The pixels of an object's screen rect, as the window shows them.
std::vector<uint32_t> drawnPixels(engine::Runtime& rt, const engine::Object& o) {
    auto& render = engine::RenderService::of(rt);
    render.drawScene(rt.scene());
    glm::vec4 r = o.get<engine::UiRect>()->screenRect();
    std::vector<uint32_t> out;
    for (int y = int(r.y); y < int(r.y + r.w); ++y)
        for (int x = int(r.x); x < int(r.x + r.z); ++x) out.push_back(render.canvas().pixel(x, y));
    return out;
}

// A locked ride shows its name and price on the lock; the button's own label must not show
// through under the price, whether or not the total pays for it.
TEST_F(MatchScreen, ALockedRideReadsAsItsNameAndPriceAlone) {
    for (int total : {0, 5000}) {
        rt.scene().find<game::GameController>()->totalScore = total;
        frames(1);
        for (const char* ride : {"PreRun/Bike", "PreRun/Tank", "PreRun/Rover"}) {
            engine::Text& label = *ui(std::string(ride) + "/Label").get<engine::Text>();
            const std::string name = label.text;
            const auto withLabel = drawnPixels(rt, ui(ride));
            label.text.clear();
            const auto without = drawnPixels(rt, ui(ride));
            label.text = name;
            EXPECT_TRUE(withLabel == without) << ride << " at a total of " << total;
            EXPECT_EQ(ui(std::string(ride) + "/Lock/Name").get<engine::Text>()->text, name) << ride;
        }
    }
}

// Pieces of the running screen that show at once must not cover each other: the slow-motion
// cue, the figure buttons (all five, once bought), the score cards and the pause button.
TEST_F(MatchScreen, TheRunningScreensPiecesDoNotOverlap) {
    const char* pieces[] = {"HUD/SlowMo", "Placement/Panel", "HUD/ScoreCard", "HUD/TotalCard", "HUD/Pause"};
    auto overlap = [](glm::vec4 a, glm::vec4 b) {
        return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
    };
    for (size_t i = 0; i < std::size(pieces); ++i)
        for (size_t j = i + 1; j < std::size(pieces); ++j)
            EXPECT_FALSE(overlap(ui(pieces[i]).get<engine::UiRect>()->screenRect(),
                                 ui(pieces[j]).get<engine::UiRect>()->screenRect()))
                << pieces[i] << " and " << pieces[j];
}

// "+N" where the run scores, in real time; nothing for no points; the flight's points once the
// vehicle has landed. Slow motion closes the picture in and names the speed.
TEST_F(MatchScreen, ScoringShowsMarksAndSlowMotionIsMarked) {
    auto* marks = rt.scene().find<game::ScoreMarks>();
    ASSERT_NE(marks, nullptr);
    auto shown = [&] {
        std::vector<std::string> out;
        for (engine::Object* o : ui("Marks").children())
            if (o->activeSelf()) out.push_back(o->findChild("Label")->get<engine::Text>()->text);
        return out;
    };
    marks->mark({0, 0}, 0, game::ScoreMarks::Kind::Impact);
    marks->mark({0, 0}, 4, game::ScoreMarks::Kind::Severed);
    frames(1);
    EXPECT_EQ(shown(), std::vector<std::string>{"+4"});
    // Another part of the same crash joins the mark; one far away gets its own.
    marks->mark({1, 0}, 4, game::ScoreMarks::Kind::Severed);
    marks->mark({40, 0}, 4, game::ScoreMarks::Kind::Severed);
    frames(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"+8", "+4"}));
    frames(int(marks->lifetime * 60) + 2);
    EXPECT_TRUE(shown().empty());

    manager->play = true;
    manager->flyTime = 2.0f;
    frames(5);
    EXPECT_TRUE(shown().empty()) << "still flying";
    frames(30);
    EXPECT_EQ(shown(), std::vector<std::string>{"+60"});

    manager->PlaySlowMo();
    frames(30);
    auto* vignette = rt.scene().findWithTag("MainCamera")[0]->get<engine::Vignette>();
    ASSERT_NE(vignette, nullptr);
    EXPECT_GT(vignette->intensity, 0.2f);
    EXPECT_TRUE(ui("HUD/SlowMo").activeSelf());
    EXPECT_EQ(text("HUD/SlowMo"), "\xC3\x97" "0.3");
    frames(200);
    EXPECT_FALSE(manager->slowMo);
    EXPECT_FLOAT_EQ(vignette->intensity, 0.0f);
    EXPECT_FALSE(ui("HUD/SlowMo").activeSelf());
}

// The run's score swells a moment whenever it changes, and only then.
TEST_F(MatchScreen, TheLiveScoreTicksVisibly) {
    auto* rect = ui("HUD/ScoreCard/Value").get<engine::UiRect>();
    ASSERT_NE(rect, nullptr);
    frames(30);
    EXPECT_FLOAT_EQ(rect->pressScale(), 1.0f);
    manager->scoreUdary = 7;
    frames(1);
    EXPECT_GT(rect->pressScale(), 1.1f);
    const glm::vec4 swollen = rect->screenRect();
    const glm::vec4 caption = ui("HUD/ScoreCard/Caption").get<engine::UiRect>()->screenRect();
    EXPECT_GE(swollen.y, caption.y + caption.w) << "the swollen score runs into its caption";
    frames(30);
    EXPECT_FLOAT_EQ(rect->pressScale(), 1.0f);
}

} // namespace
