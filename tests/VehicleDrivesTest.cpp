// The other drives: the oncoming car's reversed gas ramp, the multi-wheel drive's one speed, pedals
// that turn with the speed, the nitro flame, and content that lacks the wheels they drive.
#include <cmath>

#include "VehicleTestSupport.h"
#include "game/scenery/Camera2DFollow.h"
#include "game/vehicles/CarNitro.h"
#include "game/vehicles/Pedal.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/carControllerAi.h"

using vehicletest::VehicleTest;

namespace {

// The test car's shape (references from the scene's root) with the computer at the wheel (stepSpeed 10, speedF 50), facing the player.
const char* kAiCar = R"({"name": "aiCar", "children": [
    {"name": "Body", "position": [20, 0], "components": [
      {"type": "RigidBody2D", "mass": 2}, {"type": "BoxCollider2D", "size": [2, 0.4]},
      {"type": "carControllerAi", "frontwheel": {"ref": "aiCar/FrontAxle", "component": "WheelJoint2D"},
       "backwheel": {"ref": "aiCar/BackAxle", "component": "WheelJoint2D"}, "stepSpeed": 10, "speedF": 50, "torqueF": 7}]},
    {"name": "FrontWheel", "position": [19.2, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.5}, {"type": "CircleCollider2D", "radius": 0.3}]},
    {"name": "BackWheel", "position": [20.8, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.5}, {"type": "CircleCollider2D", "radius": 0.3}]},
    {"name": "FrontAxle", "position": [19.2, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.2},
      {"type": "FixedJoint2D", "connectedBody": {"ref": "aiCar/Body", "component": "RigidBody2D"}},
      {"type": "WheelJoint2D", "connectedBody": {"ref": "aiCar/FrontWheel", "component": "RigidBody2D"},
       "suspension": {"frequency": 6}}]},
    {"name": "BackAxle", "position": [20.8, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.2},
      {"type": "FixedJoint2D", "connectedBody": {"ref": "aiCar/Body", "component": "RigidBody2D"}},
      {"type": "WheelJoint2D", "connectedBody": {"ref": "aiCar/BackWheel", "component": "RigidBody2D"},
       "suspension": {"frequency": 6}}]}]})";

class AiCarTest : public VehicleTest {
  protected:
    // The extra text is joined directly to the car's JSON, so it must bring its own leading comma,
    // unlike the text passed to start. The computer's car always comes first in it.
    void begin(const std::string& extra = "", bool ground = true) { start(std::string(kAiCar) + extra, ground); }
    // Searches below the scene's aiCar object, so it works only in tests that loaded the car
    // through begin.
    game::carControllerAi& ai() { return *find("aiCar").getInChildren<game::carControllerAi>(); }
    engine::RigidBody2D& aiBody() { return *ai().object().get<engine::RigidBody2D>(); }
};

} // namespace

// No button is held, yet the ramp starts at once. Its steps are those of the player's car with a
// plus sign: curSpeed 10 goes to the front, 20 to the back, 30 makes the front 40, 40 makes the
// back 60 and 50 makes the front 90. That is the ceiling, so the speeds stay there.
TEST_F(AiCarTest, GasRampRunsFromTheFirstFrameWithTheSignTurned) {
    begin();
    std::vector<float> front, back;
    for (int i = 0; i < 5; ++i) {
        frames(1);
        front.push_back(ai().motorFront.motorSpeed);
        back.push_back(ai().motorBack.motorSpeed);
        // The joint must carry the speed of the same frame, not just the controller's own copy.
        EXPECT_EQ(ai().frontwheel->motor().motorSpeed, front.back());
        EXPECT_EQ(ai().backwheel->motor().motorSpeed, back.back());
    }
    EXPECT_EQ(front, (std::vector<float>{10, 40, 90, 90, 90}));
    EXPECT_EQ(back, (std::vector<float>{20, 60, 60, 60, 60}));
    EXPECT_EQ(ai().frontwheel->motor().maxMotorTorque, 7);
    EXPECT_TRUE(ai().frontwheel->useMotor() && ai().backwheel->useMotor());
    EXPECT_FALSE(manager().play) << "it never starts the player's run";
}

