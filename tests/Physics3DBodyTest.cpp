// 3D bodies, triggers and hinge motors on small scenes, and content that cannot work.
#include "tests/Physics3DTestSupport.h"

using namespace engine;
using phys3test::ContactProbe3D;
using phys3test::kFloor3;

namespace {

// Adds nothing to the shared fixture except a suite name of its own. GoogleTest builds a new
// fixture object for each test, and with it a new Runtime, so tests can reuse object names such as
// Ball and Wheel without meeting one another's scenes.
class Body3DTest : public phys3test::Physics3DTest {};

// The crate's centre settles at 0.5 because the floor's top is at y = 0 and the box reaches half a
// unit below its centre. The 150 steps make 3 seconds, enough to fall and come to rest. One begin
// and no end also means that the resting contact must not flicker.
TEST_F(Body3DTest, ABoxFallsRestsOnTheFloorAndReportsOneContact) {
    // kFloor3 is a complete object without a trailing comma, so the text that follows it has to
    // open with one.
    load(std::string(R"({"name": "Root", "children": [)") + kFloor3 + R"(,
        {"name": "Crate", "position": [0, 3, 0], "components": [
            {"type": "RigidBody3D", "mass": 2}, {"type": "BoxCollider3D"}, {"type": "ContactProbe3D"}]}]})");
    steps(150);
    EXPECT_NEAR(obj("Crate").transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(get<RigidBody3D>("Crate").velocity()), 0, 0.05f);
    auto& probe = get<ContactProbe3D>("Crate");
    EXPECT_EQ(probe.count("begin"), 1);
    EXPECT_EQ(probe.count("end"), 0);
}

TEST_F(Body3DTest, ForceModesScaleByMassAndTimeAsNamed) {
    // With a step of 0.02 s and a mass of 2, Force gives 2 / 2 * 0.02 = 0.02 and Acceleration
    // leaves out the mass, 2 * 0.02 = 0.04. Impulse leaves out the time, 2 / 2 = 1, and
    // VelocityChange leaves out both, giving 2.
    struct Case {
        ForceMode3D mode;
        float expected; // velocity after one step of (2, 0, 0) on a 2 kg body
    } cases[] = {{ForceMode3D::Force, 0.02f},
                 {ForceMode3D::Acceleration, 0.04f},
                 {ForceMode3D::Impulse, 1.0f},
                 {ForceMode3D::VelocityChange, 2.0f}};
    load(R"({"name": "Ball", "components": [{"type": "RigidBody3D", "mass": 2, "useGravity": false, "angularDrag": 0},
            {"type": "SphereCollider3D"}]})");
    RigidBody3D& b = get<RigidBody3D>("Ball");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // One body serves the whole table, so the speed left by the previous case has to go first.
        // Without this the Acceleration case would read 0.02 + 0.04 = 0.06.
        b.setVelocity({0, 0, 0});
        b.addForce({2, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(b.velocity().x, c.expected, 1e-4);
    }
}

TEST_F(Body3DTest, SpinIsClampedToTheMaximumAngularVelocity) {
    load(R"({"name": "Ball", "components": [{"type": "RigidBody3D", "useGravity": false, "maxAngularVelocity": 300},
            {"type": "SphereCollider3D"}]})");
    RigidBody3D& b = get<RigidBody3D>("Ball");
    // The request is 90 times the cap of 300, so a result close to 300 can come only from
    // clamping.
    b.addTorque({0, 0, 27000}, ForceMode3D::VelocityChange);
    steps(1);
    EXPECT_NEAR(b.angularVelocity().z, 300, 1);
}

// The gate spans y = -1 to 1 and the ball has a radius of 0.25, so they overlap while the ball's
// centre is between about 1.25 and -1.25. Both objects carry a probe because the hooks must reach
// the trigger's side and the body's side alike. The stay count has just a lower bound, since it
// depends on how fast the ball crosses.
TEST_F(Body3DTest, ATriggerReportsEnterStayAndExitOnce) {
    load(std::string(R"({"name": "Root", "children": [
        {"name": "Gate", "position": [0, 0, 0], "components": [
            {"type": "BoxCollider3D", "isTrigger": true, "size": [2, 2, 2]}, {"type": "ContactProbe3D"}]},
        {"name": "Ball", "position": [0, 3, 0], "components": [
            {"type": "RigidBody3D"}, {"type": "SphereCollider3D", "radius": 0.25}, {"type": "ContactProbe3D"}]}]})"));
    steps(100); // falls right through: nothing below
    auto& gate = get<ContactProbe3D>("Gate");
    auto& ball = get<ContactProbe3D>("Ball");
    EXPECT_EQ(gate.count("triggerBegin"), 1);
    EXPECT_EQ(gate.count("triggerEnd"), 1);
    EXPECT_GT(gate.count("triggerStay"), 2);
    EXPECT_EQ(ball.count("triggerBegin"), 1);
    EXPECT_EQ(ball.count("triggerEnd"), 1);
    EXPECT_EQ(ball.count("begin"), 0); // a trigger is never solid
    EXPECT_LT(obj("Ball").transform().position().y, -2);
}

