// The animation player: wrap modes, cross-fades within a layer, layered weights, queues, the
// readout in the dump and what a broken clip file does.
#include <gtest/gtest.h>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// Constant clips put the arm at a fixed point, so its pose is the weighted sum of the clips.
const char* kClips = R"({"clips": {
  "left":  {"length": 1, "wrap": "loop", "tracks": {"Arm": {"position": [[0, [-1, 0, 0]], [1, [-1, 0, 0]]]}}},
  "right": {"length": 1, "wrap": "loop", "tracks": {"Arm": {"position": [[0, [1, 0, 0]], [1, [1, 0, 0]]]}}},
  "up":    {"length": 1, "layer": 1, "wrap": "loop", "tracks": {"Arm": {"position": [[0, [0, 1, 0]], [1, [0, 1, 0]]]}}},
  "sweep": {"wrap": "loop", "tracks": {"Arm": {"position": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}}},
  "shot":  {"wrap": "once", "tracks": {"Arm": {"position": [[0, [0, 0, 0]], [0.5, [2, 0, 0]]]}}},
  "stay":  {"wrap": "hold", "tracks": {"Arm": {"position": [[0, [0, 0, 0]], [0.5, [2, 0, 0]]]}}},
  "plain": {"tracks": {"Arm": {"position": [[0, [0, 0, 0]], [1, [1, 0, 0]]]},
                       "": {"rotation": [[0, [0, 0, 0]], [1, [0, 0, 90]]]}}}
}})";

const char* kFigure =
    R"({"name": "Figure", "components": [{"type": "AnimationPlayer", "clips": "anim/test.json"}],
  "children": [{"name": "Arm", "position": [0, 0, 4]}]})";

// Exact in binary, so clip ends fall on frames.
constexpr float kDt = 1.0f / 32;

class AnimationPlayerTest : public ::testing::Test {
  protected:
    AnimationPlayerTest() { ClipLibrary::of(rt).add("anim/test.json", kClips); }
    AnimationPlayer& figure(const char* json = kFigure) {
        Object& root = SceneFile::loadText(rt.scene(), json, "figure.json");
        player = root.get<AnimationPlayer>();
        arm = root.findChild("Arm");
        return *player;
    }
    void run(float seconds) {
        for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i) rt.frame(kDt);
    }
    Vec3 armAt() const { return arm ? arm->transform().localPosition() : Vec3(NAN); }
    float weight(const std::string& name) { return player->state(name)->weight; }

    Runtime rt;
    AnimationPlayer* player = nullptr;
    Object* arm = nullptr;
};

TEST_F(AnimationPlayerTest, WrapModesLoopStopOrHoldAtTheEnd) {
    struct Case {
        const char* clip;
        WrapMode playerMode;
        float after;
        bool playing;
        float time, x;
    } cases[] = {
        {"sweep", WrapMode::Once, 1.25f, true, 0.25f, 0.25f}, // second round
        {"shot", WrapMode::Loop, 0.6f, false, 0, 0},          // ended: the arm is back at rest
        {"stay", WrapMode::Once, 5.0f, true, 0.5f, 2},        // the last frame, for ever
        {"plain", WrapMode::Loop, 1.25f, true, 0.25f, 0.25f}, // "default" takes the player's mode
        {"plain", WrapMode::Once, 1.25f, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " for " + std::to_string(c.after) + " s");
        AnimationPlayer& p = figure();
        p.wrapMode = c.playerMode;
        p.play(c.clip);
        run(c.after);
        EXPECT_EQ(p.isPlaying(c.clip), c.playing);
        EXPECT_NEAR(p.state(c.clip)->time, c.time, 1e-3f);
        EXPECT_NEAR(armAt().x, c.x, 1e-3f);
        EXPECT_NEAR(armAt().z, c.playing ? 0 : 4, 1e-4f)
            << "keys are local positions; at rest again once stopped";
    }
}

TEST_F(AnimationPlayerTest, CrossFadeSwapsClipsOfOneLayerAndLeavesTheOthers) {
    AnimationPlayer& p = figure();
    p.play("left");
    p.play("up");
    p.blend("up", 0.5f, 0);
    run(0.1f);
    // Layer 1 takes half, layer 0 the rest.
    EXPECT_NEAR(armAt().x, -0.5f, 1e-4f);
    EXPECT_NEAR(armAt().y, 0.5f, 1e-4f);

    for (int i = 0; i < 8; ++i) { // asked every frame, as a controller does: the same fade
        p.crossFade("right", 0.5f);
        run(kDt);
    }
    EXPECT_NEAR(weight("left"), 0.5f, 1e-4f);
    EXPECT_NEAR(weight("right"), 0.5f, 1e-4f);
    EXPECT_NEAR(armAt().x, 0, 1e-4f);
    EXPECT_TRUE(p.isPlaying("up"));
    EXPECT_NEAR(weight("up"), 0.5f, 1e-4f) << "another layer's clip is not faded";
    for (int i = 0; i < 8; ++i) {
        p.crossFade("right", 0.5f);
        run(kDt);
    }
    EXPECT_FALSE(p.isPlaying("left")) << "faded out to 0 stops the clip";
    EXPECT_NEAR(weight("right"), 1, 1e-4f);
    EXPECT_NEAR(armAt().x, 0.5f, 1e-4f);

    // Fading back while the first fade is half done starts from where the weights are.
    p.crossFade("left", 0.5f);
    run(0.25f);
    EXPECT_NEAR(weight("left"), 0.5f, 1e-4f);
    EXPECT_NEAR(weight("right"), 0.5f, 1e-4f);
}