TEST_F(AiCarTest, DrivesTowardThePlayer) {
    begin();
    // Raising the ceiling from 50 to 400 gives the wheels enough speed to move the car clearly
    // within the test's 120 frames.
    ai().speedF = 400; // wheels at about 1000 deg/s
    const float x0 = aiBody().position().x;
    frames(120);
    // The car stands at x = 20 and the player near 0, so driving toward the player means a falling
    // x.
    EXPECT_LT(aiBody().position().x, x0 - 3);
}

// Free of ground and gravity, the car's own motors off: only the zone moves it.
TEST_F(AiCarTest, NitroPushesWithoutTheMassAndTheFinishStopsTheCameraButNotTheRun) {

    // The zone reaches from x = 5 to 35 and the goal from 18 to 22, so neither touches the
    // player's vehicle near 0. The goal starts inactive to keep the push and the finish apart.
    begin(R"(, {"name": "Zone", "tag": "Nitro", "layer": 14, "position": [20, 0],
               "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [30, 30]},
                              {"type": "Nitro", "speed": 30}]},
             {"name": "Goal", "tag": "Finish", "layer": 14, "position": [20, 0], "active": false,
               "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [4, 4]}]})",
            false);
    noGravity();
    auto& ai = *find("aiCar").getInChildren<game::carControllerAi>();
    // With both tractions off the ramp drives no wheel, which leaves the zone as the one source of
    // speed.
    ai.TractionFront = ai.TractionBack = false;
    frames(30);
    float mass = 0;
    // The body drags its wheels and axles along, so the whole mass counts: 2 + 2 * 0.5 + 2 * 0.2 =
    // 3.4. A force of 30 for half a second then gives about 4.4. Had the force been multiplied by
    // the mass, the speed would be far outside the band.
    for (auto* b : find("aiCar").getAllInChildren<engine::RigidBody2D>()) mass += b->mass();
    // A force of 30 on the body, the whole car carried along, for about half a second.
    const float expected = 30 / mass * 0.5f;
    EXPECT_NEAR(ai.object().get<engine::RigidBody2D>()->velocity().x, expected, 0.25f * expected);

    auto& camera = component<game::Camera2DFollow>("Camera");
    ASSERT_TRUE(camera.enabled());
    // The car has drifted only about one unit by now and still overlaps the goal, so switching it
    // on is enough to trigger the contact.
    find("Goal").setActive(true);
    frames(3);
    EXPECT_FALSE(camera.enabled());
    EXPECT_FALSE(manager().finish) << "the computer's car ends no run";
}

namespace {

// Three wheels on hinges the way round that a positive speed turns them clockwise (the joint on the
// axle, connected to the wheel), plus one wheel object without a joint.
const char* kSixWheeler = R"({"name": "rover", "children": [
    {"name": "Body", "position": [0, 0], "components": [
      {"type": "RigidBody2D", "mass": 3}, {"type": "BoxCollider2D", "size": [3, 0.4]},
      {"type": "PlayerController", "maxSpeed": 100,
       "_wheels": [{"ref": "rover/Axle0"}, {"ref": "rover/Axle1"}, {"ref": "rover/Axle2"}]}]},
    {"name": "Wheel0", "position": [1.2, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.5}, {"type": "CircleCollider2D", "radius": 0.3}]},
    {"name": "Wheel1", "position": [0, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.5}, {"type": "CircleCollider2D", "radius": 0.3}]},
    {"name": "Wheel2", "position": [-1.2, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.5}, {"type": "CircleCollider2D", "radius": 0.3}]},
    {"name": "Axle0", "position": [1.2, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.2},
      {"type": "FixedJoint2D", "connectedBody": {"ref": "rover/Body", "component": "RigidBody2D"}},
      {"type": "HingeJoint2D", "connectedBody": {"ref": "rover/Wheel0", "component": "RigidBody2D"},
       "motor": {"motorSpeed": 0, "maxMotorTorque": 6}}]},
    {"name": "Axle1", "position": [0, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.2},
      {"type": "FixedJoint2D", "connectedBody": {"ref": "rover/Body", "component": "RigidBody2D"}},
      {"type": "HingeJoint2D", "connectedBody": {"ref": "rover/Wheel1", "component": "RigidBody2D"},
       "motor": {"motorSpeed": 0, "maxMotorTorque": 5}}]},
    {"name": "Axle2", "position": [-1.2, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.2},
      {"type": "FixedJoint2D", "connectedBody": {"ref": "rover/Body", "component": "RigidBody2D"}},
      {"type": "WheelJoint2D", "connectedBody": {"ref": "rover/Wheel2", "component": "RigidBody2D"},
       "motor": {"motorSpeed": 0, "maxMotorTorque": 4}}]}]})";

