// The keyboard car of the 3D sample: its motors, tilt and righting, and the shipped course.
#include "engine/input/InputScript.h"
#include "engine/physics3d/Physics3D.h"
#include "game/samples/CarGUI.h"
#include "game/vehicles/CarControl.h"
#include "tests/GameTestSupport.h"

using namespace engine;
using game::CarControl;

namespace {

// The car is three bodies that the tests look up by name: Car carries CarControl, while Left and
// Right are wheels that own the hinges joining them to it. The last two tests use the shipped
// scene instead.
class CarControlTest : public gametest::GameTest {
  protected:
    // A car on a floor, both wheels hinged to the body, level at rest.
    void loadCar(float tiltDegrees = 0) {
        // The floor's top is at -0.5 + 0.5 = 0 and a wheel of radius 0.35 has its centre at 0.35,
        // so the wheels start touching the floor, with the body's underside at 0.9 - 0.3 = 0.6.
        // The tilt turns the body alone; the wheels keep their places. snprintf cuts off text that
        // outgrows the buffer, so a longer scene needs more room here.
        char json[2048];
        std::snprintf(json, sizeof json, R"({"name": "Root", "children": [
            {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider3D", "size": [400, 1, 10]}]},
            {"name": "Car", "position": [0, 0.9, 0], "rotation": %g, "components": [
                {"type": "RigidBody3D", "mass": 60, "freezePositionZ": true, "freezeRotationX": true,
                 "freezeRotationY": true},
                {"type": "BoxCollider3D", "size": [6, 0.6, 1.8]},
                {"type": "CarControl", "RightWheel": {"ref": "Right"}, "LeftWheel": {"ref": "Left"}}]},
            {"name": "Right", "position": [2.8, 0.35, 0], "components": [
                {"type": "RigidBody3D", "mass": 3, "maxAngularVelocity": 5000}, {"type": "SphereCollider3D", "radius": 0.35},
                {"type": "HingeJoint3D", "connectedBody": {"ref": "Car", "component": "RigidBody3D"}}]},
            {"name": "Left", "position": [-2.8, 0.35, 0], "components": [
                {"type": "RigidBody3D", "mass": 3, "maxAngularVelocity": 5000}, {"type": "SphereCollider3D", "radius": 0.35},
                {"type": "HingeJoint3D", "connectedBody": {"ref": "Car", "component": "RigidBody3D"}}]}]})",
                      double(tiltDegrees));
        load(json);
        rt.scene().system<Physics3D>().setGravity({0, -20, 0});
    }
    HingeJoint3D& hinge(const char* wheel) { return component<HingeJoint3D>(wheel); }
};

// The spin is the shortest turn back to level, cubed with its sign: 30 needs -30, which gives
// -27000; -90 needs +90, which gives 729000; 200 needs +160, on to 360. An angle of 350 is 10 from
// level, and exactly 10 still counts as level, so it gives 0.
TEST_F(CarControlTest, RightingSpinIsTheCubeOfTheTurnBackBeyondTenDegrees) {
    struct Case {
        float z, spin;
    } cases[] = {{5, 0}, {10, 0}, {-10, 0}, {350, 0}, {30, -27000}, {-90, 729000}, {200, 160 * 160 * 160}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CarControl::rightingSpin(c.z), c.spin) << c.z;
    // Upside down the turn back is +180 (the half-open range's end), so the spin is positive.
    EXPECT_GT(CarControl::rightingSpin(180), 0);
}

TEST_F(CarControlTest, TheAxisDrivesBothWheelMotorsAndLowersTheCentreOfMass) {
    loadCar();
    frames(3);
    EXPECT_EQ(component<RigidBody3D>("Car").centerOfMass(), Vec3(0, -1, 0));
    for (const char* w : {"Left", "Right"}) {
        EXPECT_FALSE(hinge(w).useMotor()) << w;
        EXPECT_EQ(hinge(w).motor().force, 0) << w;
    }
    rt.input().setKey("Right", true);
    frames(1);
    for (const char* w : {"Left", "Right"}) {
        // Right gives both wheels a negative target, which the driving test below shows as
        // movement toward +x.
        JointMotor3D m = hinge(w).motor();
        EXPECT_TRUE(hinge(w).useMotor()) << w;
        EXPECT_EQ(m.targetVelocity, -4000) << w;
        EXPECT_EQ(m.force, 30) << w;
        EXPECT_TRUE(m.freeSpin) << w;
    }
    // Right is let go first so that the axis reads Left alone. One frame is enough for the target
    // to swing from -4000 to 4000; there is no ramp in between.
    rt.input().setKey("Right", false);
    rt.input().setKey("Left", true);
    frames(1);
    EXPECT_EQ(hinge("Left").motor().targetVelocity, 4000);
    EXPECT_TRUE(hinge("Right").useMotor());
}

