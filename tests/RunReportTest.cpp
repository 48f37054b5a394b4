/*
 * Checks the text report of a finished run: first its wording for given scores, then when it is
 * written. The first test formats a manager that belongs to no scene. The second keeps one report
 * object across a menu and two matches, calling it after every frame, so the report itself has to
 * notice the finish and the change of scene.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/core/IGameManager.h"
#include "game/ui/RunReport.h"

using namespace engine;

namespace {

const char* kMatch =
    R"({"name": "GameManager", "components": [{"type": "IGameManager"}, {"type": "GameController"}]})";

// Lets the tests ignore column padding: a run of spaces becomes one, while line breaks stay.
std::string spacesCollapsed(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

TEST(RunReport, ShowsTheTalliesAndTheStoredTotal) {
    game::IGameManager m;
    // Levels count from 0 here and from 1 in the report, so 1 is shown as level 2.
    m.curLevel = 1;
    m.scoreUdary = 120;
    m.scorePerelomy = 45;
    m.scoreBodyParts = 3;
    m.scorePart = 12;
    // Shown with one decimal, as 2.5.
    m.flyTime = 2.54f;
    m.scoreInFly = 76;
    m.curentScore = 253;
    std::string text = spacesCollapsed(game::RunReport::describe(m, 1253));
    for (const char* line :
         {"Run finished: level 2, vehicle 1", "impacts 120", "fractures 45", "severed parts 12 3 parts",
          "flight 76 2.5 s in the air", "run score 253", "new total 1253 saved"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
    EXPECT_NE(game::RunReport::describe(m, 1253, false).find("NOT SAVED"), std::string::npos);
    EXPECT_NE(game::RunReport::describe(m, 1253, false, true).find("not saved yet"), std::string::npos);
}

TEST(RunReport, WritesOncePerFinishedRunAndNeverInTheMenu) {
    game::registerGameTypes();
    Runtime rt;
    std::ostringstream out;
    game::RunReport report(out);
    auto step = [&] {
        rt.frame(1.0f / 60);
        report.afterFrame(rt.scene());
    };
    SceneFile::loadText(rt.scene(),
                        R"({"name": "M", "components": [{"type": "IGameManager", "isMainMenu": true}]})",
                        "menu.json");
    rt.scene().find<game::IGameManager>()->finish = true;
    step();
    EXPECT_EQ(out.str(), "");

    for (int run = 1; run <= 2; ++run) {
        rt.loadSceneNow(std::string(RAGRIDE_FIXTURES) +
                        "/menus/scenes/match.json"); // a fresh scene, as a restart
        SceneFile::loadText(rt.scene(), kMatch, "match.json");
        step();
        // Before the second run finishes, the stream already holds the first run's report, so the
        // text is missing only when run is 1.
        EXPECT_EQ(out.str().find("Run finished", 0) == std::string::npos, run == 1);
        rt.scene().find<game::IGameManager>()->finish = true;
        rt.prefs().setInt("totalScore", 100 * run);
        step();
        // The run is still finished in this second step, and the count below proves that nothing
        // was written again.
        step();
        size_t count = 0;
        for (size_t at = out.str().find("Run finished"); at != std::string::npos;
             at = out.str().find("Run finished", at + 1))
            ++count;
        EXPECT_EQ(count, size_t(run));
        EXPECT_NE(spacesCollapsed(out.str()).find(std::to_string(100 * run) + " saved"), std::string::npos);
    }
}

} // namespace
