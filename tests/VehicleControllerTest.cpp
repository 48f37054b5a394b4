/*
 * Drives a small test vehicle frame by frame, with scripted buttons or hand-set state, and checks
 * what its controller does to the wheel motors, engine sound, flight timer, score and the vehicle
 * itself. The motor tests stand on the ground and begin the run with a button. The space, flight
 * and finish fixtures switch gravity off and set the play flag by hand, which they can do only
 * after the scene is loaded. Expected motor speeds follow from the test car's own settings, so a
 * change to that car changes them too.
 */
#include <cmath>

#include "VehicleTestSupport.h"
#include "engine/audio/SoundSource.h"
#include "game/core/GameController.h"
#include "game/scenery/Camera2DFollow.h"
#include "game/vehicles/ChassisConnect.h"

using engine::Vec2;
using vehicletest::VehicleTest;

namespace {

// The speeds the controller kept, one entry per frame; each must also be what the joint got.
struct MotorLog {
    std::vector<float> front, back;
};

class VehicleDriveTest : public VehicleTest {
  protected:
    void SetUp() override {
        start();
        frames(3); // settled, not yet running
    }
    // Runs the frame before reading, so entry 0 is the result of the first frame after the call.
    // The joints are compared every frame because a speed that was computed but never handed to
    // its joint would not show in the log.
    MotorLog frameLog(int n) {
        MotorLog log;
        for (int i = 0; i < n; ++i) {
            frames(1);
            EXPECT_EQ(frontJoint().motor().motorSpeed, car().motorFront.motorSpeed);
            EXPECT_EQ(backJoint().motor().motorSpeed, car().motorBack.motorSpeed);
            log.front.push_back(car().motorFront.motorSpeed);
            log.back.push_back(car().motorBack.motorSpeed);
        }
        return log;
    }
};

// The length of frontSpeeds decides how many frames run, and whole vectors are compared, so both
// lists of a case must be equally long.
struct RampCase {
    const char* name;
    bool front, back;
    std::vector<float> frontSpeeds, backSpeeds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RampCase. Failures then show the case's name.
void PrintTo(const RampCase& c, std::ostream* os) { *os << c.name; }

class VehicleGasRampTest : public VehicleDriveTest, public ::testing::WithParamInterface<RampCase> {};

} // namespace

// stepSpeed 10, speedF 50, from rest.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, VehicleGasRampTest,
    ::testing::Values(
        RampCase{"FrontOnly", true, false, {-10, -30, -60, -100, -150, -150}, {0, 0, 0, 0, 0, 0}},
        RampCase{"BothWheels", true, true, {-10, -40, -90, -90, -90}, {-20, -60, -60, -60, -60}},
        RampCase{"RearOnly", false, true, {0, 0, 0}, {-10, -30, -60}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each driven wheel raises the shared curSpeed by 10 while it is below 50 and takes the result off
// its own motor speed, front first. With both driven, frame 1 gives front -10 and rear -20, frame
// 2 gives -40 and -60, and frame 3 gives front -90. The fifth step has then used up the ramp, so
// the rear stays at -60.
TEST_P(VehicleGasRampTest, GasRampsTheDrivenMotors) {
    const RampCase& c = GetParam();
    car().TractionFront = c.front;
    car().TractionBack = c.back;
    hold("Jump");
    MotorLog log = frameLog(int(c.frontSpeeds.size()));
    EXPECT_EQ(log.front, c.frontSpeeds);
    EXPECT_EQ(log.back, c.backSpeeds);
    EXPECT_TRUE(manager().play);
    // An undriven wheel needs its motor off, not just at speed 0: a running motor with speed 0 and
    // some torque would brake the wheel.
    EXPECT_EQ(frontJoint().useMotor(), c.front);
    EXPECT_EQ(backJoint().useMotor(), c.back);
    EXPECT_EQ((c.front ? frontJoint() : backJoint()).motor().maxMotorTorque, 7);
}

TEST_F(VehicleDriveTest, BeforeTheRunMotorsRestAndTheBodyIsHeldInPlace) {
    engine::Object& fire = rt.scene().createObject("Fire");
    manager()._btnFire = &fire;
    fire.setActive(false);
    car().isFire = true;
    // A sideways speed gives the freeze something to hold against; a vehicle at rest would prove
    // little.
    body().setVelocity({3, 0});
    frames(5);
    EXPECT_FALSE(manager().play);
    EXPECT_TRUE(body().freezePositionX());
    EXPECT_FALSE(frontJoint().useMotor());
    EXPECT_FALSE(backJoint().useMotor());
    EXPECT_EQ(car().motorFront.motorSpeed, 0);
    EXPECT_EQ(car().motorBack.maxMotorTorque, 0);
    EXPECT_FALSE(fire.activeSelf());

    // One frame of gas has to do everything at once: start the run, free the body and show the
    // fire button.
    hold("Jump");
    frames(1);
    EXPECT_TRUE(manager().play);
    EXPECT_FALSE(body().freezePositionX());
    EXPECT_TRUE(fire.activeSelf());
}

// Unlike the gas, the brake has no ramp: the first frame already gives both motors speedB, 30,
// with the sign turned, and torqueB, 9.
TEST_F(VehicleDriveTest, BrakeStartsTheRunAndSetsBothMotorsBackwards) {
    hold("Brake");
    frames(1);
    EXPECT_TRUE(manager().play);
    EXPECT_EQ(frontJoint().motor().motorSpeed, -30);
    EXPECT_EQ(backJoint().motor().motorSpeed, -30);
    EXPECT_EQ(backJoint().motor().maxMotorTorque, 9);
    EXPECT_TRUE(frontJoint().useMotor());
}

// Two frames of gas bring curSpeed to 40. The brake overwrites the motor speed with -30 but leaves
// curSpeed alone, so only the release of all buttons resets the ramp.
TEST_F(VehicleDriveTest, BrakeAfterGasKeepsTheRamp) {
    hold("Jump");
    frames(2);
    hold("Jump", false);
    hold("Brake");
    frames(1);
    EXPECT_EQ(car().curSpeed, 40);
    EXPECT_EQ(car().motorFront.motorSpeed, -30);
}

// Release clears curSpeed and switches the motors off but keeps their stored speeds. The next gas
// therefore starts its steps at 10 again from the old values: front -40 - 10 = -50, rear -60 - 20
// = -80.
TEST_F(VehicleDriveTest, ReleasingEveryButtonStopsTheMotorsButTheNextGasGoesOnFromTheirSpeeds) {
    hold("Jump");
    frames(2); // front -40, rear -60, curSpeed 40
    releaseAll();
    frames(1);
    EXPECT_EQ(car().curSpeed, 0);
    EXPECT_FALSE(frontJoint().useMotor());
    EXPECT_FALSE(backJoint().useMotor());
    EXPECT_EQ(car().motorFront.motorSpeed, -40);
    hold("Jump");
    MotorLog log = frameLog(1);
    EXPECT_EQ(log.front, std::vector<float>{-50});
    EXPECT_EQ(log.back, std::vector<float>{-80});
    EXPECT_TRUE(frontJoint().useMotor());
}

// Holding Boom still counts as a pressed button, so the motors are not switched off as they are on
// release; without nitro it just adds no step.
TEST_F(VehicleDriveTest, BoomWithoutNitroLeavesTheMotorsAsTheyWere) {
    hold("Jump");
    frames(2);
    hold("Jump", false);
    hold("Boom");
    MotorLog log = frameLog(3);
    EXPECT_EQ(log.front, (std::vector<float>{-40, -40, -40}));
    EXPECT_EQ(car().curSpeed, 40);
    EXPECT_TRUE(frontJoint().useMotor());
    EXPECT_TRUE(backJoint().useMotor());
}

// The ceiling is tested before a step, so curSpeed can overshoot it. From 40, the front step makes
// it 540 (-40 - 540 = -580), the rear step 1040 (-60 - 1040 = -1100). As 1040 is below 1050, the
// front steps once more, to 1540, and reaches -2120; after that nothing moves.
TEST_F(VehicleDriveTest, BoomWithNitroRampsInBigStepsToAHigherCeiling) {
    car().isNitro = true;
    hold("Jump");
    frames(2); // front -40, rear -60, curSpeed 40
    hold("Jump", false);
    hold("Boom");
    MotorLog log = frameLog(3); // step 500, ceiling 50 + 1000
    EXPECT_EQ(log.front, (std::vector<float>{-580, -2120, -2120}));
    EXPECT_EQ(log.back, (std::vector<float>{-1100, -1100, -1100}));
}

// Nitro is on here, so it is the run not having started that keeps the motors off.
TEST_F(VehicleDriveTest, BoomAloneDoesNotStartTheRun) {
    car().isNitro = true;
    hold("Boom");
    frames(3);
    EXPECT_FALSE(manager().play);
    EXPECT_FALSE(frontJoint().useMotor());
}

namespace {

// Free of ground and gravity, so nothing but the controller moves the vehicle.
class VehicleInSpaceTest : public VehicleTest {
  protected:
    // The zone starts inactive and is large enough to cover the vehicle wherever these tests take
    // it, so a test turns it on when it wants the push. The second frame lets the controller see
    // the play flag and release the body.
    void SetUp() override {
        start(R"({"name": "Zone", "tag": "Nitro", "layer": 14, "active": false, "components": [
                   {"type": "BoxCollider2D", "isTrigger": true, "size": [60, 60]},
                   {"type": "Nitro", "speed": 10}]})",
              false);
        noGravity();
        frames(1);
        manager().play = true;
        frames(1);
    }
    void turnVehicle(float degrees) { vehicle().transform().setRotationZ(degrees); }
    // Gives all bodies the same velocity, so that the joints do not pull against each other and
    // change it.
    void setVehicleVelocity(Vec2 v) {
        for (auto* b : vehicle().getAllInChildren<engine::RigidBody2D>()) b->setVelocity(v);
    }
    float heading(Vec2 v) { return std::atan2(v.y, v.x) * engine::kRad2Deg; }
};

} // namespace

