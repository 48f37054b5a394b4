/*
 * Loads level templates from the content folder into a minimal match and checks the backdrop of
 * each: draw order, absence of colliders and movement with the camera. Levels are found by listing
 * the folder, so a new one is tested without a change here. Each pass removes its match at the
 * end, since the lookups go by name.
 */
#include <filesystem>

#include "GameTestSupport.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Renderer.h"
#include "game/scenery/Paralax.h"

using gametest::GameTest;

namespace {

class LevelBackdrops : public GameTest {};

// Every shipped level but the flat test level has a background that follows the camera, draws
// behind the ground and never touches anything.
TEST_F(LevelBackdrops, FollowTheCameraBehindTheGroundWithoutColliders) {
    int checked = 0;
    for (auto& entry : std::filesystem::directory_iterator(rt.contentPath("templates/levels"))) {
        const std::string level = entry.path().stem().string();
        if (level == "test-level") continue;
        SCOPED_TRACE(level);
        engine::Object& root = load(R"({"name": "Match", "children": [
            {"name": "Managers", "components": [{"type": "IGameManager"}]},
            {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 17}]},
            {"template": "levels/)" + level + R"("}]})");
        frames(1);
        engine::Object* backdrop = rt.scene().findObject("Backdrop");
        ASSERT_NE(backdrop, nullptr);
        EXPECT_TRUE(backdrop->getAllInChildren<engine::Collider2D>(true).empty());
        int frontmost = -1000, groundBack = 1000;
        for (auto* r : backdrop->getAllInChildren<engine::Renderer>(true)) frontmost = std::max(frontmost, r->sortingOrder);
        for (auto* r : rt.scene().findObject("Terrain")->getAllInChildren<engine::Renderer>(true))
            groundBack = std::min(groundBack, r->sortingOrder);
        EXPECT_LT(frontmost, groundBack);

        auto* sky = backdrop->getInChildren<game::NewParallax>();
        auto* near = backdrop->getInChildren<game::Paralax>();
        ASSERT_TRUE(sky && near);
        EXPECT_FALSE(sky->_layers.empty());
        ASSERT_FALSE(near->layers.empty());
        // The camera started at x = 0, so it has moved 100: the sky follows to 100, while the
        // first near layer shifts to -100 * 0.025 = -2.5.
        find("Camera").transform().setPosition({100, -8, -10});
        frames(1);
        const engine::Vec3 skyAt = sky->transform().position();
        EXPECT_NEAR(skyAt.x, 100, 1e-3f);
        EXPECT_NEAR(skyAt.y, -8, 1e-3f);
        EXPECT_NEAR(near->layers[0]->transform().position().x, -100 * game::Paralax::factor(0), 1e-3f);
        // Removal takes effect at the end of a frame; without the frame below,
        // findObject("Backdrop") could return this level's object in the next pass.
        rt.scene().remove(root);
        frames(1);
        ++checked;
    }
    // Fails when the folder yields too few levels, as the loop alone would pass on an empty one.
    EXPECT_GE(checked, 4);
}

} // namespace
