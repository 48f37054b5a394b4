// The jump-and-run character's clips: chosen from the controller's state every frame, the jump clips
// over the ground clips, and a clip file that lacks some of them.
#include "GameTestSupport.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/physics3d/Physics3D.h"
#include "game/samples/PlatformerController.h"

using namespace engine;
using game::PlatformerController;

namespace {

// Clips without tracks: only their states matter here.
std::string clipFile(std::vector<std::string> names) {
    // Builds the JSON by hand: the separator goes before each entry but the first, so no comma
    // trails. {"idle", "run"} gives two entries inside "clips", each one second long, and an empty
    // list gives an empty "clips" object.
    std::string s = R"({"clips": {)";
    for (size_t i = 0; i < names.size(); ++i)
        s += (i ? ", \"" : "\"") + names[i] + R"(": {"length": 1, "tracks": {}})";
    return s + "}}";
}

// The clip files are put into the library in the constructor, so their paths already resolve when
// a test loads a scene that names them.
class PlatformerAnimationTest : public gametest::GameTest {
  protected:
    PlatformerAnimationTest() {
        ClipLibrary::of(rt).add(
            "anim/all.json", clipFile({"idle", "walk", "run", "jump", "jumpFall", "jumpLand", "ledgeFall"}));
        ClipLibrary::of(rt).add("anim/some.json", clipFile({"idle", "run", "jump"}));
    }
    // Loads the course and returns the hero's player. The floor is 200 wide and centred at ledgeX
    // - 100, so its right edge lies at ledgeX: 3 puts the centre at -97 and the edge at -97 + 100
    // = 3. The text has to fit the 2000 bytes, because snprintf cuts off what is longer and the
    // JSON would end early.
    AnimationPlayer& hero(const char* clips = "anim/all.json", float ledgeX = 100) {
        char json[2000];
        std::snprintf(json, sizeof json, R"({"name": "Course", "children": [
            {"name": "Floor", "position": [%g, -0.5, 0], "components": [{"type": "BoxCollider3D", "size": [200, 1, 20]}]},
            {"name": "Keys", "components": [{"type": "KeyBindings", "keys": [["Space", "Jump"]]}]},
            {"name": "Hero", "position": [0, 1.02, 0], "components": [
              {"type": "CapsuleCollider3D", "radius": 0.4, "height": 2}, {"type": "CharacterMover"},
              {"type": "PlatformerController"}, {"type": "AnimationPlayer", "clips": "%s"},
              {"type": "PlatformerPlayerAnimation"}]}]})",
                      ledgeX - 100, clips);
        load(json, "hero.json");
        return component<AnimationPlayer>("Hero");
    }
    PlatformerController& controller() { return component<PlatformerController>("Hero"); }
    float weight(const char* clip) { return component<AnimationPlayer>("Hero").state(clip)->weight; }
};

TEST_F(PlatformerAnimationTest, GroundClipsFollowTheControllerAndALedgeFallWaitsForHangTime) {
    AnimationPlayer& p = hero("anim/all.json", 3); // the floor ends at x = 3
    // The hero starts with its capsule 0.02 above the floor, so it needs some frames to settle
    // before the ground clips can be judged.
    frames(40);
    EXPECT_TRUE(p.isPlaying("idle"));
    EXPECT_NEAR(weight("idle"), 1, 1e-4f);
    EXPECT_EQ(p.state("run")->speed, 1.5f);
    EXPECT_EQ(p.state("walk")->speed, 2.5f);
    EXPECT_EQ(p.state("jump")->layer, 1);

    rt.input().setHeld(InputSource::Script, "Fire1", true);
    rt.input().setKey("Right", true);
    frames(6);
    EXPECT_TRUE(p.isPlaying("walk"));
    // Six frames of a 0.3 s fade: 0.1 / 0.3 gives a weight of about 0.33.
    EXPECT_NEAR(weight("walk"), 6 / 60.0f / 0.3f, 0.02f) << "cross-faded over 0.3 s";
    rt.input().setHeld(InputSource::Script, "Fire1", false);
    frames(20);
    EXPECT_TRUE(p.isPlaying("run"));
    EXPECT_FALSE(p.isPlaying("walk"));

    // The guard ends the loop if the edge is not reached. It then stands above 300, so the
    // assertion stops the test instead of letting it hang.
    int guard = 0;
    while (controller().controller->isGrounded() && guard++ < 300) frames(1);
    ASSERT_LT(guard, 300) << "never left the floor";
    // The clip waits for 0.05 s of hang time, which is three frames at 60 per second. The first
    // two frames in the air must not show it yet; four frames after leaving the floor, about 0.067
    // s, it must play.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(p.isPlaying("ledgeFall")) << "off the ground for " << controller().GetHangTime() << " s";
        frames(1);
    }
    frames(2);
    EXPECT_GE(controller().GetHangTime(), 0.05f);
    EXPECT_TRUE(p.isPlaying("ledgeFall"));
    EXPECT_FALSE(controller().IsJumping());
}

