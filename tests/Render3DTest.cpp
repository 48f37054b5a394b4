// The 3D view: projection, painting near over far, facing and lighting, on the software canvas.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/render3d/Camera3D.h"
#include "tests/RenderPixels.h"

using namespace engine;
using namespace render_test;

namespace {

// A camera at z = 10 looking along -z at the origin, an unlit sky of black.
struct View3DRig {
    Runtime rt;
    RenderService& render = RenderService::of(rt);
    explicit View3DRig(const std::string& solids) {
        SceneFile::loadText(rt.scene(), std::string(R"({"name": "Root", "children": [
            {"name": "Eye", "position": [0, 0, 10], "components": [{"type": "Camera3D", "fieldOfView": 60,
             "backgroundColor": "#000000", "horizonColor": "#000000", "lightDirection": [0, 0, -1],
             "ambient": 0.5}]})") + solids + "]}",
                            "view3d.json");
        render.drawScene(rt.scene());
    }
    uint32_t at(Vec3 world) {
        Vec3 s = rt.scene().find<Camera3D>()->worldToScreen(world);
        return render.canvas().pixel(int(s.x), int(s.y));
    }
};

TEST(Render3D, ProjectsTheCentreToTheMiddleAndKeepsTheSkyElsewhere) {
    View3DRig rig(R"(, {"name": "Box", "components": [{"type": "ShapeRenderer3D", "shape": "box", "color": "#ff0000"}]})");
    Vec3 centre = rig.rt.scene().find<Camera3D>()->worldToScreen({0, 0, 0});
    EXPECT_NEAR(centre.x, kLogicalWidth / 2.0f, 0.5f);
    EXPECT_NEAR(centre.y, kLogicalHeight / 2.0f, 0.5f);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    uint32_t p = rig.at({0, 0, 0.5f});
    EXPECT_GT(red(p), 240); // the front face, lit head-on
    EXPECT_LT(green(p), 10);
    EXPECT_LT(red(rig.at({3, 3, 0})), 10); // beside it: sky
}

TEST(Render3D, PaintsTheNearerSolidOverTheFartherWhateverTheOrderInTheFile) {
    for (bool nearFirst : {true, false}) {
        std::string nearBox = R"(, {"name": "Near", "position": [0, 0, 2], "components": [
            {"type": "ShapeRenderer3D", "shape": "box", "color": "#0000ff"}]})";
        std::string farBox = R"(, {"name": "Far", "position": [0, 0, -2], "components": [
            {"type": "ShapeRenderer3D", "shape": "box", "size": [4, 4, 1], "color": "#ff0000"}]})";
        View3DRig rig(nearFirst ? nearBox + farBox : farBox + nearBox);
        uint32_t p = rig.at({0, 0, 2.5f});
        EXPECT_GT(blue(p), 200) << nearFirst;
        EXPECT_LT(red(p), 10) << nearFirst;
        EXPECT_GT(red(rig.at({1.8f, 1.8f, -1.5f})), 100) << nearFirst; // the far box around it
    }
}

TEST(Render3D, ShadesFacesByTheLightAndDropsWhatIsBehindTheCamera) {
    // A box turned 45 degrees about y: its two visible faces meet the light (along -z) at 45
    // degrees and are darker than a face met head-on, but brighter than the ambient floor.
    View3DRig rig(R"(, {"name": "Turned", "components": [{"type": "ShapeRenderer3D", "shape": "box", "color": "#ffffff"}]},
        {"name": "Behind", "position": [0, 0, 20], "components": [{"type": "ShapeRenderer3D", "shape": "box", "size": [50, 50, 1]}]})");
    Object& turned = *rig.rt.scene().findObject("Turned");
    turned.transform().setRotation(glm::angleAxis(45 * kDeg2Rad, Vec3(0, 1, 0)));
    rig.render.drawScene(rig.rt.scene());
    uint32_t p = rig.at({0.2f, 0, 0.5f});
    float expected = 255 * (0.5f + 0.5f * std::cos(45 * kDeg2Rad));
    EXPECT_NEAR(red(p), expected, 3);
    EXPECT_LT(red(rig.at({3, 3, 0})), 10); // the huge box behind the eye covers nothing
}

} // namespace
