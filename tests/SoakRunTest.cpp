#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/playtest/SoakRun.h"

// The soak keeps play going: after a finish, "Play again" on the result panel starts the next run,
// and once a game minute it reports what the scene holds.
TEST(SoakRun, PlayAgainFollowsEveryFinishAndEachMinuteIsReported) {
    game::registerGameTypes();
    engine::Runtime rt;
    rt.prefs().setInt("curLevel", 0);
    rt.prefs().setInt("curPlayer", 1); // the truck: the quickest to Meadow's finish
    ASSERT_TRUE(rt.loadSceneNow(2));
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    game::SoakRun soak(out);
    for (long f = 0; f < 60L * 62; ++f) {
        rt.frame(1.0f / 60);
        soak.afterFrame(rt);
    }
    std::fclose(out);
    const std::string report(text, size);
    std::free(text);
    EXPECT_GE(soak.runsFinished(), 2);
    EXPECT_EQ(soak.runsStarted(), soak.runsFinished() + 1) << "each finish was followed by a new run";
    EXPECT_EQ(rt.sceneIndex(), 2);
    EXPECT_NE(report.find("soak: second 0, runs 0, finished 0, objects "), std::string::npos) << report;
    EXPECT_NE(report.find("soak: second 60, runs "), std::string::npos) << report;
}
