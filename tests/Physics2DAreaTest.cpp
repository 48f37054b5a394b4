/*
 * Runs area effectors and concave polygon colliders in small JSON scenes, stepping the physics a
 * fixed number of times and then comparing velocities or resting heights with values worked out by
 * hand. The scenes share the world and helpers of the fixture's base class. The last test needs no
 * world: it calls convexPieces directly and checks the geometry of what comes back.
 */
#include "Physics2DTestSupport.h"

#include "engine/physics2d/PolygonDecomposition2D.h"

using namespace engine;
using phystest::kGround;

namespace {

class Physics2DArea : public phystest::PhysicsTest {};

TEST_F(Physics2DArea, EffectorSwitchedOnForATenthOfASecondPushesOnlyDuringThoseSteps) {
    // The zone spans x -2 to 2 and y 8 to 12, so a body at (0.5, 9) lies in it and one at (5, 9)
    // is well clear.
    load(R"({"name": "Fan", "position": [0, 10], "components": [
        {"type": "BoxCollider2D", "size": [4, 4], "isTrigger": true},
        {"type": "AreaEffector2D", "enabled": false, "forceMagnitude": 10, "forceAngle": 90}]})");
    // Without gravity or drag, the effector is the only thing that can change a velocity, and what
    // it gave stays readable afterwards.
    const char* still =
        R"(, "components": [{"type": "RigidBody2D", "gravityScale": 0, "mass": 2, "linearDrag": 0},
        {"type": "CircleCollider2D", "radius": 0.2}]})";
    load(std::string(R"({"name": "Inside", "position": [0.5, 9])") + still);
    load(std::string(R"({"name": "Outside", "position": [5, 9])") + still);
    // Steps with the effector off let the overlap be found first, so the push can start with the
    // first enabled step.
    steps(3);
    auto& fan = get<AreaEffector2D>("Fan");
    fan.setEnabled(true);
    // Rounded, since the float quotient may fall just below a whole number and truncation would
    // lose a step.
    int on = int(std::lround(0.1f / rt.time().fixedDeltaTime));
    steps(on);
    fan.setEnabled(false);
    steps(5);
    float expected = 10 / 2.0f * rt.time().fixedDeltaTime * float(on); // F/m over the steps it was on
    EXPECT_NEAR(get<RigidBody2D>("Inside").velocity().y, expected, 1e-3f);
    EXPECT_NEAR(get<RigidBody2D>("Inside").velocity().x, 0, 1e-5f) << "along forceAngle only";
    EXPECT_EQ(get<RigidBody2D>("Outside").velocity(), Vec2(0, 0));
}

TEST_F(Physics2DArea, ABodyIsPushedOnceHoweverManyOfItsCollidersAndZonesTouch) {
    load(R"({"name": "Fan", "position": [0, 10], "components": [
        {"type": "BoxCollider2D", "size": [4, 4], "isTrigger": true},
        {"type": "CircleCollider2D", "radius": 1.5, "isTrigger": true},
        {"type": "AreaEffector2D", "forceMagnitude": 10, "forceAngle": 90}]})");
    // The circles' centres land at (-0.1, 9.5) and (0.5, 9.5), both wholly inside the box and the
    // round zone.
    load(R"({"name": "Pair", "position": [0.2, 9.5], "components": [
        {"type": "RigidBody2D", "gravityScale": 0, "mass": 2, "linearDrag": 0}], "children": [
        {"name": "L", "position": [-0.3, 0], "components": [{"type": "CircleCollider2D", "radius": 0.2}]},
        {"name": "R", "position": [0.3, 0], "components": [{"type": "CircleCollider2D", "radius": 0.2}]}]})");
    steps(10);
    // The first step finds the overlaps; the force acts from the second on.
    float perStep = 10 / 2.0f * rt.time().fixedDeltaTime;
    float vy = get<RigidBody2D>("Pair").velocity().y;
    // Nine pushes in ten steps give 9 * perStep; one push per collider would give 18, one per pair
    // 36.
    EXPECT_GT(vy, perStep * 8.5f);
    EXPECT_LT(vy, perStep * 10.5f) << "four collider-zone pairs, one push";
}