class PlayerControllerTest : public gametest::GameTest {
  protected:
    // This scene has no game manager and no vehicle loader: the drive is tested alone, and its
    // wheels just rest on the ground at y = -0.7.
    void SetUp() override {
        load(std::string(R"({"name": "Match", "children": [)") + kSixWheeler +
             R"(, {"name": "Ground", "layer": 11, "position": [0, -1.2],
                   "components": [{"type": "BoxCollider2D", "size": [400, 1]}]}]})");
        frames(1);
    }
    game::PlayerController& drive() { return component<game::PlayerController>("Body"); }
    // Asks for the common motor joint type, because the first two axles carry hinges and the third
    // a wheel joint.
    engine::MotorJoint2D& joint(int i) { return *find("Axle" + std::to_string(i)).get<engine::MotorJoint2D>(); }
    void hold(const char* button, bool down) { rt.input().setHeld(engine::InputSource::Script, button, down); }
    // Returns the speed after each frame, so the value set before the call is not in the list.
    std::vector<float> run(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            frames(1);
            out.push_back(drive().currentSpeed);
        }
        return out;
    }
};

// The number of speeds is also the number of frames to run.
struct SpeedCase {
    const char* name;
    float from;
    const char* button; // held throughout, or none
    std::vector<float> speeds;
};

class PlayerControllerSpeeds : public PlayerControllerTest, public ::testing::WithParamInterface<SpeedCase> {};

} // namespace