// The push must follow the body's own angle, here 30 degrees. The later speed check would fail if
// holding the button pushed again, since a second equal push would about double the speed.
TEST_F(VehicleInSpaceTest, NitroPushGoesAlongTheBodyOnceAPress) {
    car().isNitro = true;
    turnVehicle(30);
    hold("Boom");
    frames(3);
    const Vec2 pushed = body().velocity();
    EXPECT_NEAR(heading(pushed), 30, 2);
    EXPECT_GT(glm::length(pushed), 3);
    frames(10); // still held: no second push
    EXPECT_NEAR(glm::length(body().velocity()), glm::length(pushed), 0.3f * glm::length(pushed));
}

// At 90 degrees a push along the body would show up in y, which tells the two directions apart.
TEST_F(VehicleInSpaceTest, NitroZonePushesAlongWorldXWhateverTheBodyFacesAndWithoutNitro) {
    find("Zone").setActive(true);
    turnVehicle(90);
    frames(30);
    const Vec2 v = body().velocity();
    EXPECT_GT(v.x, 2);
    EXPECT_LT(std::fabs(v.y), 0.1f * v.x);
}

// The moving rows fit 1 + (speed / 100) squared: 50 gives 1.25 and 100 gives 2. At 150 the sum
// would be 3.25, so the upper limit of 2 holds. The rows share one vehicle, which is why each sets
// both flags and the velocity anew.
TEST_F(VehicleInSpaceTest, EnginePitchFollowsSpeedAndTimeScaleWithinItsClamp) {
    struct Case {
        const char* name;
        float speed;
        bool slowMo, pause;
        float pitch;
    };
    const Case cases[] = {
        {"at rest", 0, false, false, 1.0f},
        {"speed 50", 50, false, false, 1.25f},
        {"speed 100", 100, false, false, 2.0f},
        {"speed 150 (clamped)", 150, false, false, 2.0f},
        {"slow motion at rest", 0, true, false, 0.3f},
        {"paused (clamped)", 0, false, true, 0.1f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager().slowMo = c.slowMo;
        manager()._pause = c.pause;
        setVehicleVelocity({c.speed, 0});
        frames(2);
        const float expected = c.pitch;
        EXPECT_NEAR(car()._pitch, expected, 0.02f);
        EXPECT_EQ(car()._audio->pitch, car()._pitch);
        EXPECT_EQ(car()._audio->volume, 0.5f);
    }
}

namespace {

// Flight is judged from the ground flags, set here by hand; frames of 1/8 s make the sums exact.
class VehicleFlightTest : public VehicleInSpaceTest {
  protected:
    // A power of two is exact in binary floating point, so repeated sums of it meet the
    // half-second limit without rounding.
    static constexpr float kFrame = 0.125f;
    // The flags keep their values between frames because nothing in this scene touches the
    // vehicle.
    void ground(bool body, bool front, bool back) {
        car()._onGround = body;
        car()._chassis[0]->_onGround = front;
        car()._chassis[1]->_onGround = back;
    }
    // The division is cut to whole frames, so pass multiples of 0.125: 0.5 runs 4 frames.
    void fly(float seconds) { frames(int(seconds / kFrame), kFrame); }
};

} // namespace

// Four frames bring the timer to exactly 0.5, which is not yet past the limit. The next twelve
// count, so a flight of 2 seconds scores 1.5.
TEST_F(VehicleFlightTest, FlightsCountOnlyPastHalfASecond) {
    ground(false, true, true);
    frames(1, kFrame);
    ASSERT_TRUE(car().touchGround);
    ground(false, false, false);
    fly(0.5f);
    EXPECT_TRUE(car().isFly);
    EXPECT_EQ(manager().flyTime, 0);
    fly(1.5f);
    EXPECT_FLOAT_EQ(manager().flyTime, 1.5f);
}

// One wheel on the ground is not enough to set touchGround. Without it the vehicle still counts as
// flying, but no time is gathered.
TEST_F(VehicleFlightTest, NothingCountsBeforeTheVehicleHasStoodOnBothSensors) {
    ground(false, true, false);
    frames(1, kFrame);
    ground(false, false, false);
    fly(2);
    EXPECT_FALSE(car().touchGround);
    EXPECT_TRUE(car().isFly);
    EXPECT_EQ(manager().flyTime, 0);
    EXPECT_EQ(car().tmpTimer, 0);
}

// Each round first stands on both wheels and flies three frames, so there is a running timer for
// the single touch to clear.
TEST_F(VehicleFlightTest, AnyGroundTouchEndsTheFlight) {
    for (int touch = 0; touch < 3; ++touch) {
        SCOPED_TRACE(touch);
        ground(false, true, true);
        frames(1, kFrame);
        ground(false, false, false);
        fly(0.375f);
        ASSERT_GT(car().tmpTimer, 0);
        ground(touch == 0, touch == 1, touch == 2);
        frames(1, kFrame);
        EXPECT_FALSE(car().isFly);
        EXPECT_EQ(car().tmpTimer, 0);
    }
}

TEST_F(VehicleFlightTest, FlightStopsCountingAtTheFinish) {
    ground(false, true, true);
    frames(1, kFrame);
    ground(false, false, false);
    fly(1);
    car().Finish();
    const float atFinish = manager().flyTime;
    fly(1);
    EXPECT_EQ(manager().flyTime, atFinish);
    EXPECT_TRUE(car()._audio->mute);
}

namespace {

class VehicleFinishTest : public VehicleTest {
  protected:
    // The stored total goes in before the scene loads, so that the run starts from 100 and its 42
    // points make 142. The finish line covers x from 5.5 to 6.5, clear of the vehicle at the
    // start.
    void SetUp() override {
        rt.prefs().setInt("totalScore", 100);
        start(R"({"name": "ScoreTable", "active": false},
                 {"name": "FinishLine", "tag": "Finish", "layer": 14, "position": [6, 0], "components": [
                   {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 10]}]})",
              false);
        noGravity();
        frames(1);
        manager()._scoreTable = &find("ScoreTable");
        manager().play = true;
        manager().scoreUdary = 42;
        frames(1); // the body is free to move from here on
    }
};

} // namespace

