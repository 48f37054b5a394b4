#include <cmath>
#include <string>

#include "Physics2DTestSupport.h"

using namespace engine;

namespace {

class Physics2DSlabSeams : public phystest::PhysicsTest {
  protected:
    // Flat from x = -5 to 60, a hollow 20 wide and 0.6 deep with a point every half unit, flat again
    // to 120; 20 deep, so it is cut into slabs with a seam every few units.
    void loadGround() {
        std::string top = "[-5, 0], [60, 0]";
        for (int i = 1; i < 40; ++i) {
            float x = 60 + 0.5f * i;
            top += ", [" + std::to_string(x) + ", " + std::to_string(-0.3f * (1 - std::cos(float(i) / 40 * 6.2832f))) +
                   "]";
        }
        load(R"({"name": "Ground", "components": [{"type": "PolygonCollider2D", "friction": 0, "paths": [[)" + top +
             R"(, [80, 0], [120, 0], [120, -20], [-5, -20]]]}]})");
    }
    RigidBody2D& box(const std::string& name, Vec2 at, Vec2 size) {
        load(R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
             R"(], "components": [{"type": "RigidBody2D", "mass": 2, "linearDrag": 0, "angularDrag": 0},
            {"type": "BoxCollider2D", "friction": 0, "size": [)" +
             std::to_string(size.x) + ", " + std::to_string(size.y) + "]}]}");
        return get<RigidBody2D>(name);
    }
};

// What slides meets only the smooth chain skin; the pieces and their upright seams lie set back under
// it. On upright seams at the surface a lying box that had just crossed one was pushed back by the
// next piece's side (Box2D takes the face of least penetration) and stopped dead.
TEST_F(Physics2DSlabSeams, ABoxSlidingOverTheSeamsKeepsItsSpeedAndDoesNotHop) {
    loadGround();
    for (bool lying : {true, false}) {
        SCOPED_TRACE(lying ? "lying segment" : "standing box");
        Vec2 size = lying ? Vec2(1.0f, 0.2f) : Vec2(0.5f, 0.5f);
        RigidBody2D& body = box("Box", {0, size.y / 2}, size);
        steps(10); // settle
        body.setVelocity({6, 0});
        float slowest = 6, hop = 0;
        stepUntil(
            [&] {
                Vec2 v = body.velocity();
                if (body.position().x < 58) { // on the flat: any loss is a snag
                    slowest = std::min(slowest, v.x);
                    hop = std::max(hop, std::fabs(v.y));
                }
                return body.position().x > 100;
            },
            1000);
        EXPECT_GT(body.position().x, 100) << "through the hollow and on";
        EXPECT_GT(slowest, 5.9f) << "caught on a seam";
        EXPECT_LT(hop, 0.2f);
        scene().remove(body.object());
        steps(1);
    }
}

// Something driven down past the skin meets the pieces under it and is not lost: a body thicker than
// the set-back is pushed back up to the surface (its centre is still on the skin's side), one thinner
// is held on the pieces, that little below the surface. Each is compared with a twin laid on the top.
TEST_F(Physics2DSlabSeams, WhatSinksPastTheSkinIsHeldAndComesBackUp) {
    loadGround();
    constexpr float kSetBack = 10 * b2_linearSlop;
    // Box2D leaves a resting contact anywhere within three slops of touching.
    constexpr float kRestSpread = 3 * b2_linearSlop;
    struct Case {
        const char* name;
        float x, thickness;
        float below; // how far under its twin it ends
    } cases[] = {
        {"forearm", 10, 0.18f, 0},
        {"foil", 20, 0.04f, kSetBack},
    };
    for (const Case& c : cases) {
        box(std::string(c.name) + "Twin", {c.x + 4, c.thickness / 2 + 0.02f}, {1, c.thickness});
        RigidBody2D& sunk = box(c.name, {c.x, -0.03f}, {1, c.thickness}); // started 0.03 deep
        sunk.setVelocity({0, -4});                                          // and driven further in
    }
    // Dropped fast and flat, a lying segment lands on the pieces and comes back to the skin.
    RigidBody2D& fast = box("Fast", {30, 2}, {1, 0.2f});
    box("FastTwin", {34, 0.12f}, {1, 0.2f});
    fast.setVelocity({0, -25});
    float lowest = 1;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        lowest = std::min(lowest, fast.position().y);
    }
    for (const Case& c : cases) {
        float twin = get<RigidBody2D>(std::string(c.name) + "Twin").position().y;
        EXPECT_NEAR(get<RigidBody2D>(c.name).position().y, twin - c.below, kRestSpread) << c.name;
    }
    EXPECT_GT(lowest, -0.2f) << "held by the pieces";
    EXPECT_NEAR(fast.position().y, get<RigidBody2D>("FastTwin").position().y, kRestSpread) << "back on the surface";
}

} // namespace
