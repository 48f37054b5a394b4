#include "Physics2DTestSupport.h"

using namespace engine;
using phystest::kGround;

namespace {

class Physics2DBody : public phystest::PhysicsTest {
  protected:
    RigidBody2D& addBox(const std::string& name, Vec2 at, const std::string& bodyFields = "",
                        const std::string& boxFields = "") {
        load(R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + "," +
             std::to_string(at.y) + R"(], "components": [{"type": "RigidBody2D")" + bodyFields +
             R"(}, {"type": "BoxCollider2D")" + boxFields + "}]}");
        return get<RigidBody2D>(name);
    }
};

TEST_F(Physics2DBody, FallsRestsAndSleepsOnTheGround) {
    load(kGround);
    addBox("Box", {0, 3});
    steps(10);
    EXPECT_LT(obj("Box").transform().position2().y, 3.0f) << "the transform follows the body";
    steps(200);
    EXPECT_NEAR(obj("Box").transform().position2().y, 0.5f, 0.02f);
    EXPECT_FALSE(get<RigidBody2D>("Box").isAwake());
}

TEST_F(Physics2DBody, MassIsSetDirectlyWhateverTheShapes) {
    struct Case {
        const char* body;
        const char* box;
        float expectedMass;
    } cases[] = {
        {R"(, "mass": 4)", R"(, "size": [1, 1])", 4},
        {R"(, "mass": 4)", R"(, "size": [3, 2], "density": 7)", 4},
        {R"(, "mass": 0.5)", R"(, "size": [0.2, 0.2])", 0.5f},
        {R"(, "mass": 0)", R"(, "size": [2, 1], "density": 3)", 6}, // 0: from the densities
    };
    int i = 0;
    for (auto& c : cases) {
        std::string name = "B" + std::to_string(i++);
        RigidBody2D& b =
            addBox(name, {float(i) * 5, 10}, std::string(c.body) + R"(, "gravityScale": 0)", c.box);
        b.addForce({2, 0}, ForceMode::Impulse);
        EXPECT_NEAR(b.velocity().x, 2 / c.expectedMass, 1e-4f) << c.body << c.box;
        EXPECT_NEAR(b.box2dBody()->GetMass(), c.expectedMass, 1e-4f);
    }
}

TEST_F(Physics2DBody, ForceActsDuringTheNextStepOnly) {
    RigidBody2D& b = addBox("Box", {0, 0}, R"(, "mass": 2, "gravityScale": 0, "linearDrag": 0)");
    b.addForce({10, 0});
    steps(1);
    float dt = rt.time().fixedDeltaTime;
    EXPECT_NEAR(b.velocity().x, 10 / 2.0f * dt, 1e-5f);
    steps(3);
    EXPECT_NEAR(b.velocity().x, 10 / 2.0f * dt, 1e-5f);
    b.addTorque(1, ForceMode::Impulse);
    EXPECT_GT(b.angularVelocity(), 0) << "counter-clockwise, deg/s";
}

TEST_F(Physics2DBody, MovePositionReachesTheTargetInOneStepThenStops) {
    int n = 0;
    for (const char* kind : {R"(, "isKinematic": true)", ""}) {
        RigidBody2D& b = addBox("Mover" + std::to_string(n++), {0, 5}, kind);
        b.movePosition({1, 5.5f});
        steps(1);
        EXPECT_NEAR(b.position().x, 1, 1e-3f) << kind;
        EXPECT_NEAR(b.position().y, 5.5f, 1e-3f) << kind;
        EXPECT_NEAR(b.object().transform().position2().x, 1, 1e-3f);
        if (b.isKinematic()) {
            EXPECT_EQ(b.velocity(), Vec2(0, 0));
            steps(5);
            EXPECT_NEAR(b.position().x, 1, 1e-5f) << "kinematic bodies stay where they were moved";
        }
        scene().remove(b.object());
        steps(1);
    }
}

TEST_F(Physics2DBody, KinematicSwitchKeepsTheVelocityAndIgnoresGravityUntilSwitchedBack) {
    RigidBody2D& b = addBox("Box", {0, 50}, R"(, "mass": 3)");
    steps(10);
    b.setKinematic(true);
    Vec2 v = b.velocity();
    ASSERT_LT(v.y, -1);
    steps(10);
    EXPECT_NEAR(b.velocity().y, v.y, 1e-4f) << "no gravity, same velocity";
    b.setKinematic(false);
    EXPECT_NEAR(b.box2dBody()->GetMass(), 3, 1e-4f) << "the mass comes back with the dynamic body";
    steps(10);
    EXPECT_LT(b.velocity().y, v.y - 1);
}

TEST_F(Physics2DBody, HorizontalLockKeepsXWhileTheBodyFallsAndTurns) {
    // A slope that would push a free body sideways.
    load(R"({"name": "Slope", "rotation": 30, "components": [{"type": "BoxCollider2D", "size": [40, 1]}]})");
    RigidBody2D& free = addBox("Free", {-3, 4});
    RigidBody2D& locked = addBox("Locked", {3, 6}, R"(, "freezePositionX": true, "angularVelocity": 90)");
    steps(60);
    EXPECT_GT(std::fabs(free.position().x + 3), 0.2f);
    EXPECT_NEAR(locked.position().x, 3, 1e-4f);
    EXPECT_NEAR(obj("Locked").transform().position2().x, 3, 1e-4f);
    EXPECT_LT(locked.position().y, 5.0f);
    EXPECT_GT(std::fabs(locked.rotation()), 10.0f);
}

TEST_F(Physics2DBody, AScriptThatMovesTheTransformMovesTheBody) {
    load(kGround);
    RigidBody2D& b = addBox("Box", {0, 0.5f});
    steps(80);
    ASSERT_FALSE(b.isAwake());
    obj("Box").transform().setPosition2({5, 4});
    obj("Box").transform().setRotationZ(30);
    steps(1);
    EXPECT_NEAR(b.position().x, 5, 1e-3f);
    EXPECT_LT(b.position().y, 4.0f) << "woken and falling from the new place";
    EXPECT_GT(b.position().y, 3.9f);
    EXPECT_NEAR(b.rotation(), 30, 0.5f);
    steps(150);
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f);
}