TEST_F(VehicleFinishTest, FinishBanksTheRunOnceAndCallsTheHost) {
    engine::LogCapture log;
    frames(2);
    ASSERT_EQ(manager().curentScore, 42);
    car().Finish();
    EXPECT_TRUE(manager().finish);
    EXPECT_EQ(rt.prefs().getInt("totalScore"), 142);
    EXPECT_EQ(component<game::GameController>("GameManager").totalScore, 142);
    EXPECT_TRUE(find("ScoreTable").activeSelf());
    EXPECT_FALSE(component<game::Camera2DFollow>("Camera").enabled());
    EXPECT_EQ(host->count("ShowWin"), 1);
    EXPECT_TRUE(log.contains("AD"));

    // A second call must change nothing, neither the saved total nor the number of host calls.
    car().Finish();
    EXPECT_EQ(rt.prefs().getInt("totalScore"), 142);
    EXPECT_EQ(host->count("ShowWin"), 1);
}

TEST_F(VehicleFinishTest, DrivingThroughTheFinishLineBanksOnceAndTheVehicleStillDrives) {
    for (auto* b : vehicle().getAllInChildren<engine::RigidBody2D>()) b->setVelocity({10, 0});
    frames(60);
    // Past x = 8 the body has left the line behind, so the way back enters it a second time.
    EXPECT_GT(body().position().x, 8);
    EXPECT_TRUE(manager().finish);
    EXPECT_EQ(rt.prefs().getInt("totalScore"), 142);
    EXPECT_EQ(host->count("ShowWin"), 1);
    // Back through the line: nothing more.
    for (auto* b : vehicle().getAllInChildren<engine::RigidBody2D>()) b->setVelocity({-10, 0});
    frames(60);
    EXPECT_EQ(host->count("ShowWin"), 1);
    hold("Jump");
    frames(1);
    EXPECT_TRUE(frontJoint().useMotor());
}

