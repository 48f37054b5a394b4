#include "Physics2DTestSupport.h"

using namespace engine;
using phystest::kGround;

namespace {

class Physics2DBody : public phystest::PhysicsTest {};

TEST_F(Physics2DBody, FallsUnderGravityAndRestsOnTheGround) {
    load(kGround);
    load(R"({"name": "Box", "position": [0, 3], "components": [
        {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [1, 1]}]})");
    steps(10);
    float y = obj("Box").transform().position2().y;
    EXPECT_LT(y, 3.0f);
    steps(200);
    EXPECT_NEAR(obj("Box").transform().position2().y, 0.5f, 0.05f);
    EXPECT_FALSE(get<RigidBody2D>("Box").isAwake());
}

} // namespace