TEST_F(Physics2DBody, NestedBodiesWriteTheirWorldPoseThroughTheirParent) {
    load(R"({"name": "Parent", "position": [0, 10], "rotation": 30, "components": [
        {"type": "RigidBody2D", "gravityScale": 0, "angularVelocity": 45}, {"type": "BoxCollider2D"}],
      "children": [{"name": "Child", "position": [3, 0], "components": [
        {"type": "RigidBody2D"}, {"type": "CircleCollider2D"}]}]})");
    steps(30);
    RigidBody2D& child = get<RigidBody2D>("Child");
    Vec2 world = obj("Child").transform().position2();
    EXPECT_NEAR(world.x, child.position().x, 1e-3f);
    EXPECT_NEAR(world.y, child.position().y, 1e-3f);
    EXPECT_LT(child.position().y, 10.0f) << "the child falls on its own (from 11.5)";
    EXPECT_NEAR(obj("Child").transform().rotationZ(), child.rotation(), 0.01f);
}

TEST_F(Physics2DBody, TransformAngleFollowsTheBodyAllTheWayRound) {
    load(R"({"name": "Spinner", "components": [
        {"type": "RigidBody2D", "gravityScale": 0, "angularDrag": 0, "angularVelocity": 700}, {"type": "BoxCollider2D"}]})");
    load(
        R"({"name": "Frame", "position": [10, 0], "rotation": 130, "children": [{"name": "Inner", "components": [
        {"type": "RigidBody2D", "gravityScale": 0, "angularDrag": 0, "angularVelocity": -500}, {"type": "BoxCollider2D"}]}]})");
    for (int i = 0; i < 60; ++i) {
        steps(1);
        for (const char* name : {"Spinner", "Inner"}) {
            float wrapped =
                std::remainder(get<RigidBody2D>(name).rotation() - obj(name).transform().rotationZ(), 360.0f);
            ASSERT_NEAR(wrapped, 0, 0.01f) << name << " step " << i;
        }
    }
}

