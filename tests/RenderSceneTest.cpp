/*
 * Loads small JSON scenes, runs or draws them, and checks single pixels, particle positions and
 * logged messages. SceneRig holds a Runtime with a fixed main camera, and tests change its
 * components directly between draws. Drawing and simulating are separate: drawScene only paints
 * the present state, while Runtime::frame moves time on. Pixels are looked up through the camera's
 * own projection and come from the last picture drawn, so a draw has to follow each change before
 * reading. The final test compares a whole demo scene with a stored picture.
 */
#include "RenderPixels.h"

#include "engine/runtime/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffects.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteRenderer.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;
using namespace render_test;

namespace {

// Screen text for the scene tests; the real UI lives elsewhere.
class TestLabel : public Component, public ScreenOverlay {
  public:
    std::string text;
    int size = 28;
    Color color;
    Vec2 position{0, 0};
    // Binds the JSON keys to the members; the scene texts below set the label through these names.
    static void fields(FieldList<TestLabel>& f) {
        f.add("text", &TestLabel::text).add("size", &TestLabel::size).add("color", &TestLabel::color);
        f.add("position", &TestLabel::position);
    }
    // The position is in canvas pixels, not world units, so moving the camera does not move the
    // text.
    void drawOverlay(RenderContext& context) override { context.text.draw(text, size, color, position); }
};

// The registry is global while each rig calls this, so the flag keeps the type from being added
// twice. It has to run before a scene that names RenderTestLabel is loaded.
void registerTestLabel() {
    static bool done = false;
    if (!done) Registry::global().add<TestLabel>("RenderTestLabel");
    done = true;
}

// A file that cannot be opened gives an empty string here rather than an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A camera at (0, 0) showing 10 units of height: 54 pixels per unit.
constexpr const char* kCameraObject =
    R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 5,
        "backgroundColor": "#000000"}]})";

// The runtime is declared before the reference to its render service, because members are
// initialised in that order.
struct SceneRig {
    Runtime rt;
    RenderService& render = RenderService::of(rt);

    // Takes the extra objects as JSON separated by commas, without a leading or trailing one; an
    // empty string leaves just the camera under Root. The source name and the object path, as in
    // "render-test.json: Root/X", come back in the error texts checked below.
    explicit SceneRig(const std::string& childrenJson) {
        registerTestLabel();
        SceneFile::loadText(rt.scene(),
                            std::string(R"({"name": "Root", "children": [)") + kCameraObject +
                                (childrenJson.empty() ? "" : ", " + childrenJson) + "]}",
                            "render-test.json");
    }
    // Use this for the first probe after a change and pixelAtWorld for further probes of the same
    // picture.
    uint32_t drawAndRead(Vec2 world) {
        render.drawScene(rt.scene());
        return pixelAtWorld(world);
    }
    // With the camera at the origin, world (2, 1) is pixel (480 + 2 * 54, 270 - 54) = (588, 216).
    // The fraction is cut off, so probes should keep a little distance from edges. The scene needs
    // an active camera, and the point has to be in view.
    uint32_t pixelAtWorld(Vec2 world) {
        Vec2 s = Camera::main(rt.scene())->view().worldToScreen(world);
        return render.canvas().pixel(int(s.x), int(s.y));
    }
    // The object must exist in the scene under that name.
    template <class T> T* find(const std::string& object) { return rt.scene().findObject(object)->get<T>(); }
};

} // namespace

TEST(RenderCamera, ScreenAndWorldRoundTrip) {
    struct Case {
        Vec2 cameraAt;
        float size;
    };
    // The view is 540 pixels high and shows twice the size: 54 pixels per unit at size 5, about 16
    // at 17 and 360 at 0.75.
    for (Case c : {Case{{0, 0}, 5}, Case{{12.5f, -3}, 17}, Case{{-400, 80}, 0.75f}}) {
        CameraView view{c.cameraAt, c.size};
        EXPECT_EQ(view.worldToScreen(c.cameraAt), Vec2(480, 270));
        Vec2 top = view.worldToScreen(c.cameraAt + Vec2(0, c.size));
        EXPECT_NEAR(top.y, 0, 1e-3f) << "the size is the half height";
        for (Vec2 screen : {Vec2(0, 0), Vec2(960, 540), Vec2(123.5f, 400.25f)}) {
            // The slack is for float rounding. Near x = -400 neighbouring floats are about 0.00003
            // apart, which at 360 pixels per unit is already about 0.01 of a pixel.
            Vec2 back = view.worldToScreen(view.screenToWorld(screen));
            EXPECT_NEAR(back.x, screen.x, 1e-2f);
            EXPECT_NEAR(back.y, screen.y, 1e-2f);
        }
        Vec2 rightUp = view.worldToScreen(c.cameraAt + Vec2(1, 1));
        EXPECT_GT(rightUp.x, 480) << "world x and screen x agree";
        EXPECT_LT(rightUp.y, 270) << "world up is screen up";
    }
}