TEST_F(PlatformerAnimationTest, JumpClipsPlayOverTheGroundClipsFromTakeOffToLanding) {
    AnimationPlayer& p = hero();
    frames(40);
    // Held: a high jump, a second in the air.
    rt.input().setHeld(InputSource::Script, "Jump", true);
    frames(1);
    EXPECT_TRUE(p.isPlaying("jump"));
    EXPECT_TRUE(p.isPlaying("idle")) << "layer 0 goes on underneath";
    EXPECT_FALSE(p.isPlaying("jumpFall"));
    // At double speed the one-second clip takes 0.5 s, or 30 frames. With the take-off frame 32
    // have passed, so "jump" is over while the held button keeps the hero in the air.
    frames(31); // "jump" lasts 1 s at twice its speed
    rt.input().setHeld(InputSource::Script, "Jump", false);
    ASSERT_TRUE(controller().IsJumping());
    EXPECT_FALSE(p.isPlaying("jump"));
    EXPECT_TRUE(p.isPlaying("jumpFall")) << "queued behind the jump";
    int guard = 0;
    while (controller().IsJumping() && guard++ < 300) frames(1);
    EXPECT_FALSE(p.isPlaying("jumpFall"));
    EXPECT_TRUE(p.isPlaying("jumpLand"));
    // The weight is read in the landing frame, so the check compares the drop since then: 9 frames
    // are 0.15 s, half of the fade, hence a loss of 0.5.
    const float landed = weight("jumpLand");
    frames(9);
    EXPECT_NEAR(landed - weight("jumpLand"), 9 / 60.0f / 0.3f, 0.02f) << "faded out over 0.3 s";
    frames(20);
    EXPECT_FALSE(p.isPlaying("jumpLand")) << "a third of a second at three times its speed";
}

TEST_F(PlatformerAnimationTest, MissingClipsAreOneLineAndTheRestStillPlays) {
    // The capture has to exist before the scene is loaded, or the line about the missing clips
    // would not be counted.
    LogCapture log;
    AnimationPlayer& p = hero("anim/some.json");
    frames(10);
    EXPECT_EQ(
        log.count("Course/Hero: AnimationPlayer.clips: anim/some.json has no clip \"walk\", \"jumpFall\", "
                  "\"jumpLand\", \"ledgeFall\""),
        1)
        << log.text();
    // Counting line ends counts every logged line, so an unexpected extra message fails here even
    // if its text is unknown.
    EXPECT_EQ(log.count("\n"), 1) << log.text();
    rt.input().setHeld(InputSource::Script, "Jump", true);
    frames(1);
    rt.input().setHeld(InputSource::Script, "Jump", false);
    // The guard < 5 part runs at least five frames, so the loop cannot end at once if the jump has
    // not begun.
    int guard = 0;
    while ((controller().IsJumping() || guard < 5) && guard++ < 300) frames(1);
    EXPECT_TRUE(p.isPlaying("idle"));
    EXPECT_EQ(log.count("\n"), 1) << "nothing more on the way";
}

} // namespace
