/*
 * Checks the 2D joint components against the motion they should allow: wheel and hinge motors,
 * hinge limits, distance, slider and fixed joints. Each test loads bodies with their joints from
 * JSON, steps the world and compares positions, angles or the number of Box2D joints. Tests that
 * loop over cases remove their object and step once before the next load, so that names find the
 * new bodies. The switching test follows a hinge as its component, its body and finally the
 * component's existence are taken away.
 */
#include "Physics2DTestSupport.h"

using namespace engine;
using phystest::kGround;

namespace {

class Physics2DJoint : public phystest::PhysicsTest {
  protected:
    // A bar from x = 0 to x = 2 at height 5, hinged to the world at its left end.
    HingeJoint2D& hingedBar(const std::string& hinge) {
        // The argument is pasted straight after the anchor, so it must be empty or begin with a
        // comma.
        load(R"({"name": "Bar", "position": [1, 5], "components": [
            {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [2, 0.2]},
            {"type": "HingeJoint2D", "anchor": [-1, 0])" +
             hinge + "}]}");
        return get<HingeJoint2D>("Bar");
    }
    int jointCount() { return physics().box2dWorld().GetJointCount(); }
};

// The wheels are child objects with bodies of their own. Each joint sits on the chassis, with its
// anchor at the wheel's position, and finds the wheel's body by name.
const char* kBuggy = R"({"name": "Buggy", "position": [0, 1.2], "components": [
    {"type": "RigidBody2D", "mass": 5}, {"type": "BoxCollider2D", "size": [2.4, 0.4]},
    {"type": "WheelJoint2D", "anchor": [-0.9, -0.5], "connectedBody": {"ref": "Rear", "component": "RigidBody2D"},
     "suspension": {"frequency": 4, "dampingRatio": 0.7, "angle": 90}},
    {"type": "WheelJoint2D", "anchor": [0.9, -0.5], "connectedBody": {"ref": "Front", "component": "RigidBody2D"}}],
  "children": [
    {"name": "Rear", "position": [-0.9, -0.5], "components": [
      {"type": "RigidBody2D"}, {"type": "CircleCollider2D", "radius": 0.4, "friction": 1}]},
    {"name": "Front", "position": [0.9, -0.5], "components": [
      {"type": "RigidBody2D"}, {"type": "CircleCollider2D", "radius": 0.4, "friction": 1}]}]})";

TEST_F(Physics2DJoint, NegativeWheelMotorSpeedTurnsClockwiseAndDrivesTowardPlusX) {
    struct Case {
        float speed;
        float direction;
    } cases[] = {{-720, +1}, {720, -1}};
    load(kGround);
    for (auto c : cases) {
        Object& buggy = load(kBuggy);
        for (WheelJoint2D* w : buggy.getAll<WheelJoint2D>()) w->setMotor({c.speed, 200});
        steps(100);
        float x = get<RigidBody2D>("Buggy").position().x;
        // Multiplying by the direction lets one check serve both cases: at -720 the buggy must
        // pass x = 1, at 720 it must pass x = -1.
        EXPECT_GT(x * c.direction, 1.0f) << "speed " << c.speed << " ended at x " << x;
        EXPECT_LT(get<RigidBody2D>("Rear").angularVelocity() * c.direction, 0) << "clockwise drives +x";
        EXPECT_NEAR(buggy.get<WheelJoint2D>()->jointSpeed(), c.speed, std::fabs(c.speed) * 0.1f);
        scene().remove(buggy);
        steps(1);
    }
}

TEST_F(Physics2DJoint, HingeLimitsHoldAgainstGravityAndTheMotor) {
    HingeJoint2D& hinge = hingedBar(R"(, "useLimits": true, "lowerAngle": -30, "upperAngle": 20)");
    steps(120);
    EXPECT_NEAR(hinge.jointAngle(), -30, 1.5f) << "gravity swings the bar clockwise onto the lower limit";
    // The bar was loaded unrotated and hangs from the world, so its own rotation equals the joint
    // angle.
    EXPECT_NEAR(get<RigidBody2D>("Bar").rotation(), -30, 1.5f);
    hinge.setMotor({200, 5000});
    steps(120);
    EXPECT_NEAR(hinge.jointAngle(), 20, 1.5f) << "the motor drives it onto the upper limit and no further";
    hinge.setUseLimits(false);
    steps(60);
    // The motor is still running: 200 degrees/s for 1.2 s adds about 240 to the 20 it stood at.
    // The angle must therefore go on counting past 180 instead of wrapping to a negative value.
    EXPECT_GT(hinge.jointAngle(), 60);
}