TEST_F(CarControlTest, DrivesForwardOnItsWheelsWithRightHeld) {
    loadCar();
    // The car settles on its wheels before the key goes down, so the distance measured comes from
    // the motors.
    frames(30);
    rt.input().setKey("Right", true);
    frames(180);
    Transform& car = find("Car").transform();
    EXPECT_GT(car.position().x, 4);
    EXPECT_GT(component<RigidBody3D>("Car").velocity().x, 2);
    EXPECT_LT(std::abs(car.rotationZ()), 20); // leaning, not flipped
}

TEST_F(CarControlTest, Fire1RightsOnlyACarTiltedBeyondTenDegrees) {
    struct Case {
        float tilt;
        bool rights;
    } cases[] = {{5, false}, {60, true}, {-120, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        // One runtime serves all three cases. The old car has to be gone before the next loads,
        // because the lookups below go by the name Car.
        for (Object* r : rt.scene().roots()) rt.scene().remove(*r);
        frames(1);
        loadCar(c.tilt);
        component<RigidBody3D>("Car").setUseGravity(false); // hold the pose: only the righting spins it
        rt.input().setHeld(InputSource::Script, "Fire1", true);
        frames(1);
        float spin = component<RigidBody3D>("Car").angularVelocity().z;
        // A negative product means that spin and tilt have opposite signs, whichever way the car
        // leans. At 60 the spin must be below -100 / 60, about -1.7; at -120 it must be above
        // about 0.8.
        if (c.rights)
            EXPECT_LT(spin * c.tilt, -100); // back toward level, fast
        else
            EXPECT_NEAR(spin, 0, 1);
        // Input outlives the removed scene, so a key left held would reach the next case from its
        // first frame.
        rt.input().setHeld(InputSource::Script, "Fire1", false);
    }
}

TEST_F(CarControlTest, TheShippedCourseDrivesOverItsFirstRampWithTheOverlayShowing) {
    LogCapture log;
    ASSERT_TRUE(rt.loadSceneNow(4));
    ASSERT_NE(rt.scene().find<game::CarGUI>(), nullptr);
    EXPECT_EQ(rt.scene().find<game::CarGUI>()->helpText(), "Arrows: movement\nCtrl: flip car");
    rt.input().setKey("Right", true);
    float highest = 0;
    Transform& car = find("Car").transform();
    for (int i = 0; i < 400; ++i) {
        frames(1);
        // The peak is kept because the car may be lower again when the run ends.
        highest = std::max(highest, car.position().y);
    }
    EXPECT_GT(car.position().x, 32); // past the first ramp's top at 32
    EXPECT_GT(highest, 2);           // and up it
    EXPECT_FALSE(log.contains("error")) << log.text();
}

// The shipped demonstration: the car tips over on the steep kicker and Fire1 rights it.
TEST_F(CarControlTest, TheDemonstrationRunTipsTheCarOverAndFire1RightsIt) {
    // The script is installed before the scene loads, so its playback covers the run from the
    // first frame.
    rt.setInputScript(std::make_unique<InputScript>(InputScript::load(rt.contentPath("demo/car3d-drive.input"))));
    ASSERT_TRUE(rt.loadSceneNow(4));
    Transform& car = find("Car").transform();
    float tiltBeforeFire1 = 0;
    for (int f = 0; f < 2300; ++f) {
        frames(1);
        // This frame number is tied to the recorded input: it has to fall after the car has tipped
        // over and before the script presses Fire1. A change to the script or to the course can
        // move that window.
        if (f == 1759) tiltBeforeFire1 = car.rotationZ();
    }
    EXPECT_GT(std::abs(tiltBeforeFire1), 150); // on its roof
    EXPECT_LT(std::abs(car.rotationZ()), 5);   // upright again
    EXPECT_GT(car.position().x, 290);          // and driven on to the end wall
}

} // namespace