TEST(RenderCamera, MainCameraIsTheTaggedOneAndFollowsItsObject) {
    SceneRig rig(R"({"name": "Other", "position": [50, 0], "components": [{"type": "Camera"}]})");
    Camera* main = Camera::main(rig.rt.scene());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->object().name(), "Cam");
    // Moves the camera's object, not the camera itself; the conversions below must see the new
    // position at once.
    main->transform().setPosition2({3, 4});
    // The point under the camera lands in the middle of the canvas, and z passes through
    // unchanged.
    Vec3 screen = main->worldToScreenPoint({3, 4, 7});
    EXPECT_EQ(screen, Vec3(480, 270, 7));
    // 54 pixels right of the centre is one unit, 108 pixels up is two, so the camera at (3, 4)
    // gives (4, 6).
    Vec3 world = main->screenToWorldPoint({480 + 54, 270 - 108, 0});
    EXPECT_NEAR(world.x, 4, 1e-4f);
    EXPECT_NEAR(world.y, 6, 1e-4f);
    // With the tagged camera inactive the lookup falls back to the untagged one.
    main->object().setActive(false);
    EXPECT_EQ(Camera::main(rig.rt.scene())->object().name(), "Other");
}

TEST(RenderSprites, DrawWhereTheCameraSaysWithTheirTransform) {
    SceneRig rig(R"(
        {"name": "Box", "position": [2, 1], "components": [{"type": "SpriteRenderer", "color": "#ff0000"}]},
        {"name": "Arm", "position": [-3, 0], "rotation": 90, "scale": [2, 2], "children": [
            {"name": "Hand", "position": [1, 0], "components": [
                {"type": "SpriteRenderer", "shape": "circle", "size": [0.5, 0.5], "color": "#00ff00"}]}]},
        {"name": "Stick", "position": [0, -3], "components": [{"type": "SpriteRenderer", "shape": "capsule",
            "size": [2, 0.4], "color": "#0000ff"}]})");
    // The box has no size in the JSON and is one unit wide, so its right edge is at 2.5. The
    // probes at 2.45 and 2.55 are each under three pixels from it.
    EXPECT_EQ(rig.drawAndRead({2, 1}), 0xffff0000u);
    EXPECT_EQ(rig.pixelAtWorld({2.45f, 1.45f}), 0xffff0000u);
    EXPECT_EQ(rig.pixelAtWorld({2.55f, 1}), 0xff000000u);
    // The hand sits one local unit along the turned, doubled arm: at (-3, 2), radius 0.5.
    EXPECT_EQ(rig.pixelAtWorld({-3, 2}), 0xff00ff00u);
    // The size of 0.5 is doubled by the arm to a diameter of 1, so the circle's top is at y = 2.5,
    // between these two probes.
    EXPECT_EQ(rig.pixelAtWorld({-3, 2.4f}), 0xff00ff00u);
    EXPECT_EQ(rig.pixelAtWorld({-3, 2.6f}), 0xff000000u);
    // A wide capsule lies along x.
    EXPECT_EQ(rig.pixelAtWorld({0.9f, -3}), 0xff0000ffu);
    // The capsule is 0.4 thick, so it ends 0.2 below its centre line, at y = -3.2.
    EXPECT_EQ(rig.pixelAtWorld({0, -3.3f}), 0xff000000u);

    // Two ways to hide a sprite: disabling the component itself, and deactivating the parent,
    // which has to take the hand with it.
    rig.find<SpriteRenderer>("Box")->setEnabled(false);
    rig.rt.scene().findObject("Arm")->setActive(false);
    EXPECT_EQ(rig.drawAndRead({2, 1}), 0xff000000u);
    EXPECT_EQ(rig.pixelAtWorld({-3, 2}), 0xff000000u);
    // Fully transparent sprites (hidden bone overlays) draw nothing either.
    rig.find<SpriteRenderer>("Stick")->color = Color{0, 0, 0, 0};
    rig.find<SpriteRenderer>("Stick")->shape = SpriteShape::Box;
    EXPECT_EQ(rig.drawAndRead({0, -3}), 0xff000000u);
}