TEST_F(Physics2DBody, ObjectScaleScalesTheShapes) {
    load(kGround);
    load(R"({"name": "Big", "position": [0, 3], "scale": [2, 3, 1], "components": [
        {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "offset": [0, -0.5]}]})");
    steps(200);
    // Box 1x1 scaled to 2x3, its centre 0.5*3 below the body: the body rests 3 above the ground.
    EXPECT_NEAR(get<RigidBody2D>("Big").position().y, 3.0f, 0.05f);
}

TEST_F(Physics2DBody, NotSimulatedBodiesNeitherMoveNorCollide) {
    load(kGround);
    RigidBody2D& b = addBox("Box", {0, 2}, R"(, "simulated": false)");
    steps(30);
    EXPECT_EQ(b.position(), Vec2(0, 2));
    EXPECT_TRUE(physics().overlapCircle({0, 2}, 0.1f).empty());
    b.setSimulated(true);
    steps(30);
    EXPECT_LT(b.position().y, 2.0f);
}

TEST_F(Physics2DBody, ColliderAddedBeforeItsBodyMovesOntoTheBody) {
    load(kGround);
    load(R"({"name": "Late", "position": [0, 3], "components": [{"type": "BoxCollider2D"}]})");
    Collider2D& box = get<BoxCollider2D>("Late");
    EXPECT_EQ(box.attachedBody(), nullptr);
    RigidBody2D& body = obj("Late").add<RigidBody2D>();
    EXPECT_EQ(box.attachedBody(), &body);
    steps(150);
    EXPECT_NEAR(body.position().y, 0.5f, 0.05f) << "it falls and lands on its box";
    scene().remove(body);
    steps(2);
    EXPECT_EQ(box.attachedBody(), nullptr) << "back on a static body of its own";
    EXPECT_EQ(physics().overlapCircle({0, 0.5f}, 0.1f).size(), 1u);
}

// Values that would break the world never reach it: the setter keeps the old value and says so once.
TEST_F(Physics2DBody, NonFiniteOrHugeInputsAreRefusedWithOneLogLine) {
    load(kGround);
    RigidBody2D& b = addBox("Box", {0, 3}, R"(, "mass": 2)");
    LogCapture log;
    b.setMass(1e38f);
    b.setMass(std::numeric_limits<float>::quiet_NaN());
    b.setVelocity({std::numeric_limits<float>::infinity(), 0});
    b.addForce({1e30f, 0});
    b.addTorque(std::numeric_limits<float>::quiet_NaN());
    b.movePosition({0, 1e20f});
    EXPECT_EQ(b.mass(), 2.0f);
    EXPECT_NEAR(b.box2dBody()->GetMass(), 2.0f, 1e-4f);
    steps(5);
    EXPECT_TRUE(std::isfinite(b.position().y));
    EXPECT_LT(std::fabs(b.position().y), 10.0f);
    EXPECT_EQ(log.count("refused"), 1) << log.text();
    EXPECT_TRUE(log.contains("RigidBody2D Box: refused mass 1e+38")) << log.text();
}

// Something still breaking a body (here Box2D itself is handed a NaN) costs that object, not the world.
TEST_F(Physics2DBody, ABodyThatStopsBeingFiniteIsRemovedBeforeItSpreads) {
    load(kGround);
    addBox("Other", {3, 0.5f});
    RigidBody2D& b = addBox("Box", {0, 3});
    LogCapture log;
    b.box2dBody()->SetLinearVelocity({std::numeric_limits<float>::quiet_NaN(), 0});
    steps(3);
    EXPECT_EQ(scene().findObject("Box"), nullptr);
    EXPECT_EQ(log.count("stopped being finite"), 1) << log.text();
    EXPECT_TRUE(log.contains("RigidBody2D Box: its pose or motion stopped being finite")) << log.text();
    steps(20);
    EXPECT_TRUE(std::isfinite(obj("Other").transform().position2().y));
}

