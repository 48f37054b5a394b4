/*
 * Checks how bodies on child objects behave when a body above them in the hierarchy moves. A
 * resting kinematic child is carried along, one with its own velocity moves in world space, and
 * sleeping dynamic children stay where they are. Child positions in the JSON are relative to the
 * parent, whereas the checks compare world positions.
 */
#include "Physics2DTestSupport.h"

using namespace engine;

namespace {

class Physics2DKinematicFollow : public phystest::PhysicsTest {};

// A posed figure: kinematic segments under a root whose own body carries them.
TEST_F(Physics2DKinematicFollow, ChildAtRestIsCarriedByItsMovingParent) {
    load(R"({"name": "Parent", "position": [0, 5], "components": [
        {"type": "RigidBody2D", "gravityScale": 0, "velocity": [3, 0]}, {"type": "BoxCollider2D"}],
      "children": [{"name": "Carried", "position": [0, 2], "components": [
                      {"type": "RigidBody2D", "isKinematic": true}, {"type": "CircleCollider2D"}]},
                   {"name": "Driven", "position": [0, -2], "components": [
                      {"type": "RigidBody2D", "isKinematic": true, "velocity": [0, 1]},
                      {"type": "CircleCollider2D"}]}]})");
    steps(50); // 1 s
    const float x = obj("Parent").transform().position2().x;
    ASSERT_NEAR(x, 3, 0.05f);
    // The parent covers 3 * 0.02 = 0.06 in a step, so 0.07 allows a lag of one step but not two.
    EXPECT_NEAR(get<RigidBody2D>("Carried").position().x, x, 0.07f) << "at most one step behind";
    EXPECT_NEAR(obj("Carried").transform().position2().y, 7, 1e-3f);
    EXPECT_NEAR(obj("Driven").transform().position2().x, 0, 1e-3f) << "its own velocity, in the world";
    // Starts at a world height of 5 - 2 = 3 and climbs 1 unit/s for 1 s.
    EXPECT_NEAR(obj("Driven").transform().position2().y, 4, 0.03f);
}

// Sleeping bodies skip the write-back, except below an ancestor body that moved: there the
// transform has to be rewritten so the world pose stays put, two levels down too.
TEST_F(Physics2DKinematicFollow, SleepingBodiesUnderAMovingBodyKeepTheirWorldPose) {
    load(R"({"name": "Mover", "position": [0, 5], "components": [
        {"type": "RigidBody2D", "isKinematic": true}, {"type": "BoxCollider2D"}],
      "children": [{"name": "Mid", "position": [0, 2], "components": [
                      {"type": "RigidBody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.2}],
                    "children": [{"name": "Leaf", "position": [0, 2], "components": [
                      {"type": "RigidBody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.2}]}]}]})");
    // Long enough for Box2D to put the resting bodies to sleep, which the rest of the test depends
    // on.
    steps(60);
    ASSERT_FALSE(get<RigidBody2D>("Leaf").isAwake());
    ASSERT_FALSE(get<RigidBody2D>("Mid").isAwake());
    get<RigidBody2D>("Mover").setVelocity({3, 0});
    steps(50);
    EXPECT_NEAR(obj("Mover").transform().position2().x, 3, 0.05f);
    for (const char* name : {"Mid", "Leaf"}) {
        EXPECT_FALSE(get<RigidBody2D>(name).isAwake()) << name;
        // With Mover at x = 3, Mid's local x has to become -3 to leave it at 0 in the world. Left
        // unwritten, its transform would ride along to 3, away from its sleeping body.
        EXPECT_NEAR(obj(name).transform().position2().x, 0, 1e-3f) << name << ": left where it sleeps";
    }
    EXPECT_NEAR(obj("Leaf").transform().position2().y, 9, 1e-3f);
}

} // namespace
