// Level crates: a vehicle's touch or a hard knock splinters a crate a moment later; resting and
// gentle pushes by anything else do not.
#include "GameTestSupport.h"
#include "engine/physics2d/Physics2D.h"
#include "game/hazards/Crate.h"

using gametest::GameTest;

namespace {

// The ground's top is at -1 + 1 = 0 and the crate's underside at 1.5 - 1.5 = 0, so the crate
// starts at rest without a fall that could count as a knock.
class Crates : public GameTest {
  protected:
    void SetUp() override {
        load(R"({"name": "Yard", "children": [
          {"name": "Ground", "tag": "Concrete", "layer": 11, "position": [0, -1],
           "components": [{"type": "BoxCollider2D", "size": [100, 2]}]},
          {"name": "Crate", "position": [0, 1.5],
           "components": [{"type": "RigidBody2D", "mass": 1.5}, {"type": "BoxCollider2D", "size": [3, 3]},
                          {"type": "Crate"}]}]})");
    }
    // findObject gives null for a missing object, where find would throw.
    bool crateThere() { return rt.scene().findObject("Crate") != nullptr; }
};

TEST_F(Crates, RestingOnTheGroundAndGentlePushesLeaveACrateWhole) {
    frames(60);
    auto* body = find("Crate").get<engine::RigidBody2D>();
    body->setVelocity({2, 0});
    frames(180);
    EXPECT_TRUE(crateThere());
    EXPECT_FALSE(find("Crate").get<game::Crate>()->_broken);
}

TEST_F(Crates, AHardKnockSplintersTheCrateAMomentLater) {
    frames(30);
    load(R"({"name": "Rock", "position": [-10, 1.5], "components": [
        {"type": "RigidBody2D", "mass": 20, "velocity": [30, 0], "gravityScale": 0},
        {"type": "CircleCollider2D", "radius": 1}]})",
         "rock.json");
    // The gap from the rock's edge at -9 to the crate's at -1.5 is 7.5, which takes 15 frames at
    // speed 30. The check therefore falls after the hit but well inside the delay of 1.5 seconds.
    frames(30);
    ASSERT_TRUE(crateThere());
    EXPECT_TRUE(find("Crate").get<game::Crate>()->_broken) << "knocked";
    // 90 frames for the delay and 5 to spare.
    frames(int(1.5f * 60) + 5);
    EXPECT_FALSE(crateThere());
}

TEST_F(Crates, AVehicleBreaksACrateEvenWhenItOnlyPushesIt) {
    frames(30);
    // The car closes a gap of 0.5 at no more than the speed at which the crate slid unharmed in
    // the first test.
    load(R"({"name": "Car", "tag": "Vechicle", "position": [-4, 1], "components": [
        {"type": "RigidBody2D", "mass": 30, "velocity": [2, 0]}, {"type": "BoxCollider2D", "size": [4, 2]}]})",
         "car.json");
    frames(60);
    ASSERT_TRUE(crateThere());
    EXPECT_TRUE(find("Crate").get<game::Crate>()->_broken);
    frames(int(1.5f * 60) + 5);
    EXPECT_FALSE(crateThere());
}

} // namespace