// The cap acts before the body moves: a huge spin on the floor rolls the plank over instead of
// driving it through the floor and flinging it away.
TEST_F(Body3DTest, AHugeSpinOnTheFloorStaysNearIt) {
    // The plank is 0.5 thick and starts at y = 0.25, so it already touches the floor. With z
    // movement and the x and y rotations frozen, it can move only in the xy plane and turn about
    // z, which keeps the bounds below meaningful.
    load(std::string(R"({"name": "Root", "children": [)") + kFloor3 + R"(,
        {"name": "Plank", "position": [0, 0.25, 0], "components": [
            {"type": "RigidBody3D", "mass": 10, "freezePositionZ": true, "freezeRotationX": true, "freezeRotationY": true},
            {"type": "BoxCollider3D", "size": [4, 0.5, 1]}]}]})");
    steps(10);
    for (int i = 0; i < 30; ++i) {
        // The torque is applied again before each of the 30 steps, so the cap has to hold
        // repeatedly and while in contact. VelocityChange ignores the plank's mass of 10, so the
        // mass does not soften the spin.
        get<RigidBody3D>("Plank").addTorque({0, 0, 5.8e6f}, ForceMode3D::VelocityChange);
        steps(1);
    }
    Vec3 p = obj("Plank").transform().position();
    EXPECT_LT(std::abs(p.x), 15);
    EXPECT_LT(p.y, 6);
    EXPECT_GT(p.y, 0);
}

// A wheel hinged to the world about z.
const char* kWheel = R"({"name": "Wheel", "components": [
    {"type": "RigidBody3D", "useGravity": false, "angularDrag": 0, "maxAngularVelocity": 5000},
    {"type": "SphereCollider3D"},
    {"type": "HingeJoint3D", "axis": [0, 0, 1], "useMotor": true,
     "motor": {"targetVelocity": -360, "force": 50, "freeSpin": false}}]})";

TEST_F(Body3DTest, AHingeMotorDrivesToItsTargetVelocity) {
    load(kWheel);
    steps(100);
    HingeJoint3D& h = get<HingeJoint3D>("Wheel");
    EXPECT_TRUE(h.isJoined());
    // The joint's speed and the body's angular velocity are compared with the same -360, which
    // ties the two readings to one unit and one sign about the z axis.
    EXPECT_NEAR(h.velocity(), -360, 2);
    EXPECT_NEAR(get<RigidBody3D>("Wheel").angularVelocity().z, -360, 2);
    EXPECT_NEAR(obj("Wheel").transform().position().y, 0, 1e-3); // held at its anchor
}

// The wheel starts at -720, twice the motor's target and in the same direction. With freeSpin it
// keeps that speed, without it the motor brakes it to -360, and a motor with zero force leaves it
// at -720.
TEST_F(Body3DTest, FreeSpinNeverBrakesAFasterJointAndNoForceDoesNothing) {
    struct Case {
        bool freeSpin;
        float force;
        float expected;
    } cases[] = {{true, 50, -720}, {false, 50, -360}, {false, 0, -720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freeSpin << " " << c.force);
        for (Object* r : scene().roots()) scene().remove(*r);
        // Objects are looked up by name, so the old Wheel has to be out of the scene before
        // another one with the same name is loaded. A step therefore runs between removing and
        // loading.
        steps(1);
        load(kWheel);
        HingeJoint3D& h = get<HingeJoint3D>("Wheel");
        h.setMotor({-360, c.force, c.freeSpin});
        // The starting spin lies well below the wheel's maxAngularVelocity of 5000, so the cap
        // plays no part in the result.
        get<RigidBody3D>("Wheel").setAngularVelocity({0, 0, -720});
        steps(60);
        EXPECT_NEAR(h.velocity(), c.expected, 3);
    }
}

TEST_F(Body3DTest, AHingeWithLimitsStopsItsMotorAtTheBound) {
    for (float target : {360.0f, -360.0f}) {
        SCOPED_TRACE(target);
        for (Object* r : scene().roots()) scene().remove(*r);
        steps(1);
        load(kWheel);
        HingeJoint3D& h = get<HingeJoint3D>("Wheel");
        // The bounds differ in size, so a swapped or negated limit would show up as a wrong angle.
        // At the full 360 degrees per second the wheel needs 0.125 s to reach 45, and the 60 steps
        // last 1.2 s, so the motor spends much of the test pushing against the stop.
        h.setLimits({-30, 45});
        h.setUseLimits(true);
        h.setMotor({target, 50, false});
        steps(60);
        EXPECT_NEAR(h.angle(), target > 0 ? 45 : -30, 2);
        // The object's own rotation must agree with the joint's angle in both size and sign.
        EXPECT_NEAR(zDegrees(obj("Wheel").transform().rotation()), target > 0 ? 45 : -30, 2);
    }
}

TEST_F(Body3DTest, ContentThatCannotWorkIsLoggedOnceAndTheRestRuns) {
    LogCapture log;
    // The scene comes from a fixture file instead of inline text, because the expected messages
    // begin with the file's name, followed by the object's path and the component.
    ASSERT_TRUE(rt.loadSceneNow(std::string(RAGRIDE_FIXTURES) + "/physics3d/bad-parts.json"));
    for (int i = 0; i < 60; ++i) {
        // The mover is asked to move on 60 frames, so a complaint made on each call would break
        // the counts of one below.
        get<CharacterMover>("Ghost").move({0.1f, -0.1f, 0});
        steps(1);
    }
    EXPECT_EQ(log.count("bad-parts.json: Bad/LooseWheel: HingeJoint3D:"), 1) << log.text();
    EXPECT_EQ(log.count("bad-parts.json: Bad/Ghost: CharacterMover:"), 1) << log.text();
    EXPECT_EQ(log.count("bad-parts.json: Bad/Rock: MeshCollider3D.mesh:"), 1) << log.text();
    // The total equals the three messages checked above, so a further error from the rest of the
    // scene would fail here.
    EXPECT_EQ(log.count("error"), 3) << log.text();
    EXPECT_EQ(obj("Ghost").transform().position(), Vec3(-2, 1, 0)); // a mover without a shape stays put
    EXPECT_NEAR(obj("Crate").transform().position().y, 0.5f, 0.05f);
    EXPECT_FALSE(get<HingeJoint3D>("LooseWheel").isJoined());
}

} // namespace
