/*
 * Checks when a vehicle made of jointed parts breaks up, what happens to its joints and smoke, and
 * when its rider lets go. Most tests build a contact by hand and pass it straight to a component's
 * contact handler, which sets the exact speed without steering the physics there; two tests near
 * the end drop the vehicle for real. The fixture loads a car whose six main parts carry a Chassis,
 * next to a plain crate and a rock tagged "Concrete". Break-up is read from the parts' _detach
 * flags and from the smoke puffs in the scene.
 */
#include "VehicleTestSupport.h"
#include "engine/physics2d/Physics2D.h"
#include "game/ragdoll/Enemy.h"
#include "game/vehicles/Chassis.h"
#include "game/vehicles/ChassisConnect.h"
#include "game/vehicles/RiderMount.h"

using engine::Vec2;
using vehicletest::VehicleTest;

namespace {

// The test vehicle with every part breakable, a cage welded on top and a rider held by a mount.
const char* kBreakableCar = R"({
  "name": "car",
  "components": [{"type": "IgnoreSelfCollision"}],
  "children": [
    {"name": "Body", "layer": 9, "components": [
      {"type": "RigidBody2D", "mass": 2},
      {"type": "BoxCollider2D", "size": [2, 0.4]},
      {"type": "carController", "frontwheel": {"ref": "FrontAxle", "component": "WheelJoint2D"},
       "backwheel": {"ref": "BackAxle", "component": "WheelJoint2D"}},
      {"type": "Chassis"}]},
    {"name": "FrontWheel", "position": [0.8, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 2}, {"type": "CircleCollider2D", "radius": 0.3},
      {"type": "ChassisConnect"}, {"type": "Chassis"}]},
    {"name": "BackWheel", "position": [-0.8, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 2}, {"type": "CircleCollider2D", "radius": 0.3},
      {"type": "ChassisConnect"}, {"type": "Chassis"}]},
    {"name": "FrontAxle", "position": [0.8, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.2}, {"type": "BoxCollider2D", "size": [0.1, 0.1]},
      {"type": "FixedJoint2D", "connectedBody": {"ref": "Body", "component": "RigidBody2D"}},
      {"type": "WheelJoint2D", "connectedBody": {"ref": "FrontWheel", "component": "RigidBody2D"}},
      {"type": "Chassis"}]},
    {"name": "BackAxle", "position": [-0.8, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.2}, {"type": "BoxCollider2D", "size": [0.1, 0.1]},
      {"type": "FixedJoint2D", "connectedBody": {"ref": "Body", "component": "RigidBody2D"}},
      {"type": "WheelJoint2D", "connectedBody": {"ref": "BackWheel", "component": "RigidBody2D"}},
      {"type": "Chassis"}]},
    {"name": "Cage", "position": [0, 0.6], "components": [
      {"type": "RigidBody2D", "mass": 1}, {"type": "BoxCollider2D", "size": [1.2, 0.1]},
      {"type": "FixedJoint2D", "connectedBody": {"ref": "Body", "component": "RigidBody2D"}},
      {"type": "Chassis"}]},
    {"name": "Seat", "position": [-0.3, 0.3], "components": [
      {"type": "RiderMount", "vehicle": {"ref": "Body", "component": "RigidBody2D"}}], "children": [
      {"name": "Rider", "components": [{"type": "Enemy", "sedan": true}], "children": [
        {"name": "Torso", "tag": "Enemy", "position": [0, 0.4], "components": [
          {"type": "RigidBody2D", "mass": 1}, {"type": "BoxCollider2D", "size": [0.2, 0.6]}]}]}]}
  ]
})";

// The objects in the car that carry a Chassis. detached() looks each one up and dereferences it,
// so this list has to match the content above; a full break-up counts 6.
const char* kParts[] = {"Body", "FrontWheel", "BackWheel", "FrontAxle", "BackAxle", "Cage"};

