// Every menu level with every vehicle, driven as a new player drives: the gas held, "Turn" when
// stuck. The content is what decides whether a run finishes and whether its crashes break figures.
// One case per vehicle, so each stays well inside the test timeout on a slow sanitizer build.
#include <gtest/gtest.h>

#include "game/playtest/SensibleDriver.h"

namespace {

constexpr int kVehicles = 6; // buggy, truck, bike, tank, rover, bicycle
const char* const kVehicleNames[kVehicles] = {"buggy", "truck", "bike", "tank", "rover", "bicycle"};

class SensiblePlayer : public ::testing::TestWithParam<int> {};

TEST(SensiblePlayerLineup, HasTheMenuLevelsAndEveryVehicle) {
    const game::Lineup lineup = game::shippedLineup();
    EXPECT_GE(lineup.levels.size(), 10u);
    EXPECT_EQ(lineup.vehicles, kVehicles);
}

TEST_P(SensiblePlayer, FinishesEveryLevelAndMostRunsBreakFiguresAndFly) {
    const int vehicle = GetParam();
    const game::Lineup lineup = game::shippedLineup();
    ASSERT_LT(vehicle, lineup.vehicles);
    std::vector<game::RunStats> runs;
    int broke = 0, flew = 0;
    for (int level : lineup.levels) {
        const game::RunStats r = game::playtest(level, vehicle, 60.0f);
        runs.push_back(r);
        EXPECT_TRUE(r.finished) << "level " << level << " stopped at x = " << r.reached;
        EXPECT_GT(r.score, 0) << "level " << level;
        broke += r.severed > 0 || r.fracturePoints > 0;
        flew += r.flight > 1.0f;
    }
    const int n = int(runs.size());
    EXPECT_GT(broke * 2, n) << "a part severed or a bone broken in most runs\n" << game::playtestTable(runs);
    EXPECT_GT(flew * 2, n) << "airtime in most runs\n" << game::playtestTable(runs);
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, SensiblePlayer, ::testing::Range(0, kVehicles),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kVehicleNames[info.param]);
                         });

} // namespace
