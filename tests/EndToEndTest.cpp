/*
 * Plays whole runs of the game and checks that the score earned ends up the same in every place
 * compared: the run's manager, the result dialog, the stored preferences or the printed report.
 * The first test steps a runtime in this process frame by frame, with a script for the menu and a
 * driver for the level, and a recording host notes the calls made to it. The second starts the
 * built program twice on one save directory and reads its output. In the first, host, stored
 * values and input script must be in place before scene 0 loads.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <stdlib.h>

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/IGameManager.h"
#include "game/playtest/SensibleDriver.h"

using namespace engine;

namespace {

// The player's part that a script can fix in advance: the first level card in the menu, then the gas
// held for the rest of the run; the sensible player's driver turns or backs up when it is stuck.
const char* kRun = R"(
10  click Canvas/Levels/Level1
130 press Jump
)";
// 7200 frames, which at the 1/60 s step used below is 120 seconds of game time; a run that never
// finishes ends here and fails instead of hanging.
constexpr int kMaxFrames = 60 * 120;

// Lets a shown number with spaces in it compare equal to std::to_string: "1 234" becomes "1234".
// It works on its own copy, so the label's text is untouched.
std::string withoutSpaces(std::string s) {
    std::erase(s, ' ');
    return s;
}

// One starting state of the save and what must be stored after the run. totalBefore has to repeat
// the totalScore in storedBefore, or be 0 when there is none, because the expected total is built
// from it.
struct Launch {
    const char* what;
    std::vector<std::pair<const char*, int>> storedBefore;
    int zapusk;
    int blood;
    int totalBefore;
};

TEST(EndToEnd, FromStartUpThroughTheMenuToTheFinishTheRunIsBankedAndStored) {
    game::registerGameTypes();
    const Launch launches[] = {
        {"fresh install", {}, 0, 0, 0},
        {"second launch with points", {{"zapusk", 0}, {"Blood", 0}, {"totalScore", 700}}, 1, 1, 700},
    };
    for (const Launch& launch : launches) {
        SCOPED_TRACE(launch.what);
        Runtime rt;
        auto recording = std::make_unique<RecordingHost>();
        // Taken before the move, because the unique_ptr is empty afterwards; the runtime then owns
        // the host, so this reference is good only while rt lives.
        RecordingHost& host = *recording;
        rt.setHost(std::move(recording));
        for (auto& [key, value] : launch.storedBefore) rt.prefs().setInt(key, value);
        rt.setInputScript(std::make_unique<InputScript>(InputScript::parse(kRun, "run.input")));
        ASSERT_TRUE(rt.loadSceneNow(0));

        game::SensibleDriver driver;
        game::IGameManager* manager = nullptr;
        for (int frame = 0; frame < kMaxFrames && !(manager && manager->finish); ++frame) {
            rt.frame(1.0f / 60);
            // Looked up again after each frame, since a scene change would leave an old pointer
            // dangling. Outside scene 2 it is null, which also keeps the loop condition from
            // reading finish too early.
            manager = rt.sceneIndex() == 2 ? rt.scene().find<game::IGameManager>() : nullptr;
            if (manager && manager->play) driver.afterFrame(rt);
        }
        ASSERT_TRUE(manager && manager->finish)
            << "no finish within " << kMaxFrames << " frames (" << driver.stats.turns << " turns)";

        ASSERT_EQ(host.count("ShowSelectLevel"), 1);
        ASSERT_EQ(host.count("ShowWin"), 1);
        // Gives the first recorded call of that name. Both names were just asserted to occur once,
        // so comparing the two iterators compares the order of the calls.
        auto call = [&](const char* method) {
            return std::find_if(host.calls.begin(), host.calls.end(),
                                [method](const RecordingHost::Call& c) { return c.method == method; });
        };
        EXPECT_LT(call("ShowSelectLevel"), call("ShowWin"));

        Object& result = *rt.scene().findObject("Match")->findChild("Canvas/Result");
        ASSERT_TRUE(result.activeInHierarchy());
        auto shown = [&](const char* row) { return withoutSpaces(result.findChild(row)->get<Text>()->text); };
        EXPECT_GT(manager->curentScore, 0) << "driving into the level's figures scores";

        Prefs& prefs = rt.prefs();
        EXPECT_EQ(shown("Dialog/RunScore/Value"), std::to_string(manager->curentScore));
        // The run is added to the old total, not written over it: with 700 stored, a run of 50
        // must leave 750.
        EXPECT_EQ(prefs.getInt("totalScore"), launch.totalBefore + manager->curentScore);
        EXPECT_EQ(shown("Dialog/Total/Value"), std::to_string(prefs.getInt("totalScore")));
        EXPECT_EQ(prefs.getInt("zapusk"), launch.zapusk);
        EXPECT_EQ(prefs.getInt("Blood"), launch.blood);
        EXPECT_EQ(prefs.getInt("curLevel"), 0);
        // The key itself is required as well as its value, so that a stored 0 is what passes.
        for (const char* key : {"curPlayer", "curPose"}) {
            EXPECT_TRUE(prefs.hasKey(key)) << key;
            EXPECT_EQ(prefs.getInt(key), 0) << key;
        }
        EXPECT_FLOAT_EQ(prefs.getFloat("sliderSlowMo"), 1.7f);
    }
}

// The program's own demo: the bundled input file must still reach the finish, report the run and
// leave the new total in the save, where the next launch finds it.
TEST(EndToEnd, DemoRunReportsTheRunAndLeavesTheTotalInTheSave) {
    // A directory of its own: test runs of several checkouts at once must not share a save.
    std::string pattern = (std::filesystem::temp_directory_path() / "ragride-demo-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the directory, so it needs a writable buffer;
    // from here on pattern holds the real name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path saveDir = pattern;
    std::string command =
        std::string(RAGRIDE_BINARY) + " --headless --demo --save-dir " + saveDir.string() + " 2>/dev/null";
    // The new directory holds no save, so the first launch must count up from 0. If both runs
    // scored 300, the totals would have to be 300 and then 600.
    int previousTotal = 0;
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch);
        std::string out;
        FILE* p = popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::array<char, 4096> buf;
        // Reads until the program closes its output. Draining the pipe before pclose matters,
        // because a child blocked on a full pipe would never exit.
        for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
        ASSERT_EQ(pclose(p), 0) << out;

        std::smatch run, total;
        ASSERT_TRUE(std::regex_search(out, run, std::regex(R"(run score +(\d+))"))) << out;
        ASSERT_TRUE(std::regex_search(out, total, std::regex(R"(new total +(\d+) +saved)"))) << out;
        EXPECT_NE(out.find("Run finished: level 1"), std::string::npos) << out;
        int runScore = std::stoi(run[1]), newTotal = std::stoi(total[1]);
        EXPECT_GT(runScore, 0);
        EXPECT_EQ(newTotal, previousTotal + runScore);
        // Opens the save from this process, so the printed total is checked against what was
        // really written to disk.
        EXPECT_EQ(Prefs::open(Prefs::defaultPath(saveDir.string()))->getInt("totalScore"), newTotal);
        previousTotal = newTotal;
    }
    std::filesystem::remove_all(saveDir);
}

} // namespace