TEST_F(Physics2DJoint, SwitchingOffKeepsTheComponentAndDropsTheJointUntilSwitchedOn) {
    HingeJoint2D& hinge = hingedBar("");
    steps(5);
    ASSERT_EQ(jointCount(), 1);
    Vec2 pinned = get<RigidBody2D>("Bar").position();
    hinge.setEnabled(false);
    // Switching off drops the Box2D joint at once, without a step. After switching on, the joint
    // is checked once steps have run.
    EXPECT_EQ(jointCount(), 0);
    EXPECT_FALSE(hinge.isJoined());
    steps(30);
    float fallen = get<RigidBody2D>("Bar").position().y;
    EXPECT_LT(fallen, pinned.y - 1) << "free without its joint";

    hinge.setEnabled(true);
    steps(30);
    EXPECT_EQ(jointCount(), 1);
    EXPECT_GT(get<RigidBody2D>("Bar").position().y, fallen - 0.5f) << "pinned again where it was switched on";

    // Switching the body off takes the Box2D joint; the component waits for the body.
    get<RigidBody2D>("Bar").setEnabled(false);
    EXPECT_EQ(jointCount(), 0);
    get<RigidBody2D>("Bar").setEnabled(true);
    steps(1);
    EXPECT_TRUE(hinge.isJoined());

    // Removes the component alone; the object stays and no longer finds a hinge.
    scene().remove(hinge);
    steps(1);
    EXPECT_EQ(jointCount(), 0);
    EXPECT_EQ(obj("Bar").get<HingeJoint2D>(), nullptr);
}

TEST_F(Physics2DJoint, DistanceJointIsRigidOrARope) {
    for (bool rope : {false, true}) {
        Object& o = load(R"({"name": "Weight", "position": [0, 3], "components": [
            {"type": "RigidBody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.2},
            {"type": "DistanceJoint2D", "connectedAnchor": [0, 5], "autoConfigureConnectedAnchor": false,
             "maxDistanceOnly": )" +
                         std::string(rope ? "true" : "false") + "}]}");
        EXPECT_NEAR(o.get<DistanceJoint2D>()->distance(), 2, 1e-4f) << "measured when joined";
        // Straight toward the anchor at (0, 5). In 20 steps, 0.4 s, a free weight rises 1.2, so
        // the rope's distance drops from 2 to about 0.8, while the rigid joint blocks the motion
        // and stays at 2.
        o.get<RigidBody2D>()->setVelocity({0, 3});
        steps(20);
        float d = glm::distance(o.get<RigidBody2D>()->position(), Vec2(0, 5));
        if (rope)
            EXPECT_LT(d, 1.5f) << "a rope goes slack";
        else
            EXPECT_NEAR(d, 2, 0.05f);
        scene().remove(o);
        steps(1);
    }
}

TEST_F(Physics2DJoint, SliderMovesOnlyAlongItsAxisAndFixedJointHoldsThePose) {
    load(R"({"name": "Carriage", "position": [0, 5], "components": [
        {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]},
        {"type": "SliderJoint2D", "angle": 0, "useMotor": true, "motor": {"motorSpeed": 2, "maxMotorTorque": 1000}}],
      "children": [{"name": "Cargo", "position": [0, 1], "components": [
        {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [0.3, 0.3]},
        {"type": "FixedJoint2D", "connectedBody": {"ref": "", "component": "RigidBody2D"}}]}]})");
    steps(50);
    RigidBody2D& carriage = get<RigidBody2D>("Carriage");
    EXPECT_NEAR(carriage.position().y, 5, 0.01f) << "held on its horizontal axis";
    EXPECT_NEAR(carriage.position().x, 2, 0.1f) << "2 units/s for 1 s";
    // The carriage was joined at x = 0, so its travel along the axis equals its x.
    EXPECT_NEAR(get<SliderJoint2D>("Carriage").jointTranslation(), carriage.position().x, 0.01f);
    Vec2 cargo = get<RigidBody2D>("Cargo").position();
    EXPECT_NEAR(cargo.x, carriage.position().x, 0.02f);
    // The cargo started 1 above the carriage, at a world height of 6, and must ride along without
    // sagging.
    EXPECT_NEAR(cargo.y, 6, 0.02f);
}

} // namespace
