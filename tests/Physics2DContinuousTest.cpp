#include "Physics2DTestSupport.h"

using namespace engine;

namespace {

class Physics2DContinuous : public phystest::PhysicsTest {
  protected:
    RigidBody2D& fire(const std::string& name, Vec2 at, Vec2 velocity, bool continuous,
                      const char* collider) {
        char json[512];
        std::snprintf(json, sizeof json, R"({"name": "%s", "position": [%f, %f], "components": [
            {"type": "RigidBody2D", "continuous": %s, "velocity": [%f, %f], "angularVelocity": 500}, %s]})",
                      name.c_str(), at.x, at.y, continuous ? "true" : "false", velocity.x, velocity.y,
                      collider);
        load(json);
        return get<RigidBody2D>(name);
    }
};

TEST_F(Physics2DContinuous, ContinuousBodiesDoNotPassAThinWall) {
    load(
        R"({"name": "Wall", "position": [0.05, 5], "components": [{"type": "BoxCollider2D", "size": [0.1, 20]}]})");
    struct Case {
        const char* collider;
        float speed;
    } cases[] = {{R"({"type": "CircleCollider2D", "radius": 0.08})", 30},
                 {R"({"type": "CircleCollider2D", "radius": 0.4})", 80},
                 {R"({"type": "BoxCollider2D", "size": [0.13, 0.45]})", 40}};
    int i = 0;
    for (auto& c : cases) {
        // Each pair starts a different fraction of a step away, so some plain ones land inside the wall.
        for (float phase : {0.0f, 0.3f, 0.6f}) {
            std::string id = std::to_string(i++);
            float x = -2 - phase * c.speed * rt.time().fixedDeltaTime;
            fire("Swept" + id, {x, 4 + float(i)}, {c.speed, 0}, true, c.collider);
            fire("Plain" + id, {x, -5 - float(i)}, {c.speed, 0}, false, c.collider);
        }
    }
    steps(40);
    int plainThrough = 0;
    for (int k = 0; k < i; ++k) {
        EXPECT_LT(get<RigidBody2D>("Swept" + std::to_string(k)).position().x, 0) << "swept " << k;
        plainThrough += get<RigidBody2D>("Plain" + std::to_string(k)).position().x > 0.05f;
    }
    EXPECT_GT(plainThrough, 0) << "the wall is thin enough to need the sweep";
}

TEST_F(Physics2DContinuous, StaticOutlinesHoldSweptAndPlainBodiesAlike) {
    // Terrain as an outline: a chain loop for swept bodies, solid pieces behind it for the others.
    load(R"({"name": "Terrain", "components": [{"type": "PolygonCollider2D",
        "paths": [[[-20, -3], [20, -3], [20, 0], [5, 0.5], [0, 0], [-5, 0.5], [-20, 0]]]}]})");
    int n = 0;
    for (bool continuous : {false, true})
        for (float speed : {10.0f, 25.0f, 40.0f}) {
            fire("Body" + std::to_string(n), {float(n) * 1.5f - 9, 3}, {0, -speed}, continuous,
                 R"({"type": "BoxCollider2D", "size": [0.13, 0.45]})");
            ++n;
        }
    steps(60);
    for (int k = 0; k < n; ++k)
        EXPECT_GT(get<RigidBody2D>("Body" + std::to_string(k)).position().y, -0.1f) << "body " << k;
}

// Box2D alone would hold every body to 2 units a step (100 units/s); a swept body faster than that
// keeps its speed in the open and still stops at what it meets, thin or inside a pile.
TEST_F(Physics2DContinuous, SweptBodiesOutrunTheStepTravelLimitAndStillStop) {
    load(R"({"name": "Wall", "position": [60, 20], "components": [{"type": "BoxCollider2D", "size": [0.1, 10]}]})");
    load(R"({"name": "Block", "position": [0, -20], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]})");
    const char* shell = R"({"type": "CircleCollider2D", "radius": 0.2})";
    RigidBody2D& open = fire("Open", {0, 0}, {400, 0}, true, shell);
    RigidBody2D& walled = fire("Walled", {0, 20}, {400, 0}, true, shell);
    RigidBody2D& inside = fire("Inside", {0, -20}, {400, 0}, true, shell); // starts inside the block
    open.setGravityScale(0);
    walled.setGravityScale(0);
    inside.setGravityScale(0);
    steps(1);
    // Box2D's own limit, and the speed it leaves the body with: the contact deals with the block.
    EXPECT_LE(inside.position().x, 2.01f) << "no jump out of what it started in";
    steps(9);
    EXPECT_NEAR(open.position().x, 400 * 10 * rt.time().fixedDeltaTime, 0.5f);
    EXPECT_NEAR(open.velocity().x, 400, 1) << "the speed is given back after each step";
    EXPECT_LT(walled.position().x, 60) << "stopped at the thin wall";
    EXPECT_GT(walled.position().x, 59) << "at it, not short of it";
}

} // namespace