TEST(RenderSprites, SortingOrderThenCreationOrder) {
    SceneRig rig(R"(
        {"name": "A", "components": [{"type": "SpriteRenderer", "color": "#ff0000", "sortingOrder": 2}]},
        {"name": "B", "components": [{"type": "SpriteRenderer", "color": "#00ff00", "sortingOrder": 1}]},
        {"name": "C", "position": [3, 0], "components": [{"type": "SpriteRenderer", "color": "#ff0000"}]},
        {"name": "D", "position": [3, 0], "components": [{"type": "SpriteRenderer", "color": "#0000ff"}]})");
    EXPECT_EQ(rig.drawAndRead({0, 0}), 0xffff0000u) << "higher order on top although created first";
    EXPECT_EQ(rig.pixelAtWorld({3, 0}), 0xff0000ffu) << "same order: the later one on top";
    // A changed order has to count at the next draw, so the order found at load time must not be
    // kept.
    rig.find<SpriteRenderer>("B")->sortingOrder = 5;
    EXPECT_EQ(rig.drawAndRead({0, 0}), 0xff00ff00u);
}

TEST(RenderSprites, PolygonAndContentErrors) {
    SceneRig rig(R"({"name": "Ell", "components": [{"type": "SpriteRenderer", "shape": "polygon",
        "color": "#ffffff", "points": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]]}]})");
    // The first probe is in the upright arm of the L. The second is within the shape's bounding
    // box but outside its outline, so filling the box would be caught.
    EXPECT_EQ(rig.drawAndRead({0.5f, 1.5f}), 0xffffffffu);
    EXPECT_EQ(rig.pixelAtWorld({1.5f, 1.5f}), 0xff000000u) << "the notch of the L stays empty";

    struct Bad {
        const char* component;
        const char* error;
    };
    // Each case pairs a faulty component with the complete message: source, object path, field and
    // what is wrong. 1e39 is a valid double but exceeds the largest float, about 3.4e38.
    for (Bad b :
         {Bad{R"({"type": "SpriteRenderer", "shape": "star"})",
              "render-test.json: Root/X: SpriteRenderer.shape: unknown shape \"star\"; use box, circle, "
              "capsule, polygon or bone"},
          Bad{R"({"type": "MeshRenderer", "material": {"colour": "#ffffff"}})",
              "render-test.json: Root/X: MeshRenderer.material: unknown key \"colour\"; "
              "use color, texture, textureOffset, textureScale"},
          Bad{R"({"type": "MeshRenderer", "material": {"textureScale": [1, 1e39]}})",
              "render-test.json: Root/X: MeshRenderer.material.textureScale: number 1e+39 is beyond the float range"}}) {
        try {
            // Loading happens in the constructor, so it has to throw there; the next line is
            // reached only when the bad scene was accepted.
            SceneRig bad(std::string(R"({"name": "X", "components": [)") + b.component + "]}");
            ADD_FAILURE() << "expected a load error for " << b.component;
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), b.error);
        }
    }
}

TEST(RenderLines, WorldAndLocalSpace) {
    SceneRig rig(R"(
        {"name": "World", "position": [100, 100], "components": [{"type": "LineRenderer", "width": 0.3,
            "color": "#ffffff", "points": [[-4, -4], [-4, 4]]}]},
        {"name": "Local", "position": [2, 0], "rotation": 90, "components": [{"type": "LineRenderer",
            "useWorldSpace": false, "width": 0.3, "color": "#ff0000", "points": [[0, 0], [3, 0]]}]})");
    // The object stands at (100, 100), far out of view, so the line shows only if its points are
    // taken as they are.
    EXPECT_EQ(rig.drawAndRead({-4, 0}), 0xffffffffu) << "world points ignore the object";
    // Turned by 90 degrees about (2, 0), the line runs from (2, 0) up to (2, 3). Unturned it would
    // run to (5, 0) and cover the probe at (4, 0).
    EXPECT_EQ(rig.pixelAtWorld({2, 2}), 0xffff0000u) << "local points turn with it";
    EXPECT_EQ(rig.pixelAtWorld({4, 0}), 0xff000000u);
    auto* line = rig.find<LineRenderer>("Local");
    line->setPositionCount(3);
    // Local (3, 3) turns to (-3, 3) and lands at (-1, 3). The new piece goes from (2, 3) to there,
    // and the probe at (0.5, 3) is its middle.
    line->setPosition(2, {3, 3, 0});
    EXPECT_EQ(rig.drawAndRead({0.5f, 3}), 0xffff0000u);
    LogCapture log;
    // Three points have the indices 0 to 2, so 3 is the first one outside. It is reported in the
    // log with the object's path, and the capture has to exist before the call.
    line->setPosition(3, {0, 0, 0});
    EXPECT_TRUE(log.contains("Root/Local: LineRenderer point 3 is outside its 3 points"));
}

