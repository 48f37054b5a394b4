// The shipped jump-and-run scene played by its demo script: onto the moving platform, across on it,
// into the crates and up onto them, with no error or warning logged on the way.
#include "GameTestSupport.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/input/InputScript.h"
#include "engine/physics3d/Physics3D.h"
#include "game/samples/PlatformerController.h"

using namespace engine;
using game::PlatformerController;

namespace {

// Adds nothing to the base; it only gives the test a suite name of its own.
class PlatformerSceneTest : public gametest::GameTest {};

TEST_F(PlatformerSceneTest, TheDemoRunRidesThePlatformPushesACrateAndLandsOnThePile) {
    LogCapture log;
    ASSERT_TRUE(rt.loadSceneNow(3));
    // The script is set once the scene is loaded, so its first frame falls together with the first
    // frame of the loop below.
    rt.setInputScript(
        std::make_unique<InputScript>(InputScript::load(rt.contentPath("demo/platformer-run.input"))));
    auto& hero = component<PlatformerController>("Hero");
    auto& anim = component<AnimationPlayer>("Hero");
    const float crateStart = find("Crate1").transform().position().x;
    int jumps = 0, landings = 0;
    bool rode = false, landedHigh = false;
    for (int f = 0; f < 1300; ++f) {
        // The state before and after each frame is compared, so a jump counts once when it begins
        // and a landing once when it ends, however long the flight lasts.
        const bool wasJumping = hero.IsJumping();
        frames(1);
        jumps += !wasJumping && hero.IsJumping();
        if (wasJumping && !hero.IsJumping()) {
            ++landings;
            landedHigh |= hero.transform().position().y > 3;
        }
        // The frame number belongs to the timing of the demo script: by then the hero has to be
        // standing idle on the lift. If the script or the lift's path changes, this number may
        // have to change too.
        if (f == 760) {
            rode = hero.activePlatform.get() == &find("Lift").transform();
            // The lift may be moving either way in this frame, so only the size of its speed is
            // checked.
            EXPECT_NEAR(std::abs(hero.lastPlatformVelocity.x), 2.5f, 0.1f) << "the platform's speed";
            EXPECT_TRUE(anim.isPlaying("idle"));
        }
    }
    EXPECT_TRUE(rode);
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(landings, 2);
    EXPECT_TRUE(landedHigh) << "the second jump ends on the crates";
    EXPECT_GT(find("Crate1").transform().position().x, crateStart + 3) << "pushed along";
    EXPECT_EQ(log.count("error: ") + log.count("warning: "), 0) << log.text();
}

} // namespace