// The total has to be saved even when the host call throws, and the exception must not leave
// Finish, or the test itself would fail.
TEST_F(VehicleFinishTest, AFailingHostStillBanksThePoints) {
    host->throwOnCall = true;
    frames(1);
    car().Finish();
    EXPECT_EQ(rt.prefs().getInt("totalScore"), 142);
}

TEST_F(VehicleTest, TurnReplacesTheVehicleFiveUnitsAboveItsBody) {
    start();
    frames(30);
    manager().play = true;
    // The reference turns false once its object is destroyed, which shows the old vehicle is gone.
    // The body's position is copied beforehand for the same reason.
    engine::Ref<engine::Object> old = &vehicle();
    const engine::Vec3 bodyAt = car().transform().position();
    hold("Turn");
    frames(1);
    hold("Turn", false);
    ASSERT_FALSE(old);
    EXPECT_NE(&vehicle(), old.get());
    const engine::Vec3 at = vehicle().transform().position();
    EXPECT_NEAR(at.x, bodyAt.x, 1e-4f);
    EXPECT_NEAR(at.y, bodyAt.y + 5, 1e-4f);
    EXPECT_FALSE(car().touchGround);
    EXPECT_TRUE(manager().play);
    // The camera has to be given the new body, as its former target no longer exists.
    EXPECT_EQ(component<game::Camera2DFollow>("Camera").target.get(), &car().transform());
}