TEST(RenderMeshes, MaterialColourTextureOffsetAndBadIndices) {
    SceneRig rig(R"({"name": "Quad", "position": [-2, -2], "components": [
        {"type": "MeshFilter", "vertices": [[0, 0], [4, 0], [4, 4], [0, 4]], "triangles": [0, 1, 2, 0, 2, 3],
         "uv": [[0, 0], [2, 0], [2, 2], [0, 2]]},
        {"type": "MeshRenderer", "material": {"color": "#4080ff"}}]})");
    // The quad spans -2 to 2 in both directions, so the origin is its centre and x = 2.5 is just
    // outside.
    EXPECT_EQ(rig.drawAndRead({0, 0}), 0xff4080ffu);
    EXPECT_EQ(rig.pixelAtWorld({2.5f, 0}), 0xff000000u);

    auto* renderer = rig.find<MeshRenderer>("Quad");
    renderer->material.texture = "checker";
    rig.render.drawScene(rig.rt.scene());
    // Copied out, because the comparisons need this picture after further draws.
    std::vector<uint32_t> before(static_cast<uint32_t*>(rig.render.frame()->pixels),
                                 static_cast<uint32_t*>(rig.render.frame()->pixels) + 960 * 540);
    renderer->material.textureOffset = {0.1f, 0}; // not a whole period of the checker (a quarter is)
    rig.render.drawScene(rig.rt.scene());
    std::vector<uint32_t> after(static_cast<uint32_t*>(rig.render.frame()->pixels),
                                static_cast<uint32_t*>(rig.render.frame()->pixels) + 960 * 540);
    EXPECT_NE(before, after) << "the offset scrolls the texture";
    // One unit of offset is a full repeat of the texture, so the picture has to match the first
    // one byte for byte.
    renderer->material.textureOffset = {1, 0};
    rig.render.drawScene(rig.rt.scene());
    EXPECT_TRUE(SDL_memcmp(rig.render.frame()->pixels, before.data(), before.size() * 4) == 0)
        << "a whole repeat looks the same";

    LogCapture log;
    // The mesh has four vertices, so valid indices are 0 to 3.
    rig.find<MeshFilter>("Quad")->triangles.push_back(9);
    // Draws twice on purpose: the bad index is reported once, not again with each frame.
    rig.render.drawScene(rig.rt.scene());
    rig.render.drawScene(rig.rt.scene());
    EXPECT_EQ(log.count("Root/Quad: MeshFilter has a triangle index outside its 4 vertices"), 1);
}

