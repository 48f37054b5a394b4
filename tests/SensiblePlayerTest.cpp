// Every menu level with every vehicle, driven as a new player drives: the gas held, "Turn" when
// stuck. The content is what decides whether a run finishes and whether its crashes break figures.
#include <gtest/gtest.h>

#include "game/playtest/SensibleDriver.h"

TEST(SensiblePlayer, EveryLevelWithEveryVehicleFinishesAndMostRunsBreakFigures) {
    const game::Lineup lineup = game::shippedLineup();
    ASSERT_GE(lineup.levels.size(), 3u);
    // buggy, truck, bike, tank, rover, bicycle
    ASSERT_GE(lineup.vehicles, 6);
    std::vector<game::RunStats> runs;
    int broke = 0, flew = 0;
    std::vector<int> brokeWith(size_t(lineup.vehicles), 0);
    for (int level : lineup.levels)
        for (int vehicle = 0; vehicle < lineup.vehicles; ++vehicle) {
            const game::RunStats r = game::playtest(level, vehicle, 60.0f);
            runs.push_back(r);
            EXPECT_TRUE(r.finished) << "level " << level << ", vehicle " << vehicle << " stopped at x = "
                                    << r.reached;
            EXPECT_GT(r.score, 0);
            broke += r.severed > 0 || r.fracturePoints > 0;
            brokeWith[size_t(vehicle)] += r.severed > 0 || r.fracturePoints > 0;
            flew += r.flight > 1.0f;
        }
    for (int vehicle = 0; vehicle < lineup.vehicles; ++vehicle)
        EXPECT_GT(brokeWith[size_t(vehicle)], 0) << "vehicle " << vehicle << " crashes hard enough to break a figure";
    const int n = int(runs.size());
    EXPECT_GT(broke * 2, n) << "a part severed or a bone broken in most runs\n" << game::playtestTable(runs);
    EXPECT_GT(flew * 2, n) << "airtime in most runs\n" << game::playtestTable(runs);
}
