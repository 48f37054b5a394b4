// Every menu level with every vehicle has a scripted run in content/inputs that reaches the finish,
// and the finish banks the run's score in the stored total. The scripts were recorded from the
// sensible driver (scripts/record-level-inputs.sh); a level change that breaks one shows here.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/core/IGameManager.h"
#include "game/playtest/SensibleDriver.h"

namespace {

// The scene index the run is played in, the same for each level; the level itself comes from the
// curLevel pref.
constexpr int kMatchScene = 2;
// At 1/60 s a frame this is 60 seconds of game time.
constexpr long kMaxFrames = 3600;

// A level or vehicle of -1 means the header did not name one.
struct LevelScript {
    std::string path;
    int level = -1;
    int vehicle = -1;
};

// The level and vehicle a script is for, from its header ("# vehicle 1 (truck)", "... (level 5): ...").
LevelScript readHeader(const std::filesystem::path& path) {
    LevelScript s{path.string()};
    std::ifstream in(path);
    std::string line;
    std::smatch m;
    static const std::regex vehicle(R"(^# vehicle (\d+))"), level(R"(\(level (\d+)\))");
    // Reading stops at the first line that does not begin with "#", so text further down cannot
    // change the result.
    while (std::getline(in, line) && line.rfind("#", 0) == 0) {
        if (std::regex_search(line, m, vehicle)) s.vehicle = std::stoi(m[1]);
        if (std::regex_search(line, m, level)) s.level = std::stoi(m[1]);
    }
    return s;
}

// The parameter list is built from this while gtest registers the cases, before a test body runs,
// so the game types are registered here first.
std::vector<LevelScript> shippedScripts() {
    game::registerGameTypes();
    engine::Runtime rt;
    std::vector<LevelScript> out;
    for (const auto& entry : std::filesystem::directory_iterator(rt.contentPath("inputs")))
        if (entry.path().extension() == ".input") out.push_back(readHeader(entry.path()));
    // A directory is listed in no fixed order; sorting by path keeps the order of the cases
    // stable.
    std::sort(out.begin(), out.end(), [](const LevelScript& a, const LevelScript& b) { return a.path < b.path; });
    return out;
}

class LevelScripts : public ::testing::TestWithParam<LevelScript> {};

} // namespace

TEST(LevelScriptsShipped, EveryMenuLevelWithEveryVehicleHasOne) {
    std::set<std::pair<int, int>> scripted;
    for (const LevelScript& s : shippedScripts()) {
        EXPECT_GE(s.level, 0) << s.path << ": no \"(level N)\" in its header";
        EXPECT_GE(s.vehicle, 0) << s.path << ": no \"# vehicle N\" line";
        // Two scripts for the same pair count once.
        scripted.insert({s.level, s.vehicle});
    }
    const game::Lineup lineup = game::shippedLineup();
    // With no levels the loops below would check nothing and pass.
    ASSERT_FALSE(lineup.levels.empty());
    for (int level : lineup.levels)
        for (int vehicle = 0; vehicle < lineup.vehicles; ++vehicle)
            EXPECT_TRUE(scripted.count({level, vehicle})) << "level " << level << ", vehicle " << vehicle;
}

TEST_P(LevelScripts, ReachesTheFinishAndBanksTheRun) {
    const LevelScript& s = GetParam();
    engine::Runtime rt;
    // The choices are stored before the scene loads, so they are there when it starts.
    rt.prefs().setInt("curLevel", s.level);
    rt.prefs().setInt("curPlayer", s.vehicle);
    rt.setInputScript(std::make_unique<engine::InputScript>(engine::InputScript::load(s.path)));
    ASSERT_TRUE(rt.loadSceneNow(kMatchScene));
    // The loop ends early if the game asks to quit; otherwise it plays all frames, even after the
    // finish.
    for (long f = 0; f < kMaxFrames && !rt.quitRequested(); ++f) rt.frame(1.0f / 60.0f);
    auto* manager = rt.scene().find<game::IGameManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->finish);
    EXPECT_GT(manager->curentScore, 0);
    EXPECT_EQ(rt.prefs().getInt("totalScore"), manager->curentScore) << "a fresh save holds this run alone";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelScripts, ::testing::ValuesIn(shippedScripts()), [](const auto& info) {
    std::string name = std::filesystem::path(info.param.path).stem().string();
    // gtest takes only letters, digits and underscores in a case name, so the dashes of the file
    // names go.
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});