// The vehicle hangs in the air without ground, and isFly is what blocks the replacement.
TEST_F(VehicleTest, TurnWhileFlyingDoesNothing) {
    start("", false);
    frames(1);
    manager().play = true;
    frames(2);
    ASSERT_TRUE(car().isFly);
    engine::Object* before = &vehicle();
    hold("Turn");
    frames(1);
    EXPECT_EQ(&vehicle(), before);
}

TEST_F(VehicleTest, SensorsAndBodyFeelTheGroundLayerOnly) {
    start();
    frames(60);
    EXPECT_EQ(car()._chassis.size(), 2u);
    EXPECT_EQ(car()._chassis[0]->object().name(), "FrontWheel");
    EXPECT_TRUE(car()._chassis[0]->_onGround);
    EXPECT_TRUE(car()._chassis[1]->_onGround);
    EXPECT_FALSE(car()._onGround);
    // Thrown up, and landing on ground that has left the ground layer meanwhile.
    for (auto* b : vehicle().getAllInChildren<engine::RigidBody2D>()) b->setVelocity({0, 3});
    frames(10);
    EXPECT_FALSE(car()._chassis[0]->_onGround);
    // The layer changes while the wheels are in the air, so the landing is a new contact judged by
    // the new layer.
    find("Ground").setLayer(0);
    frames(90);
    ASSERT_LT(std::fabs(body().velocity().y), 0.05f); // landed
    EXPECT_FALSE(car()._chassis[0]->_onGround);
    EXPECT_FALSE(car()._chassis[1]->_onGround);
}

TEST_F(VehicleTest, RestingOnSomethingThatIsNotGroundIsNotFlight) {
    // A fallen figure or a crate under the wheels: nothing on the ground layer, nothing in the air.
    start(
        R"({"name": "Crate", "position": [0, -1.2], "components": [{"type": "BoxCollider2D", "size": [6, 1]}]})",
        false);
    frames(30);
    manager().play = true;
    // Set by hand because the crate cannot do it. Left false, no flight would be timed anyway and
    // the check on flyTime would prove nothing.
    car().touchGround = true;
    frames(120);
    EXPECT_FALSE(car()._chassis[0]->_onGround);
    EXPECT_FALSE(car().isFly);
    EXPECT_EQ(manager().flyTime, 0);
    engine::Object* before = &vehicle();
    hold("Turn");
    frames(1);
    EXPECT_NE(&vehicle(), before) << "a vehicle stuck on a pile can still be replaced";
}
