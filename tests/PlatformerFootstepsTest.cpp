// Footsteps of the jump-and-run character: one per stride on ground a surface names, one at each
// landing, none on untagged ground, each leaving a puff that goes again.
#include "game/samples/PlatformerFootsteps.h"
#include "GameTestSupport.h"
#include "engine/physics3d/Physics3D.h"

using namespace engine;
using game::PlatformerFootsteps;

namespace {

class PlatformerFootstepsTest : public gametest::GameTest {
  protected:
    // The three grounds are each 20 long and meet end to end, with their tops at y = 0: Grass from
    // x = -10 to 10, Stone from 10 to 30, Bare from 30 to 50. The hero starts at -8, so running
    // right crosses them in that order.
    PlatformerFootsteps& course() {
        load(R"({"name": "Course", "children": [
          {"name": "Keys", "components": [{"type": "KeyBindings", "keys": [["Space", "Jump"]]}]},
          {"name": "Grass", "tag": "Grass", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider3D", "size": [20, 1, 6]}]},
          {"name": "Stone", "tag": "Stone", "position": [20, -0.5, 0], "components": [{"type": "BoxCollider3D", "size": [20, 1, 6]}]},
          {"name": "Bare", "position": [40, -0.5, 0], "components": [{"type": "BoxCollider3D", "size": [20, 1, 6]}]},
          {"name": "Hero", "position": [-8, 1.02, 0], "components": [
            {"type": "CapsuleCollider3D", "radius": 0.4, "height": 2}, {"type": "CharacterMover"},
            {"type": "PlatformerController"}, {"type": "SoundSource", "playOnStart": false},
            {"type": "PlatformerFootsteps", "strideLength": 2, "surfaces": [
              {"tag": "Grass", "clip": {"clip": "step3"}, "dust": "#00ff00"},
              {"tag": "Stone", "clip": {"clip": "step2"}, "pitch": 1.5, "dust": "#808080"}]}]}]})");
        return component<PlatformerFootsteps>("Hero");
    }
    float heroX() { return find("Hero").transform().position().x; }
    int puffs() { return int(rt.scene().findAll<game::FootstepPuff>().size()); }
};

TEST_F(PlatformerFootstepsTest, EachStrideOnANamedSurfaceIsAStepWithAPuff) {
    PlatformerFootsteps& steps = course();
    // The drop of 0.02 onto the floor happens in these frames too and must not count as a landing
    // step.
    frames(20);
    EXPECT_EQ(steps.stepCount, 0) << "standing still";
    rt.input().setKey("Right", true);
    int onGrass = 0, puffsSeen = 0;
    // Stops at 9, one unit before the stone, so the count belongs to the grass alone. The way from
    // -8 to 9 is 17 units; 17 / 2 is an integer division giving 8, and the tolerance takes up
    // where the stride began.
    while (heroX() < 9) {
        frames(1);
        onGrass = steps.stepCount;
        puffsSeen = std::max(puffsSeen, puffs());
    }
    EXPECT_NEAR(onGrass, 17 / 2, 1) << "one step per 2 units";
    EXPECT_EQ(steps.lastSurface, "Grass");
    EXPECT_GE(puffsSeen, 1);
    while (heroX() < 29) frames(1);
    EXPECT_EQ(steps.lastSurface, "Stone");
    // From 9 to 29 are 20 units, ten strides of 2.
    EXPECT_NEAR(steps.stepCount - onGrass, 10, 1);
    const int beforeBare = steps.stepCount;
    while (heroX() < 45) frames(1);
    // The stone goes on to x = 30, so one more step may fall between 29 and the bare ground.
    EXPECT_LE(steps.stepCount - beforeBare, 1) << "untagged ground is silent";
    rt.input().setKey("Right", false);
    frames(30);
    EXPECT_EQ(puffs(), 0) << "puffs go again";
}

TEST_F(PlatformerFootstepsTest, ALandingIsAStep) {
    PlatformerFootsteps& steps = course();
    frames(20);
    rt.input().setKey("Space", true);
    frames(1);
    rt.input().setKey("Space", false);
    // Long enough for a short jump to go up and come down. The count of 1 also shows that the
    // take-off itself makes no step.
    frames(40);
    EXPECT_EQ(steps.stepCount, 1);
    EXPECT_EQ(steps.lastSurface, "Grass");
}

} // namespace