class VehicleChassisTest : public VehicleTest {
  protected:
    void SetUp() override {
        // The template is added before the scene that refers to it is loaded. Its scale of 2
        // differs from the knock strengths used below, so a puff's size shows where it came from.
        rt.templates().add("test/smoke", R"({"name": "smoke", "scale": [2, 2, 1]})");
        start(
            R"({"name": "Effects", "components": [{"type": "EffectManager", "_smoke": {"template": "test/smoke"}}]},
                 {"name": "Crate", "position": [10, 0], "components": [{"type": "BoxCollider2D"}]},
                 {"name": "Rock", "tag": "Concrete", "position": [-10, 0], "components": [{"type": "BoxCollider2D"}]})",
            true, kBreakableCar);
        // Lets the components run their first frames before a test touches the parts.
        frames(2);
    }
    game::Chassis& part(const std::string& name) { return *vehicle().findChild(name)->get<game::Chassis>(); }
    // A contact of `partName` with `otherName`, head-on along the normal at `speed`.
    void knock(const std::string& partName, const std::string& otherName, float speed) {
        // Both objects need a collider, since the contact carries one for each side.
        engine::Object& other = find(otherName);
        engine::Contact2D c;
        c.collider = vehicle().findChild(partName)->get<engine::Collider2D>();
        c.otherCollider = other.get<engine::Collider2D>();
        c.otherObject = &other;
        c.points.push_back({{0, 0}, {0, 1}, 0});
        c.normal = {0, 1};
        // Along the normal (0, 1) this comes to -speed. The 0.3 runs sideways and must not count
        // towards the impact, or the case at exactly 1.0 could tip over the limit.
        c.velocity = {0.3f, -speed};
        part(partName).onContactBegin(c);
    }
    int detached() {
        int n = 0;
        // _detach is a flag, so adding it up counts the loose parts.
        for (const char* p : kParts) n += part(p)._detach;
        return n;
    }
    std::vector<engine::Object*> smoke() {
        std::vector<engine::Object*> out;
        // Puffs already marked for removal are left out, so the result does not depend on when the
        // scene really drops them.
        for (auto& o : rt.scene().objects())
            if (o->name() == "smoke" && !o->removalPending()) out.push_back(o.get());
        return out;
    }
};

} // namespace

// The limit itself does not break anything: 1.0 leaves the car whole and 1.01 loosens all six
// parts. The cases share one vehicle, so the one that breaks it has to come last. The rock is
// spared at speed 100 because of its "Concrete" tag.
TEST_F(VehicleChassisTest, OnlyAKnockAboveOneAgainstAnythingButTheGroundBreaksTheVehicle) {
    struct Case {
        const char* other;
        float speed;
        int parts;
    };
    // The cage's mass is 1, so its impact value is the speed along the normal.
    for (Case c : {Case{"Crate", 1.0f, 0}, Case{"Rock", 100.0f, 0}, Case{"Crate", 1.01f, 6}}) {
        SCOPED_TRACE(std::string(c.other) + " at " + std::to_string(c.speed));
        knock("Cage", c.other, c.speed);
        EXPECT_EQ(detached(), c.parts);
        EXPECT_EQ(int(smoke().size()), c.parts);
    }
}

TEST_F(VehicleChassisTest, BreakUpLoosensEveryJointAndPuffsSmokeOfTheKnocksScale) {
    // The cage's impact value here is 3, so the puffs are expected at (3, 3, 1): the knock
    // replaces the template's scale of 2 and does not multiply it to 6.
    knock("Cage", "Crate", 3);
    EXPECT_FALSE(vehicle().findChild("Cage")->get<engine::FixedJoint2D>()->enabled());
    for (const char* axle : {"FrontAxle", "BackAxle"}) {
        engine::Object& a = *vehicle().findChild(axle);
        EXPECT_FALSE(a.get<engine::FixedJoint2D>()->enabled()) << axle;
        EXPECT_FALSE(a.get<engine::WheelJoint2D>()->enabled()) << axle;
        EXPECT_NE(a.get<engine::WheelJoint2D>(), nullptr) << axle << ": the joint stays, inert";
    }
    ASSERT_EQ(smoke().size(), 6u);
    for (engine::Object* puff : smoke()) EXPECT_EQ(puff->transform().localScale(), engine::Vec3(3, 3, 1));
    frames(1);
    // The velocity does not change inside the contact handler's own call as far as the test cares;
    // one frame has to run before the kick can be read.
    EXPECT_GT(part("Cage")._body->velocity().y, 4) << "the kick up of the next step";
    // Together with the frame above this is a little over five seconds, by which time the puffs
    // are expected to have removed themselves.
    frames(int(5.1f * 60));
    EXPECT_TRUE(smoke().empty());
}