TEST(RenderParticles, BurstRateLifetimeAndPool) {
    SceneRig rig(R"({"name": "Fx", "components": [{"type": "ParticleEmitter", "burst": 5, "rate": 30,
        "lifetime": 0.5, "startSpeed": 2, "spread": 0, "maxParticles": 20}]})");
    auto* fx = rig.find<ParticleEmitter>("Fx");
    // A frame of 1/60 second at 30 per second is half a particle. That share is carried over to
    // the next frame, not rounded up, so just the burst of 5 is alive.
    rig.rt.frame(1.0f / 60);
    EXPECT_EQ(fx->aliveCount(), 5 + 0) << "the burst comes at the start; the rate owes half a particle";
    // Makes 15 frames, a quarter second: 5 from the burst and 7.5 from the rate. The lifetime is
    // half a second, so none has died yet.
    for (int i = 0; i < 14; ++i) rig.rt.frame(1.0f / 60);
    // A quarter second at 30 per second added about 7; the pool cap was never reached.
    EXPECT_NEAR(fx->aliveCount(), 12, 1);
    for (Vec2 p : fx->particlePositions()) {
        EXPECT_NEAR(p.x, 0, 1e-4f) << "no spread: straight up";
        EXPECT_GT(p.y, 0);
    }
    // Now about 17 particles are due per frame, so the pool of 20 fills almost at once. The burst
    // is still alive after these frames, 25 in all.
    fx->rate = 1000;
    for (int i = 0; i < 10; ++i) rig.rt.frame(1.0f / 60);
    EXPECT_EQ(fx->aliveCount(), 20) << "the pool caps the count";
    fx->stop();
    // Stopping ends the supply, and the living particles run out their time. 31 frames are about
    // 0.517 seconds, one frame more than the lifetime of 0.5.
    for (int i = 0; i < 31; ++i) rig.rt.frame(1.0f / 60);
    EXPECT_EQ(fx->aliveCount(), 0) << "everything dies after its lifetime";
    EXPECT_FALSE(fx->isAlive());
    // Playing again releases the burst immediately, without waiting for a frame.
    fx->play();
    EXPECT_EQ(fx->aliveCount(), 5);
}

TEST(RenderParticles, GravityTimeScaleAndRepeatableRuns) {
    // Builds a new scene for each call and returns the positions after 30 frames, half a second.
    // With a lifetime of 5 seconds and no rate, the burst of 8 is complete at the end.
    auto run = [](float timeScale) {
        SceneRig rig(R"({"name": "Fx", "rotation": 90, "components": [{"type": "ParticleEmitter", "burst": 8,
            "rate": 0, "lifetime": 5, "startSpeed": 3, "speedSpread": 0.5, "spread": 90, "gravity": [0, -10]}]})");
        rig.rt.time().timeScale = timeScale;
        for (int i = 0; i < 30; ++i) rig.rt.frame(1.0f / 60);
        return rig.find<ParticleEmitter>("Fx")->particlePositions();
    };
    // Speed and direction are spread, yet two equal runs must agree exactly. The spread therefore
    // may not depend on the clock or on what an earlier run used up.
    std::vector<Vec2> first = run(1), second = run(1), frozen = run(0);
    EXPECT_EQ(first, second);
    ASSERT_EQ(first.size(), 8u);
    float minX = 0;
    for (Vec2 p : first) {
        minX = std::min(minX, p.x);
        EXPECT_LT(p.y, 0.5f) << "thrown sideways (the object is turned), then falling";
    }
    EXPECT_LT(minX, -0.5f) << "up turned by 90 degrees points to -x";
    // With the time scale at 0 frames still run but no time passes, so particles stay at the
    // emitter.
    for (Vec2 p : frozen) EXPECT_EQ(p, Vec2(0, 0));
}

TEST(RenderCameraEffects, RunOnTheCameraPictureBeforeOverlays) {
    SceneRig rig(R"(
        {"name": "Red", "components": [{"type": "SpriteRenderer", "size": [40, 40], "color": "#ff0000"}]},
        {"name": "Label", "components": [{"type": "RenderTestLabel", "text": "Hi", "size": 40,
            "color": "#00ff00", "position": [40, 40]}]})");
    Object& cam = *rig.rt.scene().findObject("Cam");
    auto& gray = cam.add<Grayscale>();
    // An offset of -1 takes away the full brightness, so whatever the effect touches turns black
    // and whatever is drawn later stands out.
    gray.rampOffset = -1;
    rig.render.drawScene(rig.rt.scene());
    EXPECT_EQ(rig.render.canvas().pixel(100, 100), 0xff000000u) << "the world went black";
    // Takes the brightest green in the label's area, because which pixels a glyph covers depends
    // on the font.
    uint32_t brightest = 0;
    for (int y = 40; y < 90; ++y)
        for (int x = 40; x < 100; ++x)
            brightest = std::max(brightest, uint32_t(green(rig.render.canvas().pixel(x, y))));
    EXPECT_GT(brightest, 200u) << "the overlay is drawn after the effect";

    // Each effect is tested alone. The red sprite of 40 x 40 units is larger than the view of
    // about 18 x 10, so both the centre and the corner are red before the vignette.
    gray.setEnabled(false);
    auto& vignette = cam.add<Vignette>();
    vignette.intensity = 0.3f;
    rig.render.drawScene(rig.rt.scene());
    EXPECT_EQ(rig.render.canvas().pixel(480, 270), 0xffff0000u);
    EXPECT_LT(red(rig.render.canvas().pixel(0, 0)), 200);
    // At 0 the enabled effect must leave the corner at full red.
    vignette.intensity = 0;
    rig.render.drawScene(rig.rt.scene());
    EXPECT_EQ(rig.render.canvas().pixel(0, 0), 0xffff0000u);
}