TEST_F(AnimationPlayerTest, WeightsBelowOneLeaveTheRestPoseTheRest) {
    AnimationPlayer& p = figure();
    p.blend("left", 0.5f, 0.5f); // a whole weight per half second: 0.5 is reached in 0.25 s
    run(0.125f);
    EXPECT_NEAR(weight("left"), 0.25f, 1e-4f);
    EXPECT_NEAR(armAt().x, -0.25f, 1e-4f);
    EXPECT_NEAR(armAt().z, 3, 1e-4f);
    run(1.0f);
    EXPECT_NEAR(armAt().x, -0.5f, 1e-4f);
    EXPECT_NEAR(armAt().z, 2, 1e-4f);

    // Blending to 0 keeps a clip playing at no weight until it ends by itself.
    p.play("shot");
    p.blend("shot", 0, 0.3f);
    run(0.3f);
    EXPECT_TRUE(p.isPlaying("shot"));
    EXPECT_NEAR(weight("shot"), 0, 1e-6f);
    run(0.3f);
    EXPECT_FALSE(p.isPlaying("shot"));
}

TEST_F(AnimationPlayerTest, AQueuedClipWaitsForTheClipsOfItsLayerPlayingNow) {
    AnimationPlayer& p = figure();
    p.play("up"); // loops on layer 1 for ever and must not hold up layer 0
    p.play("shot");
    p.playQueued("stay");
    run(0.5f - kDt);
    EXPECT_FALSE(p.isPlaying("stay"));
    run(kDt);
    EXPECT_FALSE(p.isPlaying("shot"));
    EXPECT_TRUE(p.isPlaying("stay")) << "starts in the frame the other ends";
    EXPECT_NEAR(p.state("stay")->time, 0, 1e-6f);

    // Nothing playing in the layer: at once. A stopped clip drops its place in the queue.
    p.stop("stay");
    p.playQueued("right");
    EXPECT_TRUE(p.isPlaying("right"));
    p.play("shot");
    p.playQueued("stay");
    p.stop("stay");
    run(1.0f);
    EXPECT_FALSE(p.isPlaying("stay"));
}

TEST_F(AnimationPlayerTest, TheDumpListsPlayingClipsWithWeightsAndShares) {
    AnimationPlayer& p = figure();
    p.play("left");
    p.play("up");
    p.blend("up", 0.25f, 0);
    p.state("left")->speed = 2;
    run(0.125f);
    Json dump = dumpComponents(rt.scene(), {"AnimationPlayer"});
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_EQ(dump[0]["path"], "Figure");
    const Json& playing = dump[0]["fields"]["playing"];
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0]["name"], "up");
    EXPECT_NEAR(playing[0]["share"].get<float>(), 0.25f, 1e-5f);
    EXPECT_EQ(playing[1]["name"], "left");
    EXPECT_EQ(playing[1]["wrap"], "loop");
    EXPECT_NEAR(playing[1]["weight"].get<float>(), 1, 1e-5f);
    EXPECT_NEAR(playing[1]["share"].get<float>(), 0.75f, 1e-5f);
    EXPECT_NEAR(playing[1]["time"].get<float>(), 0.25f, 1e-4f);

    // The readout is the player's own: content that tries to set it is refused with its place.
    try {
        SceneFile::loadText(rt.scene(),
                            R"({"name": "X", "components": [{"type": "AnimationPlayer", "playing": []}]})",
                            "bad.json");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.json: X: AnimationPlayer.playing"), std::string::npos)
            << e.what();
    }
}

TEST_F(AnimationPlayerTest, BrokenClipFilesAndUnknownNamesAreLoggedOnceAndPlayNothing) {
    ClipLibrary::of(rt).add(
        "anim/broken.json",
        R"({"clips": {"idle": {"tracks": {"Arm": {"position": [[1, [0, 0, 0]], [0.5, [1, 0, 0]]]}}}}})");
    ClipLibrary::of(rt).add("anim/stray.json",
                            R"({"clips": {"idle": {"tracks": {"Hand": {"position": [[0, [0, 0, 0]]]}}}}})");
    struct Case {
        const char* clips;
        const char* expect;
    } cases[] = {
        {"anim/broken.json", "Figure: AnimationPlayer.clips: anim/broken.json: clips/idle: "
                             "tracks.Arm.position[1]: key times must rise"},
        {"anim/none.json", "Figure: AnimationPlayer.clips: anim/none.json: cannot read the clip file"},
        {"anim/stray.json", "Figure: AnimationPlayer.clips: anim/stray.json animates children this "
                            "object does not have: \"Hand\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clips);
        LogCapture log;
        std::string json = kFigure;
        json.replace(json.find("anim/test.json"), 14, c.clips);
        AnimationPlayer& p = figure(json.c_str());
        p.play("idle");
        p.crossFade("nothing", 0.3f);
        p.playQueued("nothing");
        p.blend("nothing", 1, 0.1f);
        p.stop("nothing");
        run(0.5f);
        EXPECT_TRUE(log.contains(c.expect)) << log.text();
        EXPECT_EQ(log.count("\n"), 1) << log.text();
        EXPECT_NEAR(armAt().z, 4, 1e-6f);
    }
}

} // namespace