TEST_F(VehicleChassisTest, ALooseVehicleBreaksOnlyOnce) {
    knock("Cage", "Crate", 2);
    // No frame runs between the two knocks. A second break-up would show as 12 puffs instead of 6.
    knock("FrontWheel", "Crate", 5); // same step: already loose
    EXPECT_EQ(smoke().size(), 6u);
    EXPECT_EQ(detached(), 6);
}

TEST_F(VehicleChassisTest, ATemplateThatSetsDetachNeverStartsABreakUp) {
    // Set by hand, the flag makes the cage look loose already, so a knock on it starts nothing.
    // The count of 1 is this flag alone, and the other parts stay attached.
    part("Cage")._detach = true;
    knock("Cage", "Crate", 5);
    EXPECT_EQ(detached(), 1);
    EXPECT_TRUE(smoke().empty());
}

TEST_F(VehicleChassisTest, TheRiderIsHeldUntilTheFirstHardKnockEvenBeforeTheRun) {
    engine::Object& torso = *vehicle().findChild("Seat/Rider/Torso");
    // The content gives the torso no joint of its own, so this weld was made at run time, tying it
    // to the car's body.
    auto* weld = torso.get<engine::FixedJoint2D>();
    ASSERT_NE(weld, nullptr);
    EXPECT_EQ(weld->connectedBody(), car()._body.get());
    // The run has not started, which shows that the rider's release does not wait for it.
    ASSERT_FALSE(manager().play);
    knock("Body", "Crate", 2);
    // The knock is on the body and not on the rider. After one frame the weld is gone altogether,
    // unlike the vehicle's own joints, which stay but are disabled.
    frames(1);
    EXPECT_EQ(torso.get<engine::FixedJoint2D>(), nullptr);
}

TEST_F(VehicleChassisTest, AVehicleRestingOnOneOfItsPartsIsNotFlying) {
    // Without gravity the car hangs in the air for the whole test, so no real contact can disturb
    // the ones handed in below.
    rt.scene().system<engine::Physics2D>().setGravity({0, 0});
    vehicle().transform().setPosition({0, 20, 0}); // clear of everything
    manager().play = true;
    car().touchGround = true;
    frames(2);
    // Flying has to be established first, or the later check that it is not flying would prove
    // nothing.
    ASSERT_TRUE(car().isFly);
    engine::Contact2D c;
    c.otherObject = &find("Crate");
    c.otherCollider = find("Crate").get<engine::Collider2D>();
    c.points.push_back({{0, 0}, {0, 1}, 0});
    c.velocity = {0, -0.2f}; // soft: no break-up
    part("Cage").onContactBegin(c);
    // The contact stays open for a full second, so it must keep counting as support and not just
    // reset the state for a moment.
    frames(60);
    EXPECT_FALSE(car().isFly);
    EXPECT_EQ(detached(), 0);
    // Ending the same contact takes the support away, and one frame later the car counts as flying
    // again.
    part("Cage").onContactEnd(c);
    frames(1);
    EXPECT_TRUE(car().isFly);
}

