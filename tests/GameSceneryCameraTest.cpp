/*
 * Checks the camera follower: its zoom, its look-ahead, the way it settles on its target and what
 * it does in the menu or when switched off. Each test builds a scene with a car and a camera
 * through start(), moves the car by hand and steps frames, then compares the camera's position or
 * the follower's fields with worked values. No physics is involved, so each shift of the car is
 * exact.
 */
#include <cmath>

#include "GameTestSupport.h"
#include "engine/render/Camera.h"
#include "game/scenery/Camera2DFollow.h"

using gametest::GameTest;

namespace {

class CameraFollow : public GameTest {
  protected:
    // The extra fields are pasted in right after "target", so a non-empty string must begin with a
    // comma. The camera is placed either under the car or beside it, and the one frame lets the
    // follower start before it is returned.
    game::Camera2DFollow& start(const std::string& followerFields = "", bool cameraInsideTarget = false) {
        const std::string camera = R"({"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"type": "Camera"}, {"type": "Camera2DFollow", "target": {"ref": "Car", "component": "Transform"})" +
                                   followerFields + "}]}";
        load(R"({"name": "Scene", "children": [{"name": "Car", "position": [2, 1, 0], "children": [)" +
             (cameraInsideTarget ? camera : "") + "]}" + (cameraInsideTarget ? "" : "," + camera) + "]}");
        frames(1);
        return component<game::Camera2DFollow>("Camera");
    }
    engine::Object& car() { return find("Car"); }
    engine::Vec3 camera() { return find("Camera").transform().position(); }
    void moveCar(engine::Vec3 by) { car().transform().setPosition(car().transform().position() + by); }
};

TEST_F(CameraFollow, ZoomComesFromTheStoredSettingMirroredAround17) {
    struct Case {
        bool stored;
        float setting;
        float zoom;
    };
    // The zoom is 34 minus the setting, so 12.5 gives 21.5 and 9 gives 25. With nothing stored it
    // is 17, the value that mirrors onto itself.
    for (Case c : {Case{false, 0, 17}, Case{true, 12.5f, 21.5f}, Case{true, 20, 14}, Case{true, 9, 25},
                   Case{true, 25, 9}}) {
        if (c.stored) rt.prefs().setFloat("sliderCam", c.setting);
        auto& follow = start();
        EXPECT_FLOAT_EQ(follow._camZoom, c.zoom) << c.setting;
        EXPECT_FLOAT_EQ(component<engine::Camera>("Camera").orthographicSize, c.zoom) << c.setting;
        // The next case loads objects with the same names, so the old ones have to go first, and
        // the stored setting with them.
        rt.scene().remove(find("Scene"));
        rt.scene().remove(find("Camera"));
        frames(1);
        rt.prefs().deleteAll();
    }
}

TEST_F(CameraFollow, TheMenuCameraLeavesTheZoomSettingAlone) {
    rt.prefs().setFloat("sliderCam", 12.5f);
    auto& follow = start(R"(, "isMainMenu": true, "_camZoom": 5)");
    // The mirrored setting would have been 21.5. The field keeps its 5 from the content, and the
    // camera's size is 17, so neither value reaches it.
    EXPECT_FLOAT_EQ(follow._camZoom, 5);
    EXPECT_FLOAT_EQ(component<engine::Camera>("Camera").orthographicSize, 17);
}

TEST_F(CameraFollow, ACameraInsideItsTargetIsDetachedWhereItStands) {
    auto& follow = start("", true);
    EXPECT_EQ(find("Camera").parent(), nullptr);
    // The car's (2, 1, 0) plus the camera's local (0, 0, -10): detaching must keep the world
    // position.
    EXPECT_EQ(camera(), engine::Vec3(2, 1, -10));
    EXPECT_FLOAT_EQ(follow.m_OffsetZ, -10);
    // With the follower off, only a leftover parent link could still move the camera.
    follow.setEnabled(false);
    moveCar({5, 0, 0});
    frames(1);
    EXPECT_EQ(camera(), engine::Vec3(2, 1, -10)) << "no longer carried by the car";
}

TEST_F(CameraFollow, LookAheadFollowsHorizontalTravelAndShrinksBackWithoutOvershoot) {
    auto& follow = start();
    struct Step {
        engine::Vec3 move;
        float lookAhead; // x after the frame
    };
    // Beyond the threshold: full look-ahead at once; below it or vertical: it shrinks.
    for (Step s : {Step{{0.5f, 0, 0}, 3}, Step{{-0.2f, 0, 0}, -3}, Step{{0.05f, 0, 0}, -3 + 0.5f / 60},
                   Step{{0, 4, 0}, -3 + 1.0f / 60}}) {
        moveCar(s.move);
        frames(1);
        EXPECT_NEAR(follow.m_LookAheadPos.x, s.lookAhead, 1e-5);
        EXPECT_FLOAT_EQ(follow.m_LookAheadPos.y, 0);
        EXPECT_FLOAT_EQ(follow.m_LookAheadPos.z, 0);
    }
    // Ten seconds could take off 5 units where less than 3 are left, so an exact zero shows that
    // the shrinking stops there.
    frames(60 * 10); // 0.5 units per second of game time
    EXPECT_FLOAT_EQ(follow.m_LookAheadPos.x, 0);
}

TEST_F(CameraFollow, ShrinkingFollowsGameTime) {
    auto& follow = start();
    moveCar({1, 0, 0});
    frames(1);
    rt.time().timeScale = 0.5f;
    frames(60);
    // 60 frames at half speed are 0.5 s of game time, which at 0.5 units per second takes 0.25 off
    // the 3.
    EXPECT_NEAR(follow.m_LookAheadPos.x, 3 - 0.5f * 0.5f, 1e-4);
}

TEST_F(CameraFollow, SettlesOnTheGoalWithoutOvershooting) {
    start();
    // The car's x and y with the camera's own z. The camera starts at (0, 0, -10), so it
    // approaches from the left and below.
    const engine::Vec3 goal(2, 1, -10);
    float lastDistance = glm::length(camera() - goal);
    for (int i = 0; i < 600; ++i) {
        frames(1);
        const float d = glm::length(camera() - goal);
        EXPECT_LE(d, lastDistance + 1e-6f) << "frame " << i;
        EXPECT_LE(camera().x, goal.x + 1e-5f);
        lastDistance = d;
    }
    EXPECT_NEAR(camera().x, goal.x, 1e-3);
    EXPECT_NEAR(camera().y, goal.y, 1e-3);
    EXPECT_FLOAT_EQ(camera().z, -10);
}

TEST_F(CameraFollow, TheMenuCameraSitsOffsetFromAFastSpring) {
    start(R"(, "isMainMenu": true, "damping": 0.0001)");
    frames(30);
    // The menu camera aims 10 to the right of the car and 5 above it. The tiny damping lets it
    // arrive within half a second.
    EXPECT_NEAR(camera().x, 2 + 10, 1e-3);
    EXPECT_NEAR(camera().y, 1 + 5, 1e-3);
}

TEST_F(CameraFollow, ASwitchedOffFollowerLeavesTheCameraWhereItIs) {
    auto& follow = start();
    frames(10);
    follow.setEnabled(false);
    const engine::Vec3 stopped = camera();
    moveCar({5, 5, 0});
    frames(30);
    EXPECT_EQ(camera(), stopped);
}

} // namespace