// Coasting takes 10 off while the speed is above zero, so 25 passes zero and rests at -5 while 20
// stops at exactly 0. Braking gives -5 in a single frame. Gas adds 5 and may run past the ceiling
// of 100 to 110, then drops by 10 and climbs again, a cycle of three frames.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PlayerControllerSpeeds,
    ::testing::Values(SpeedCase{"BrakeFrom20", 20, "Brake", {-5, -5, -5}},
                      SpeedCase{"CoastFrom25", 25, nullptr, {15, 5, -5, -5}},
                      SpeedCase{"CoastFrom20", 20, nullptr, {10, 0, 0}},
                      SpeedCase{"GasNearTheCeiling", 95, "Jump", {100, 105, 110, 100, 105, 110, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PlayerControllerSpeeds, FollowTheButtons) {
    const SpeedCase& c = GetParam();
    // The fixture has already run one frame, so this start value is not touched before the first
    // counted frame.
    drive().currentSpeed = c.from;
    if (c.button) hold(c.button, true);
    EXPECT_EQ(run(int(c.speeds.size())), c.speeds);
}

// The first frame of gas from rest gives 15, and each later one adds 5: 15 + 17 * 5 = 100 in frame
// 18.
TEST_F(PlayerControllerTest, GasFromRestReachesTheCeilingInFrame18AndDrivesEveryWheelForward) {
    hold("Jump", true);
    std::vector<float> speeds = run(18);
    EXPECT_EQ(speeds[0], 15);
    EXPECT_EQ(speeds[1], 20);
    EXPECT_EQ(speeds[17], 100);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(joint(i).motor().motorSpeed, 100) << i;
        EXPECT_TRUE(joint(i).useMotor());
    }
    // The drive may change just the speed of a motor. The torques come from the scene and differ
    // from wheel to wheel, so a shared value would show here.
    EXPECT_EQ(joint(0).motor().maxMotorTorque, 6) << "each wheel keeps its torque";
    EXPECT_EQ(joint(2).motor().maxMotorTorque, 4);
    // The wheel joint turns the other way for a positive speed: let that wheel roll free.
    joint(2).setMotor({0, 0});
    // At 5 a frame, 120 more frames lead from 100 to 700, so with a ceiling of 900 the speed
    // climbs the whole time. The gas is still held from the start of the test.
    drive().maxSpeed = 900;
    const float x0 = component<engine::RigidBody2D>("Body").position().x;
    run(120);
    // Angles grow counterclockwise, so a clockwise spin is negative, and on the ground it rolls
    // the vehicle toward larger x.
    EXPECT_LT(component<engine::RigidBody2D>("Wheel0").angularVelocity(), -300) << "clockwise";
    EXPECT_GT(component<engine::RigidBody2D>("Body").position().x, x0 + 0.3) << "forward";
}

namespace {

struct PedalCase {
    const char* name;
    bool walk, demo;
    float speed; // of the body, units per second
    float perFrame;
};

class PedalTurns : public gametest::GameTest, public ::testing::WithParamInterface<PedalCase> {};

} // namespace

// With _walk set, the turn is minus the squared speed: 2 gives -4, while 3 would give -9 and is
// held at -6. Without it the crank turns by _speed, 2, whatever the body does, and demo adds that
// amount twice.
INSTANTIATE_TEST_SUITE_P(Pedals, PedalTurns,
                         ::testing::Values(PedalCase{"WalkFastIsClamped", true, false, 3, -6},
                                           PedalCase{"WalkSlow", true, false, 2, -4},
                                           PedalCase{"WalkAtRest", true, false, 0, 0},
                                           PedalCase{"Fixed", false, false, 3, 2},
                                           PedalCase{"DemoTurnsTwice", false, true, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The crank is a child without a body of its own: it follows the frame it is drawn on.
TEST_P(PedalTurns, ByTheFixedAmountOrByTheSquaredSpeed) {
    const PedalCase& c = GetParam();
    load(R"({"name": "Bike", "components": [{"type": "RigidBody2D", "gravityScale": 0}],
             "children": [{"name": "Crank", "components": [{"type": "Pedal", "_speed": 2}]}]})");
    auto& pedal = component<game::Pedal>("Crank");
    pedal._walk = c.walk;
    pedal.demo = c.demo;
    // Lets the pedal start up, so the turn measured below comes from exactly one frame.
    frames(1);
    component<engine::RigidBody2D>("Bike").setVelocity({0, c.speed});
    const float before = find("Crank").transform().localRotationZ();
    frames(1);
    // Brings the difference into the range from -180 to 180, so a step across the full circle
    // still reads as a small turn: from 0 to 354 counts as -6, not 354.
    const float turned = std::remainder(find("Crank").transform().localRotationZ() - before, 360.0f);
    EXPECT_NEAR(turned, c.perFrame, 0.01f);
}

namespace {
class DrivesContentTest : public gametest::GameTest {};
} // namespace

// The flame is active in the scene, so the first check shows that the component itself hides it.
// Nothing but the button matters here, as the scene has no run to start.
TEST_F(DrivesContentTest, NitroFlameShowsExactlyWhileBoomIsHeld) {
    load(R"({"name": "Car", "components": [{"type": "CarNitro", "_nitro": {"ref": "Flame"}}],
             "children": [{"name": "Flame"}]})");
    frames(1);
    EXPECT_FALSE(find("Flame").activeSelf());
    rt.input().setHeld(engine::InputSource::Script, "Boom", true);
    frames(1);
    EXPECT_TRUE(find("Flame").activeSelf());
    rt.input().setHeld(engine::InputSource::Script, "Boom", false);
    frames(1);
    EXPECT_FALSE(find("Flame").activeSelf());
}

// Drives without the wheels they drive: one line at load naming the file, the object and the field;
// the scene runs on.
TEST_F(DrivesContentTest, MissingWheelsAreNamedOnceAndNothingBreaks) {
    // Has to exist before load, since the messages it counts are written during loading.
    engine::LogCapture log;
    // Covers a missing list, a listed object without a joint, both wheels missing, and one wheel
    // missing where the other is not driven. The last argument is the file name the messages must
    // begin with.
    load(R"({"name": "Level", "children": [
        {"name": "Rover", "components": [{"type": "RigidBody2D"}, {"type": "PlayerController"}]},
        {"name": "Rover2", "components": [{"type": "RigidBody2D"},
          {"type": "PlayerController", "_wheels": [{"ref": "Rover2/Plain"}]}],
         "children": [{"name": "Plain"}]},
        {"name": "Oncoming", "components": [{"type": "RigidBody2D"}, {"type": "carControllerAi"}]},
        {"name": "OneWheel", "components": [{"type": "RigidBody2D"},
          {"type": "carControllerAi", "TractionBack": false}]}]})",
         "bad-drives.json");
    // The colon after the field tells a missing list from a bad entry, which carries its index, as
    // in _wheels[0].
    EXPECT_EQ(log.count("bad-drives.json: Level/Rover: PlayerController._wheels: "), 1) << log.text();
    EXPECT_EQ(log.count("bad-drives.json: Level/Rover2: PlayerController._wheels[0]: "), 1) << log.text();
    EXPECT_EQ(log.count("bad-drives.json: Level/Oncoming: carControllerAi.frontwheel: "), 1) << log.text();
    EXPECT_EQ(log.count("bad-drives.json: Level/Oncoming: carControllerAi.backwheel: "), 1) << log.text();
    EXPECT_EQ(log.count("Level/OneWheel: carControllerAi.frontwheel"), 1) << log.text();
    EXPECT_EQ(log.count("Level/OneWheel: carControllerAi.backwheel"), 0) << "not driven, not needed";
    // The speeds must go on rising with no wheel to pass them to: the button works the rover,
    // while the oncoming car needs none.
    rt.input().setHeld(engine::InputSource::Script, "Jump", true);
    frames(30);
    EXPECT_GT(component<game::PlayerController>("Rover").currentSpeed, 0);
    EXPECT_GT(component<game::carControllerAi>("Oncoming").curSpeed, 0);
    // Five is the sum of the lines above: one for each rover, two for Oncoming and one for
    // OneWheel. Thirty frames without wheels must add none.
    EXPECT_EQ(log.count("bad-drives.json"), 5) << "nothing more once running";
}

