/*
 * Checks batch replays from the plan text to the CSV table. Parsing turns each good line into runs
 * and each bad one into an error, without stopping at the first fault. Playing takes the run list
 * and a thread count and gives one outcome per run in plan order, which the CSV writer turns into
 * rows.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/replay/BatchPlan.h"
#include "game/replay/BatchRunner.h"

namespace {

TEST(BatchPlan, LinesExpandToEveryCombinationAndBadLinesAreNamed) {
    const char* text = R"(# two groups and three faults
run level=menu vehicle=0,1 pose=2 frames=300
run level=4 player=sensible,scripts/a.input seed=3
walk level=1
run level=x
run colour=red
run vehicle
)";
    game::BatchPlan plan = game::parseBatchPlan(text, "plan.txt", {0, 2, 5}, "/plans");
    // The first line gives 3 * 2 runs, because "menu" stands for the three levels passed in, {0,
    // 2, 5}, and each is paired with two vehicles. The second gives one run per player. The
    // vehicle changes fastest, so run 1 is level 0 with vehicle 1 and run 5 is level 5.
    ASSERT_EQ(plan.runs.size(), 3u * 2 + 2);
    EXPECT_EQ(plan.runs[0].setup.level, 0);
    EXPECT_EQ(plan.runs[1].setup.vehicle, 1);
    EXPECT_EQ(plan.runs[5].setup.level, 5);
    EXPECT_EQ(plan.runs[5].setup.pose, 2);
    EXPECT_EQ(plan.runs[5].frames, 300);
    EXPECT_EQ(plan.runs[6].inputFile, "");
    EXPECT_EQ(plan.runs[7].inputFile, "/plans/scripts/a.input");
    EXPECT_EQ(plan.runs[7].setup.seed, 3u);
    EXPECT_EQ(plan.runs[7].line, 3);
    ASSERT_EQ(plan.errors.size(), 4u);
    EXPECT_NE(plan.errors[0].find("plan.txt:4:"), std::string::npos) << plan.errors[0];
    EXPECT_NE(plan.errors[1].find("plan.txt:5: level takes whole numbers"), std::string::npos) << plan.errors[1];
    EXPECT_NE(plan.errors[2].find("unknown key \"colour\""), std::string::npos) << plan.errors[2];
    EXPECT_NE(plan.errors[3].find("plan.txt:7: expected key=value"), std::string::npos) << plan.errors[3];
}

// Runs side by side on threads give exactly what they give one after another: nothing is shared.
TEST(BatchRunner, ThreadsChangeNothingAndFaultsStayInTheirRow) {
    game::registerGameTypes();
    game::BatchPlan plan = game::parseBatchPlan(
        "run level=0,1 vehicle=0,1 pose=0,1 frames=240\nrun level=0 player=missing.input frames=10\n", "p", {}, "");
    // A missing input file is no parse error; it shows up later, in the error of the run that
    // needs it.
    ASSERT_TRUE(plan.errors.empty());
    const auto alone = game::playBatch(plan.runs, 1);
    const auto together = game::playBatch(plan.runs, 4);
    ASSERT_EQ(alone.size(), together.size());
    for (size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(alone[i].frames, together[i].frames) << i;
        EXPECT_EQ(alone[i].score, together[i].score) << i;
        EXPECT_EQ(alone[i].impacts, together[i].impacts) << i;
        EXPECT_EQ(alone[i].flyTime, together[i].flyTime) << i;
        EXPECT_EQ(alone[i].error, together[i].error) << i;
    }
    EXPECT_EQ(alone[0].frames, 240);
    EXPECT_NE(alone.back().error.find("missing.input"), std::string::npos) << alone.back().error;
    std::ostringstream csv;
    game::writeBatchCsv(csv, together);
    std::string header;
    std::istringstream rows(csv.str());
    std::getline(rows, header);
    EXPECT_EQ(header.substr(0, 30), "plan_line,level,vehicle,pose,f");
    int count = 0;
    for (std::string row; std::getline(rows, row);) ++count;
    // The header was read off first, so the failed run must have a row too.
    EXPECT_EQ(count, int(plan.runs.size()));
}

} // namespace