// A U-shaped cup: 3 wide, 2 high, walls 0.5 thick, its inner floor 0.5 above its base.
const char* kCupPath = R"([[-1.5, 0], [1.5, 0], [1.5, 2], [1, 2], [1, 0.5], [-1, 0.5], [-1, 2], [-1.5, 2]])";

TEST_F(Physics2DArea, ConcavePolygonCollidesLikeItsOutline) {
    for (bool dynamicCup : {true, false}) {
        Object& cup = load(std::string(R"({"name": "Cup", "position": [0, 0.0], "components": [)") +
                           (dynamicCup ? R"({"type": "RigidBody2D", "mass": 50},)" : "") +
                           R"({"type": "PolygonCollider2D", "paths": [)" + kCupPath + "]}]}");
        Object& ground = load(kGround);
        // The inner floor at 0.5 plus the radius 0.3 puts the resting centre at 0.8; on a hull it
        // would be 2.3.
        Object& ball = load(R"({"name": "Ball", "position": [0, 4], "components": [
            {"type": "RigidBody2D"}, {"type": "CircleCollider2D", "radius": 0.3}]})");
        steps(150);
        // Resting on the inner floor, not on the hull's top (y = 2).
        EXPECT_NEAR(get<RigidBody2D>("Ball").position().y, 0.8f, 0.05f)
            << (dynamicCup ? "dynamic" : "static");
        if (dynamicCup) {
            EXPECT_NEAR(get<RigidBody2D>("Cup").position().y, 0, 0.05f);
        }
        // The second pass loads the same names, so the first pass's objects must be gone before
        // lookups by name.
        for (Object* o : {&cup, &ground, &ball}) scene().remove(*o);
        steps(1);
    }
}

TEST(PolygonDecomposition2D, PiecesAreConvexSmallAndCoverTheOutline) {
    std::vector<Vec2> comb; // 6 teeth: 26 points, deeply concave
    for (int i = 0; i < 6; ++i) {
        comb.push_back({float(i), 0});
        comb.push_back({i + 0.5f, 0});
        comb.push_back({i + 0.5f, 2});
        comb.push_back({float(i + 1), 2});
    }
    comb.push_back({6, -1});
    comb.push_back({0, -1});
    std::reverse(comb.begin(), comb.end()); // clockwise in, pieces come out counter-clockwise
    bool simple = false;
    auto pieces = convexPieces(comb, 8, 0.001f, &simple);
    EXPECT_TRUE(simple);
    float area = 0;
    for (auto& p : pieces) {
        EXPECT_LE(p.size(), 8u);
        EXPECT_GE(p.size(), 3u);
        EXPECT_GT(signedArea2(p), 0);
        // A hull drops points that lie inside it, so an equal count means no corner is reflex.
        EXPECT_EQ(convexHull(p).size(), p.size()) << "convex";
        area += signedArea2(p) / 2;
    }
    // signedArea2 is twice the area, its sign giving the winding; here the base of 6 and six teeth
    // of 1 make 12.
    EXPECT_NEAR(area, std::fabs(signedArea2(comb)) / 2, 1e-3f);
    // Triangulating a simple outline of 26 points gives 26 - 2 = 24 triangles.
    EXPECT_LT(pieces.size(), 24u) << "triangles were merged";

    // The two diagonals cross at (1, 1). The outline's own signed area cancels to 0, while its
    // hull is the 2 by 2 square of area 4.
    std::vector<Vec2> bowtie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    auto hull = convexPieces(bowtie, 8, 0.001f, &simple);
    EXPECT_FALSE(simple) << "a crossing outline falls back to its hull";
    ASSERT_EQ(hull.size(), 1u);
    EXPECT_NEAR(signedArea2(hull[0]) / 2, 4, 1e-4f);
}

} // namespace