TEST_F(VehicleChassisTest, TheRiderLetsGoWhenItTouchesTheGround) {
    engine::Object& torso = *vehicle().findChild("Seat/Rider/Torso");
    EXPECT_TRUE(vehicle().findChild("Seat/Rider")->get<game::Enemy>()->hang)
        << "mounted like a hanging figure";
    // Hands the torso's grip a contact with the named object, then runs a frame so that a weld
    // being removed is really gone when checked.
    auto touch = [&](const char* name) {
        engine::Contact2D c;
        c.otherObject = &find(name);
        c.otherCollider = find(name).get<engine::Collider2D>();
        torso.get<game::RiderGrip>()->onContactBegin(c);
        frames(1);
    };
    // The crate comes first because touching it must leave the weld in place; after the ground
    // there would be no weld left to test.
    touch("Crate");
    EXPECT_NE(torso.get<engine::FixedJoint2D>(), nullptr);
    touch("Ground");
    EXPECT_EQ(torso.get<engine::FixedJoint2D>(), nullptr);
    EXPECT_FALSE(vehicle().findChild("Seat/Rider")->get<game::Enemy>()->hang);
}

// The rider sits several levels below the car's root and is still covered. The crate pair shows
// that contacts with the outside world are kept.
TEST_F(VehicleChassisTest, NothingInTheVehicleCollidesWithAnythingElseInIt) {
    auto& physics = rt.scene().system<engine::Physics2D>();
    auto collider = [&](const char* path) { return vehicle().findChild(path)->get<engine::Collider2D>(); };
    EXPECT_TRUE(physics.isIgnoringCollision(*collider("Body"), *collider("FrontWheel")));
    EXPECT_TRUE(physics.isIgnoringCollision(*collider("Cage"), *collider("Seat/Rider/Torso")));
    EXPECT_FALSE(physics.isIgnoringCollision(*collider("Body"), *find("Crate").get<engine::Collider2D>()));
}

TEST_F(VehicleChassisTest, DroppedOnACrateItBreaksAndOnTheGroundItDoesNot) {
    // Three units above the crate's centre; the 150 frames give it 2.5 seconds to fall, hit and
    // sink past.
    vehicle().transform().setPosition({10, 3, 0}); // over the crate
    frames(150);
    EXPECT_EQ(detached(), 6);
    // The parts that knocked the crate pass through it from then on.
    EXPECT_LT(vehicle().findChild("FrontWheel")->transform().position().y, 0);
}

TEST_F(VehicleChassisTest, DriveIntoTheGroundAsHardAsYouLike) {
    // Dropped from 8 units, more than twice the height that breaks it on the crate, yet the ground
    // never counts as a knock.
    vehicle().transform().setPosition({0, 8, 0});
    frames(90);
    EXPECT_EQ(detached(), 0);
    EXPECT_TRUE(car()._chassis[0]->_onGround);
}

// The contacts are passed in by hand and no frame is run. Objects count as ground by their layer,
// 11 here, so the crate neither sets nor clears the flag. Ground and hill both begin, but a single
// end is enough to clear it.
TEST(VehicleGroundSensor, IsAFlagForTheGroundLayerNotACount) {
    gametest::registerTypes();
    engine::Runtime rt;
    engine::Object& wheel = rt.scene().createObject("Wheel");
    engine::Object& ground = rt.scene().createObject("Ground");
    engine::Object& hill = rt.scene().createObject("Hill");
    engine::Object& crate = rt.scene().createObject("Crate");
    ground.setLayer(11);
    hill.setLayer(11);
    auto& sensor = wheel.add<game::ChassisConnect>();
    auto contact = [](engine::Object& other) {
        engine::Contact2D c;
        c.otherObject = &other;
        return c;
    };
    sensor.onContactBegin(contact(crate));
    EXPECT_FALSE(sensor._onGround);
    sensor.onContactBegin(contact(ground));
    sensor.onContactBegin(contact(hill));
    sensor.onContactEnd(contact(crate));
    EXPECT_TRUE(sensor._onGround);
    sensor.onContactEnd(contact(hill));
    EXPECT_FALSE(sensor._onGround) << "still on the ground, but one ground contact ended";
}