TEST_F(Physics2DBody, BodyFieldsOutOfRangeAreLoadErrors) {
    for (const char* bad : {R"(, "mass": 1e38)", R"(, "mass": -1)", R"(, "velocity": [0, 1e9])"})
        EXPECT_THROW(addBox("Bad", {0, 3}, bad), LoadError) << bad;
    EXPECT_THROW(load(R"({"name": "Far", "position": [1e30, 0], "components": [{"type": "RigidBody2D"}]})"),
                 LoadError);
}

} // namespace

// Steps in which nothing but the physics touched a transform skip the per-body sync; whatever a script
// changes after such a run (a parent without a body, a new parent, a layer) must still reach the body.
TEST_F(Physics2DBody, ChangesAfterUntouchedStepsStillReachTheBody) {
    load(kGround);
    load(R"({"name": "Root", "position": [0, 0], "children": [{"name": "Falling", "position": [0, 5],
        "components": [{"type": "RigidBody2D", "gravityScale": 0.1}, {"type": "BoxCollider2D"}]}]})");
    load(R"({"name": "Shelf", "position": [40, 3], "rotation": 90})");
    RigidBody2D& b = get<RigidBody2D>("Falling");
    steps(20); // awake, nothing else moving

    obj("Root").transform().setPosition2({10, 0});
    steps(1);
    EXPECT_NEAR(b.position().x, 10, 1e-3f) << "a parent without a body moved it";
    steps(5);
    EXPECT_NEAR(obj("Falling").transform().position2().x, 10, 1e-3f);
    EXPECT_NEAR(obj("Falling").transform().localPosition().x, 0, 1e-3f) << "local to the moved parent";

    // A new parent without keeping the world pose: the write-back goes through the new parent.
    obj("Falling").setParent(&obj("Shelf"), false);
    steps(3);
    Vec2 world = obj("Falling").transform().position2();
    EXPECT_NEAR(world.x, b.position().x, 1e-3f);
    EXPECT_NEAR(world.y, b.position().y, 1e-3f);

    // A layer the ground does not meet: the body falls through from there on.
    Physics2D& w = physics();
    w.setLayerCollision(0, 5, false);
    obj("Falling").setLayer(5);
    stepUntil([&] { return b.position().y < -2; }, 2000);
    EXPECT_LT(b.position().y, -2) << "the layer change refiltered it";
}

// The world keeps each body's step data in a flat list that closes up when a body leaves, and a body
// that lets go and takes Box2D up again before the next step keeps its place. Whatever the list did,
// the calls a script makes on a body (a move target, the horizontal lock) must reach that body.
TEST_F(Physics2DBody, BodiesStillHeedScriptsAfterOthersLeaveOrComeBack) {
    RigidBody2D& gone = addBox("Gone", {-4, 5}, R"(, "gravityScale": 0)");
    RigidBody2D& flicked = addBox("Flicked", {0, 5}, R"(, "gravityScale": 0)");
    RigidBody2D& moved = addBox("Moved", {4, 5}, R"(, "gravityScale": 0)");
    steps(2);

    scene().remove(gone.object()); // the entries after it move up
    flicked.setEnabled(false);     // and back before the step: it keeps its entry
    flicked.setEnabled(true);
    steps(2); // removed at the end of the first frame, its entry dropped in the second
    moved.movePosition({6, 5});
    flicked.setFreezePositionX(true);
    flicked.setVelocity({3, 0});
    steps(1);
    EXPECT_NEAR(moved.position().x, 6, 1e-3f);
    EXPECT_NEAR(obj("Moved").transform().position2().x, 6, 1e-3f);
    EXPECT_NEAR(flicked.position().x, 0, 1e-4f) << "locked";

    flicked.setEnabled(false); // leaves for a step, then comes back at the end of the list
    steps(1);
    flicked.setEnabled(true);
    steps(1);
    flicked.movePosition({1, 7});
    moved.movePosition({5, 5});
    steps(1);
    EXPECT_NEAR(flicked.position().y, 7, 1e-3f);
    EXPECT_NEAR(obj("Flicked").transform().position2().y, 7, 1e-3f);
    EXPECT_NEAR(flicked.position().x, 0, 1e-4f) << "still locked: the lock outlives the move";
    EXPECT_NEAR(moved.position().x, 5, 1e-3f);
}