// In the match: a ride whose PlayerController lists no wheels, and an oncoming car without wheels
// beside the road. Each is named once at load; the run still starts and the frames go on.
TEST_F(AiCarTest, AMatchWithDrivesLackingWheelsStillStarts) {
    std::string car = vehicletest::kTestCar;
    const std::string controller = R"({"type": "carController")";
    // A replaced length of 0 makes this an insertion, so both drives sit on the same body. The
    // search text must match the test car's JSON to the space; if it were not found, replace would
    // throw.
    car.replace(car.find(controller), 0, R"({"type": "PlayerController"}, )");
    engine::LogCapture log;
    // Calls start directly, so the usual computer's car is not in this scene and the text needs no
    // leading comma. The wreck lies at x = 30, well out of the ride's way.
    start(R"({"name": "Wreck", "position": [30, 0], "components": [
               {"type": "RigidBody2D", "mass": 3}, {"type": "BoxCollider2D", "size": [3, 1]},
               {"type": "carControllerAi"}]})",
          true, car.c_str());
    // The path is left out of this search because the ride comes from the vehicle template and not
    // from the scene's own text.
    EXPECT_EQ(log.count("PlayerController._wheels: "), 1) << log.text();
    EXPECT_EQ(log.count("test.json: Match/Wreck: carControllerAi.frontwheel: "), 1) << log.text();
    EXPECT_EQ(log.count("test.json: Match/Wreck: carControllerAi.backwheel: "), 1) << log.text();
    hold("Jump");
    frames(120);
    EXPECT_TRUE(manager().play);
    EXPECT_GT(body().position().x, 0.3f) << "the ride drives on its controller";
    // Without its first letter the word matches both "Error" and "error". Three is exactly the
    // number of lines named above, so 120 frames of driving have logged no further error.
    EXPECT_EQ(log.count("rror"), 3) << log.text();
}
