/*
 * Checks two scrolling backgrounds against a movable camera: one shifts separate layer objects,
 * the other stays on the camera and scrolls the textures of its layers. The start() helpers build
 * a scene from JSON text; the tests then move the camera, run a frame and compare positions or
 * texture offsets. In ParallaxLayers, start() also runs a frame before the camera moves, so that
 * later movement is measured from where the camera stood then.
 */
#include "GameTestSupport.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenery/Paralax.h"

using gametest::GameTest;

namespace {

void expectNear(engine::Vec3 got, engine::Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class ParallaxLayers : public GameTest {
  protected:
    // camFields goes straight after the component type, so it is empty or begins with a comma. The
    // parent's offset of (100, 50) and the layers' own (7, 7, 3) would show up in the results if
    // either were added to the layer positions.
    void start(const std::string& camFields, int layerCount) {
        std::string layers, refs;
        for (int i = 0; i < layerCount; ++i) {
            layers += std::string(i ? "," : "") + R"({"name": "L)" + std::to_string(i) + R"(", "position": [7, 7, 3]})";
            refs += std::string(i ? "," : "") + R"({"ref": "Back/L)" + std::to_string(i) + R"("})";
        }
        load(R"({"name": "Scene", "children": [
            {"name": "Camera", "position": [5, 1, -10], "components": [{"type": "Camera"}]},
            {"name": "Back", "position": [100, 50, 0], "components": [{"type": "Paralax")" +
             camFields + R"(, "layers": [)" + refs + R"(]}], "children": [)" + layers + "]}]}");
        frames(1);
    }
    engine::Vec3 layer(int i) { return find("L" + std::to_string(i)).transform().position(); }
    void moveCamera(engine::Vec3 to) { find("Camera").transform().setPosition(to); }
};

TEST_F(ParallaxLayers, FactorsGrowWithTheCubeOfTheIndex) {
    // The values fit 0.025 * (i^3 + i + 1): for i = 3 that is 0.025 * 31 = 0.775.
    const float want[] = {0.025f, 0.075f, 0.275f, 0.775f, 1.725f, 3.275f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(game::Paralax::factor(i), want[i]) << i;
}

TEST_F(ParallaxLayers, LayersMoveAgainstTheCameraInWorldSpaceWhateverTheirParent) {
    start(R"(, "_cam": {"ref": "Camera"})", 3);
    // Not moved yet: every layer at the world origin, though its parent stands elsewhere.
    for (int i = 0; i < 3; ++i) expectNear(layer(i), {0, 0, 0});
    moveCamera({15, 3, -10});
    frames(1);
    // The difference is start minus current, (5, 1) - (15, 3) = (-10, -2), and each layer sits at
    // that times its factor: layer 2 gets -10 * 0.275 = -2.75.
    expectNear(component<game::Paralax>("Back")._camDefference, {-10, -2, 0});
    expectNear(layer(0), {-0.25f, -0.05f, 0});
    expectNear(layer(1), {-0.75f, -0.15f, 0});
    expectNear(layer(2), {-2.75f, -0.55f, 0});
    // Depth travel moves the layers in depth too.
    moveCamera({5, 1, -14});
    frames(1);
    // x and y return to 0 because the offset is measured from the start and not summed up over
    // frames; z is (-10 + 14) * 0.275 = 1.1.
    expectNear(layer(2), {0, 0, 1.1f});
}

TEST_F(ParallaxLayers, WithoutACameraFieldTheScenesCameraIsTaken) {
    start("", 2);
    moveCamera({15, 3, -10});
    frames(1);
    expectNear(component<game::Paralax>("Back")._camStartPos, {5, 1, -10});
    expectNear(layer(0), {-0.25f, -0.05f, 0});
}

TEST_F(ParallaxLayers, NoCameraAtAllIsReportedOnceAndNothingMoves) {
    engine::LogCapture log;
    load(R"({"name": "Back", "components": [{"type": "Paralax", "layers": [{"ref": "L0"}]},
             {"type": "NewParallax", "_layers": [{"ref": "M", "component": "MeshRenderer"}]}],
             "children": [{"name": "L0", "position": [3, 4, 0]},
                          {"name": "M", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"}]}]})",
         "levels/broken.json");
    frames(3);
    // Three frames ran, so a count of 1 shows that the message is not repeated each frame.
    EXPECT_EQ(log.count("Back: Paralax._cam: not set and the scene has no camera"), 1) << log.text();
    EXPECT_EQ(log.count("Back: NewParallax._cam: not set and the scene has no camera"), 1) << log.text();
    expectNear(find("L0").transform().position(), {3, 4, 0});
    // Still drawn behind the rest even though nothing scrolls.
    EXPECT_EQ(component<engine::MeshRenderer>("M").sortingOrder, game::NewParallax::kLayerOrder);
}

class TextureScroll : public GameTest {
  protected:
    void start(const std::string& layerRefs) {
        load(R"({"name": "Scene", "children": [
            {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            {"name": "Sky", "position": [3, 3, 5], "components": [{"type": "NewParallax",
                "_cam": {"ref": "Camera", "component": "Transform"}, "_layers": [)" + layerRefs + R"(]}],
             "children": [
                {"name": "A", "components": [{"type": "MeshFilter"},
                    {"type": "MeshRenderer", "sortingOrder": 7, "material": {"texture": "noise"}}]},
                {"name": "B", "components": [{"type": "MeshFilter"},
                    {"type": "MeshRenderer", "sortingOrder": 9, "material": {"texture": "noise", "textureScale": [4, 1]}}]}]}]})");
    }
    engine::MeshRenderer& mesh(const std::string& n) { return component<engine::MeshRenderer>(n); }
};

TEST_F(TextureScroll, EveryLayerGetsTheSameOffsetAndTheObjectSitsOnTheCamera) {
    start(R"({"ref": "Sky/A", "component": "MeshRenderer"}, {"ref": "Sky/B", "component": "MeshRenderer"})");
    frames(1);
    EXPECT_EQ(mesh("A").sortingOrder, -50);
    EXPECT_EQ(mesh("B").sortingOrder, -50);
    find("Camera").transform().setPosition({40, -8, -10});
    frames(1);
    // Moving the camera by (40, -8) gives (-1, 0.2), that is the movement divided by -40, and B's
    // tiling of 4 does not change the offset.
    for (const char* n : {"A", "B"}) {
        EXPECT_NEAR(mesh(n).material.textureOffset.x, -1.0f, 1e-5f) << n;
        EXPECT_NEAR(mesh(n).material.textureOffset.y, 0.2f, 1e-5f) << n;
    }
    // The tiling stays each layer's own: that is what sets its apparent speed.
    EXPECT_EQ(mesh("B").material.textureScale, engine::Vec2(4, 1));
    // Sky takes the camera's x and y, but its z goes from 5 to 0 and not to the camera's -10.
    expectNear(find("Sky").transform().position(), {40, -8, 0});
}

TEST_F(TextureScroll, WithNoLayersNothingFollowsTheCamera) {
    start("");
    find("Camera").transform().setPosition({40, -8, -10});
    frames(2);
    expectNear(find("Sky").transform().position(), {3, 3, 5});
    // A exists but is not listed as a layer, so its own order and offset must be left alone.
    EXPECT_EQ(mesh("A").sortingOrder, 7);
    EXPECT_EQ(mesh("A").material.textureOffset, engine::Vec2(0, 0));
}

} // namespace