TEST(RenderService, ScreenshotOfTheRequestedFrameOnly) {
    SceneRig rig(R"({"name": "Mover", "components": [{"type": "SpriteRenderer", "color": "#ffffff"}]})");
    std::string path = testing::TempDir() + "render-screenshot-frame3.png";
    // A picture left by an earlier run would upset the check that nothing is written too early.
    std::filesystem::remove(path);
    // Frames count from 0: the three calls below are frames 0 to 2 and must write no file, and the
    // fourth is frame 3.
    rig.render.screenshotAt(3, path);
    for (int i = 0; i < 3; ++i) rig.rt.frame(1.0f / 60);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Moves the box just before the wanted frame, so the picture shows which frame was saved.
    rig.rt.scene().findObject("Mover")->transform().setPosition2({2, 0});
    rig.rt.frame(1.0f / 60);
    ASSERT_TRUE(std::filesystem::exists(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(argb->w, 960);
    // Row 270, column 480 + 108: the box at x = 2 with 54 pixels per unit. The centre, where it
    // stood in the earlier frames, must be black again.
    EXPECT_EQ(static_cast<uint32_t*>(argb->pixels)[270 * 960 + 480 + 108], 0xffffffffu)
        << "frame 3's picture";
    EXPECT_EQ(static_cast<uint32_t*>(argb->pixels)[270 * 960 + 480], 0xff000000u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(shot);
}

// The demo scene against a committed picture. After a deliberate change of the drawing, refresh
// the picture with RAGRIDE_UPDATE_GOLDEN=1 and look at it before committing.
TEST(RenderGolden, DemoSceneMatchesTheReferencePicture) {
    // Needed here because this test builds its Runtime without a SceneRig.
    registerTestLabel();
    Runtime rt;
    SceneFile::loadText(rt.scene(), readFile(RAGRIDE_FIXTURES "/render/demo-scene.json"), "demo-scene.json");
    SceneFile::loadText(rt.scene(), R"({"name": "Labels", "children": [
        {"name": "En", "components": [{"type": "RenderTestLabel", "text": "Score 1200", "size": 34,
            "color": "#ffffff", "position": [28, 22]}]},
        {"name": "Ru", "components": [{"type": "RenderTestLabel", "text": "Очки за трюк", "size": 26,
            "color": "#1c1e24", "position": [28, 68]}]},
        {"name": "Zh", "components": [{"type": "RenderTestLabel", "text": "特技得分", "size": 26,
            "color": "#1c1e24", "position": [28, 104]}]}]})",
                        "labels.json");
    // A half-filled bar of the screen UI, top right: 720..930 x 25..47 on the canvas.
    SceneFile::loadText(rt.scene(), R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
            "anchoredPosition": [-60, -50], "sizeDelta": [420, 44]},
            {"type": "Image", "color": "#1c1e2499", "shape": "rounded", "cornerRadius": 22}]},
        {"name": "Fill", "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
            "anchoredPosition": [-60, -50], "sizeDelta": [420, 44]},
            {"type": "Image", "color": "#ffd166", "shape": "rounded", "cornerRadius": 22, "fillAmount": 0.5}]}]})",
                        "hud.json");
    RenderService& render = RenderService::of(rt);
    // Runs a third of a second in fixed steps, so that whatever moves is at the same point each
    // time the picture is compared.
    for (int i = 0; i < 20; ++i) rt.frame(1.0f / 60);
    render.drawScene(rt.scene());

    const std::string reference = RAGRIDE_FIXTURES "/render/demo-scene.png";
    // Writes the new picture only when the value begins with 1. The test then goes on and compares
    // against the file just written, so the checks on single elements further down still have to
    // hold.
    if (const char* update = std::getenv("RAGRIDE_UPDATE_GOLDEN"); update && *update == '1') {
        ASSERT_TRUE(render.saveFrame(reference));
    }
    SDL_Surface* loaded = IMG_Load(reference.c_str());
    ASSERT_NE(loaded, nullptr) << reference;
    // A PNG may load in another pixel layout, so it is converted before pixels are compared as
    // ARGB numbers.
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    // Borrowed from the render service, so only the expected surface is freed here.
    SDL_Surface* actual = render.frame();
    // The sizes must agree before the loop uses one pair of coordinates for both pictures.
    ASSERT_EQ(expected->w, actual->w);
    ASSERT_EQ(expected->h, actual->h);
    // Identical with the same SDL and FreeType builds; the slack covers a different glyph rasteriser.
    long differing = 0;
    double totalDifference = 0;
    for (int y = 0; y < actual->h; ++y)
        for (int x = 0; x < actual->w; ++x) {
            uint32_t a = static_cast<uint32_t*>(actual->pixels)[y * actual->w + x];
            uint32_t e = static_cast<uint32_t*>(expected->pixels)[y * expected->w + x];
            // A pixel counts as different by its worst channel, while the total adds up the three.
            // Differences of 3, 20 and 5 count the pixel once, since 20 is above 16, and add 28.
            // Alpha is left out.
            int worst = 0;
            for (int shift : {0, 8, 16}) {
                int d = std::abs(int((a >> shift) & 0xff) - int((e >> shift) & 0xff));
                worst = std::max(worst, d);
                totalDifference += d;
            }
            differing += worst > 16;
        }
    SDL_FreeSurface(expected);
    // One pixel in 500 may differ clearly, 1036 of 960 x 540. The average below catches the
    // opposite case, a slight shift of colour over the whole picture that no single pixel would
    // show.
    EXPECT_LE(differing, actual->w * actual->h / 500) << "pixels clearly different";
    EXPECT_LT(totalDifference / (actual->w * actual->h * 3.0), 0.5);

    // Each element is where the camera puts it.
    Camera* camera = Camera::main(rt.scene());
    // Reads the canvas at the origin of an object, given by its path below RenderDemo.
    auto at = [&](const std::string& path) {
        Vec2 s = camera->view().worldToScreen(
            rt.scene().findObject("RenderDemo")->findChild(path)->transform().position2());
        return render.canvas().pixel(int(s.x), int(s.y));
    };
    // Only broad colour ranges are checked, so small changes of shade pass while a missing or
    // misplaced part does not.
    uint32_t body = at("Buggy/Body"), sun = at("Sun"), head = at("Stander/Head"), mark = at("Crate/Mark");
    EXPECT_GT(red(body), 150);
    EXPECT_LT(green(body), 120);
    EXPECT_GT(red(sun), 180);
    EXPECT_GT(green(sun), 150);
    EXPECT_LT(blue(sun), 140);
    EXPECT_LT(red(head) + green(head) + blue(head), 120);
    EXPECT_LT(red(mark) + green(mark) + blue(mark), 120);
    // Takes the point through the crate's own transform, so it stays on the crate if that is
    // turned or scaled.
    Vec2 crateCorner = camera->view().worldToScreen(
        rt.scene().findObject("Crate")->transform().transformPoint({-0.25f, 0.25f, 0}));
    EXPECT_GT(red(render.canvas().pixel(int(crateCorner.x), int(crateCorner.y))), 180);
    Vec2 below = camera->view().worldToScreen({0, -3});
    uint32_t ground = render.canvas().pixel(int(below.x), int(below.y));
    EXPECT_LT(red(ground) + green(ground) + blue(ground), 240) << "solid dark terrain";
    // Counts the dark pixels, red below 90, in a box of 112 x 30 at the third label's position.
    // Text that failed to draw would leave too few of them.
    int lit = 0;
    for (int y = 104; y < 134; ++y)
        for (int x = 28; x < 140; ++x) lit += red(render.canvas().pixel(x, y)) < 90;
    EXPECT_GT(lit, 150) << "the Chinese line has dark glyph pixels";
    // Half of the bar from 720 to 930 ends at 825, so column 760 is in the filled part and 900 in
    // the empty one. Row 36 is the middle of its height, away from the rounded corners.
    uint32_t filled = render.canvas().pixel(760, 36), empty = render.canvas().pixel(900, 36);
    EXPECT_GT(red(filled), 200);
    EXPECT_GT(green(filled), 160);
    EXPECT_LT(red(empty) + green(empty) + blue(empty), 300) << "the empty half shows the dark back";
}
