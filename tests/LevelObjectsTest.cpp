// Level objects: the grinder, the press, the blades, burning, furniture, mounts and ramps.
#include <cmath>

#include "GameTestSupport.h"
#include "RagdollTestSupport.h"

#include "engine/physics2d/Physics2D.h"
#include "game/core/IGameManager.h"
#include "game/hazards/Flammable.h"
#include "game/hazards/Furniture.h"
#include "game/hazards/Jernova.h"
#include "game/hazards/Press.h"
#include "game/hazards/Rampa.h"
#include "game/hazards/Up.h"
#include "game/GameTypes.h"
#include "game/ragdoll/Body.h"

using namespace engine;
using namespace ragdolltest;

namespace {

// A trigger report as the physics layer delivers it to `self`, about `other`'s first collider.
Contact2D overlap(Object& self, Object& other, Vec2 relativeVelocity = {0, 0}) {
    Contact2D c;
    c.collider = self.get<Collider2D>();
    c.otherCollider = other.get<Collider2D>();
    c.otherObject = &other;
    c.relativeVelocity = relativeVelocity;
    return c;
}

// ---- Grinder ----

class Grinder : public RagdollScene {
  protected:
    // The scene is built here and not in a constructor because a derived fixture changes the setup
    // in its own constructor, and gtest calls SetUp only after the whole fixture exists. The
    // grinder stands at x 20, well away from the figures at 0 and 3, so parts reach it only
    // through feed().
    void SetUp() override {
        build(setup, figureJson("figure", "", "", "[0, 0]") + "," + figureJson("other", "", "", "[3, 0]") + R"(,
          {"name": "grinder", "tag": "Saw", "position": [20, 0], "components": [
            {"type": "Jernova", "_exit": {"ref": "grinder/Exit"}},
            {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2]}],
           "children": [{"name": "Exit", "position": [4, -1]}]},
          {"name": "plank", "components": [{"type": "Body"}, {"type": "BoxCollider2D"}]},
          {"name": "loose", "tag": "Enemy", "components": [{"type": "BoxCollider2D"}]})");
    }
    game::Jernova& grinder() { return *object("grinder").get<game::Jernova>(); }
    // Calls the handler directly, so the part can be anywhere in the scene and the test decides in
    // which frame it is caught.
    void feed(Object& part) { grinder().onTriggerBegin(overlap(object("grinder"), part)); }
    Vec2 exitAt() { return object("Exit").transform().position2(); }
    // The thousandth of a unit leaves room for float rounding in the positions.
    bool atExit(Object& o) { return glm::length(o.transform().position2() - exitAt()) < 1e-3f; }
    Object& arm(const std::string& fig = "figure") { return part(fig, "spine1/arm").object(); }
    Object& torso(const std::string& fig = "figure") { return part(fig, "spine1").object(); }
    MatchSetup setup;
};

TEST_F(Grinder, TearsThePartOffAndThrowsItOutAtTheExitAFrameLater) {
    Ref<Object> limb = &arm();
    // The handler only switches the joint off. Moving the part, cutting it from its parent and
    // spawning blood wait for the next frame, which is why the checks come in two groups.
    feed(*limb);
    EXPECT_FALSE(limb->get<HingeJoint2D>()->enabled()) << "let go at once";
    EXPECT_FALSE(atExit(*limb)) << "moved in a later frame, not inside the physics report";
    EXPECT_EQ(copies("blood"), 0);
    frames(1);
    EXPECT_EQ(limb->parent(), nullptr);
    EXPECT_TRUE(atExit(*limb));
    EXPECT_EQ(copies("blood"), 1);
    EXPECT_EQ(manager().scoreBodyParts, 0) << "the grinder scores nothing itself";
    // It is still the figure's segment, so a hard landing counts it as severed.
    hit(*limb->get<game::Body>(), "Crate", 20);
    EXPECT_EQ(manager().scoreBodyParts, 1);
    seconds(1.6f);
    EXPECT_EQ(copies("blood"), 0) << "the splash goes after 1.5 s";
}

TEST_F(Grinder, ATornTorsoFallsApartWithEverythingThatHungFromIt) {
    // Both parts are looked up first, while the arm still hangs under the torso.
    Ref<Object> limb = &arm();
    Ref<Object> body = &torso();
    feed(*body);
    frames(1);
    EXPECT_EQ(body->parent(), nullptr);
    EXPECT_TRUE(atExit(*body));
    EXPECT_EQ(limb->parent(), nullptr) << "the arm hung from the torso: a loose piece of its own";
    EXPECT_FALSE(limb->get<HingeJoint2D>()->enabled());
}

TEST_F(Grinder, TwoPartsInOneFrameEachComeOutWithTheirOwnBlood) {
    Ref<Object> a = &arm(), b = &arm("other");
    // Two reports arrive before any frame runs, so the grinder has to keep each part until then.
    // Keeping only the latest would leave one arm in place and make a single splash.
    feed(*a);
    feed(*b);
    frames(1);
    EXPECT_TRUE(atExit(*a));
    EXPECT_TRUE(atExit(*b));
    EXPECT_EQ(copies("blood"), 2);
}

TEST_F(Grinder, LeavesWhatIsNotAFigureSegmentAlone) {
    // "plank" has a Body but no "Enemy" tag; "loose" is tagged "Enemy" but has no Body.
    for (const char* name : {"plank", "loose"}) {
        SCOPED_TRACE(name);
        Object& o = object(name);
        const Vec2 before = o.transform().position2();
        feed(o);
        // A caught part moves after one frame, so two frames are enough to show that nothing is
        // pending for this object.
        frames(2);
        EXPECT_EQ(o.transform().position2(), before);
        EXPECT_EQ(o.parent(), &object("World"));
    }
    EXPECT_EQ(copies("blood"), 0);
}

class GrinderBloodOff : public Grinder {
  protected:
    // Runs before SetUp(), so the scene is already built with blood switched off.
    GrinderBloodOff() { setup.blood = false; }
};

TEST_F(GrinderBloodOff, ThrowsThePartOutWithoutBlood) {
    Ref<Object> limb = &arm();
    feed(*limb);
    frames(1);
    EXPECT_TRUE(atExit(*limb));
    EXPECT_EQ(copies("blood"), 0);
}

// ---- The other objects, on bare scenes ----

class LevelObjects : public gametest::GameTest {
  protected:
    LevelObjects() {
        // The effect templates are bare named objects, which lets live() count their copies by
        // name. They are added before a scene is loaded because the effect holder refers to them
        // by key.
        rt.templates().add("test/fire", R"({"name": "fire"})");
        rt.templates().add("test/blood", R"({"name": "blood"})");
    }
    // The effect holder plus `objects` (comma-separated), then one frame so that everything has started.
    void scene(const std::string& objects) {
        // The text ends in a comma before the tested objects, so the argument must hold at least
        // one object. The named partners each stand for one kind of contact: oil by tag, the
        // vehicle by tag and layer 9, a figure by tag, and a crate with neither.
        load(R"({"name": "World", "children": [
          {"name": "Managers", "components": [
            {"type": "EffectManager", "_vechicleFair": {"template": "test/fire"}, "_blood": {"template": "test/blood"}}]},
          {"name": "Oil", "tag": "Oil", "components": [{"type": "BoxCollider2D", "isTrigger": true}]},
          {"name": "Vechicle", "tag": "Vechicle", "layer": 9, "components": [{"type": "BoxCollider2D"}]},
          {"name": "Figure", "tag": "Enemy", "components": [{"type": "BoxCollider2D"}]},
          {"name": "Crate", "components": [{"type": "BoxCollider2D"}]}, )" +
             objects + "]}");
        frames(1);
    }
    void seconds(float s) {
        // The small allowance keeps rounding in the summed frame times from adding an extra frame.
        // The guard ends the loop if time does not advance.
        const double until = rt.time().time + s - 1e-6;
        for (int guard = 0; rt.time().time < until && guard < 100000; ++guard) frames(1);
    }
    int live(const std::string& name) {
        int n = 0;
        // An object already marked for removal is not counted, even while it is still in the list.
        for (auto& o : rt.scene().objects())
            if (o->name() == name && !o->removalPending()) ++n;
        return n;
    }
    // A member, so it already captures when the constructor body and the scene loading run, and
    // errors logged while components start are counted too.
    LogCapture log;
};

// ---- Press ----

// A ram hanging at its frame's origin on a vertical slider, its motor driving it down.
std::string pressJson(const std::string& sprite = "Ram", float motorSpeed = -1, const std::string& y = "0") {
    // The frame stands at height 20, so the ram's local height differs from its world height: -5.5
    // inside the frame is 14.5 in the world. A press that read the world height would fail the
    // tests below.
    return R"({"name": "Frame", "position": [0, 20], "children": [
      {"name": "Ram", "position": [0, )" +
           y + R"(], "components": [
        {"type": "Press"},
        {"type": "RigidBody2D", "mass": 10, "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [4, 1]},
        {"type": "SpriteRenderer", "sprite": ")" +
           sprite + R"(", "shape": "box", "size": [4, 1], "color": "#777777"},
        {"type": "SliderJoint2D", "angle": 90, "motor": {"motorSpeed": )" +
           std::to_string(motorSpeed) + R"(, "maxMotorTorque": 1000}}]}]})";
}

TEST_F(LevelObjects, PressMotorRunsFromAboveTheTopUntilBelowTheBottom) {
    scene(pressJson("Ram", 0)); // a motor that holds still: onFrame reads exactly the heights below
    auto& press = component<game::Press>("Ram");
    Transform& ram = find("Ram").transform();
    SliderJoint2D& slide = component<SliderJoint2D>("Ram");
    // The content gives no reference for this field, so the press has to find the joint on its own
    // object.
    ASSERT_EQ(press._slide.get(), &slide);
    struct Step {
        float y;
        bool up;
    };
    // The motor goes on above 5 and off below -5, and in between the last state stays. So height 0
    // is expected as off at first, on after 5.5 and off again after -5.5. Exactly 5 and exactly -5
    // change nothing.
    const Step steps[] = {{0, false},  {5, false}, {5.5f, true},  {0, true},  {-5, true},
                          {-5.5f, false}, {0, false}, {-5, false}, {5.5f, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.y);
        ram.setLocalPosition({0, s.y, 0});
        frames(1);
        EXPECT_EQ(press._up, s.up);
        EXPECT_EQ(slide.useMotor(), s.up);
    }
}

TEST_F(LevelObjects, LiftedPressMakesOneStrokeDownAndStops) {
    // The ram starts at 6, above the switching height, with its motor driving down at 20 units per
    // second. The 11 units to the bottom limit take a little over half a second at that speed, so
    // one second covers the stroke.
    scene(pressJson("Ram", -20, "6"));
    auto& press = component<game::Press>("Ram");
    SliderJoint2D& slide = component<SliderJoint2D>("Ram");
    frames(1);
    EXPECT_TRUE(press._up);
    EXPECT_TRUE(slide.useMotor());
    seconds(1);
    EXPECT_LT(find("Ram").transform().localPosition().y, -5);
    EXPECT_FALSE(press._up);
    // Below the bottom the motor is off and nothing lifts the ram again, so no second stroke
    // begins.
    EXPECT_FALSE(slide.useMotor());
}

TEST_F(LevelObjects, OnlyTheHeadRamIsThreeTimesHeavier) {
    // The argument is the sprite's name, while the object is still called "Ram". So it is the
    // sprite that picks the heavier ram, and its mass goes from 10 to 30.
    scene(pressJson("Head"));
    EXPECT_FLOAT_EQ(component<RigidBody2D>("Ram").mass(), 30);
}

TEST_F(LevelObjects, PlainRamKeepsItsMass) {
    scene(pressJson("Ram"));
    EXPECT_FLOAT_EQ(component<RigidBody2D>("Ram").mass(), 10);
}

// ---- Blades ----

float turnedBy(float from, float to) { return std::remainder(to - from, 360.0f); }

TEST_F(LevelObjects, BladesTurnClockwiseAt250DegreesPerSecondOfGameTime) {
    scene(R"({"name": "Blades", "tag": "Saw", "rotation": 30, "components": [{"type": "Lopasti"}]})");
    Transform& blades = find("Blades").transform();
    float before = blades.localRotationZ();
    frames(30); // 0.5 s
    // The difference is brought into -180 to 180 degrees, so an angle that wraps around does not
    // matter. Half a second at 250 degrees per second is 125, small enough for the sign to show
    // the direction, and negative is clockwise.
    EXPECT_NEAR(turnedBy(before, blades.localRotationZ()), -125, 0.1f);
    rt.time().timeScale = 0.5f; // slow motion slows them too
    before = blades.localRotationZ();
    frames(60); // 0.5 s of game time
    EXPECT_NEAR(turnedBy(before, blades.localRotationZ()), -125, 0.1f);
}

// ---- Burning ----

TEST_F(LevelObjects, OilSetsAFlammablePartAlightForFiveSecondsOnceAtATime) {
    scene(R"({"name": "Tank", "position": [5, 0], "components": [{"type": "Flammable"}, {"type": "BoxCollider2D"}]})");
    auto& tank = component<game::Flammable>("Tank");
    // A crate has a collider but not the oil tag, so the contact alone must not start a fire.
    tank.onTriggerBegin(overlap(find("Tank"), find("Crate")));
    EXPECT_EQ(live("fire"), 0) << "only oil burns";
    tank.onTriggerBegin(overlap(find("Tank"), find("Oil")));
    ASSERT_TRUE(tank._fire);
    EXPECT_EQ(tank._fire->parent(), &find("Tank"));
    EXPECT_EQ(tank._fire->transform().localPosition(), Vec3(0, 0, 0));
    seconds(2);
    tank.onTriggerBegin(overlap(find("Tank"), find("Oil")));
    EXPECT_EQ(live("fire"), 1) << "a second oil while it burns starts no second fire";
    // 5.05 s after the first oil but only 3.05 s after the second. A second contact that restarted
    // the time would keep the fire burning here.
    seconds(3.05f);
    EXPECT_FALSE(tank._fire);
    EXPECT_EQ(live("fire"), 0);
    tank.onTriggerBegin(overlap(find("Tank"), find("Oil")));
    EXPECT_EQ(live("fire"), 1) << "out, it burns again";
}

// ---- Furniture ----

struct FurnitureHit {
    const char* other;
    Vec2 relativeVelocity; // on both axes, so that the squared length (not one axis) is what counts
    bool loose;
};

// The parameter interface is added on its own because LevelObjects already derives from gtest's
// Test. TestWithParam would bring in that base a second time.
class FurnitureHits : public LevelObjects, public ::testing::WithParamInterface<FurnitureHit> {};

// The limit is a squared speed of 5, and it has to be exceeded: (1, -2) gives exactly 5 and holds,
// (1, -2.005) gives about 5.02 and breaks. The vehicle counts like other objects here, while a
// shelf tagged as furniture does nothing even at 100.
INSTANTIATE_TEST_SUITE_P(Cases, FurnitureHits,
                         ::testing::Values(FurnitureHit{"Figure", {1, -2}, false},      // 5
                                           FurnitureHit{"Figure", {1, -2.005f}, true},  // 5.02
                                           FurnitureHit{"Vechicle", {10, 0}, true},
                                           FurnitureHit{"Shelf", {100, 0}, false}));

// The shelf is there as the partner for the case of furniture hitting furniture. Only the table
// has the component under test and a joint to lose.
const char* kTable = R"({"name": "Table", "tag": "Furniture", "position": [50, 0], "components": [
    {"type": "Furniture"}, {"type": "RigidBody2D"}, {"type": "BoxCollider2D"}, {"type": "FixedJoint2D"}]},
  {"name": "Shelf", "tag": "Furniture", "components": [{"type": "BoxCollider2D"}]})";

TEST_P(FurnitureHits, BreaksLooseOnlyAboveTheSpeedAndNeverFromFurniture) {
    const FurnitureHit c = GetParam();
    scene(kTable);
    auto& table = component<game::Furniture>("Table");
    table.onContactBegin(overlap(find("Table"), find(c.other), c.relativeVelocity));
    EXPECT_EQ(table.disconnect, c.loose);
    // Breaking loose switches the joint off but leaves it on the object, unlike a mount, whose
    // joint is removed.
    EXPECT_EQ(component<FixedJoint2D>("Table").enabled(), !c.loose);
}

TEST_F(LevelObjects, FurnitureSetLooseInItsContentNeverBreaksLoose) {
    scene(R"({"name": "Chair", "position": [60, 0], "components": [
      {"type": "Furniture", "disconnect": true}, {"type": "RigidBody2D"}, {"type": "BoxCollider2D"}, {"type": "FixedJoint2D"}]})");
    // A speed of 50 is far above the limit, so only the flag already being set can keep the joint
    // on.
    component<game::Furniture>("Chair").onContactBegin(overlap(find("Chair"), find("Figure"), {50, 0}));
    EXPECT_TRUE(component<FixedJoint2D>("Chair").enabled());
}

// ---- Mounts ----

struct MountHit {
    const char* other;
    float speed;
    bool loose;
};

class MountHits : public LevelObjects, public ::testing::WithParamInterface<MountHit> {};

// A mount holds at exactly 6 and lets go at 6.01. What hits it needs no special tag, as the crate
// shows, but the vehicle never frees it, even at 40.
INSTANTIATE_TEST_SUITE_P(Cases, MountHits,
                         ::testing::Values(MountHit{"Figure", 6, false}, MountHit{"Figure", 6.01f, true},
                                           MountHit{"Crate", 40, true}, MountHit{"Vechicle", 40, false}));

TEST_P(MountHits, LoseTheirJointAboveTheSpeedToAnythingButTheVehicle) {
    const MountHit c = GetParam();
    scene(R"({"name": "Sign", "position": [70, 0], "components": [
      {"type": "Items.Up"}, {"type": "RigidBody2D"}, {"type": "BoxCollider2D"}, {"type": "FixedJoint2D"}]})");
    auto& sign = component<game::Items::Up>("Sign");
    // Filled in by the component itself, as the content names no joint. The later checks on this
    // field mean something only if it was set to begin with.
    ASSERT_TRUE(sign._joint);
    // Plain speed: a squared rule would read 36 at speed 6 and let it go.
    sign.onContactBegin(overlap(find("Sign"), find(c.other), {0, -c.speed}));
    // The joint is looked for after a frame, so that its removal has taken effect by then.
    frames(1);
    EXPECT_EQ(find("Sign").get<FixedJoint2D>() == nullptr, c.loose);
    EXPECT_EQ(!sign._joint, c.loose);
    // Once free, further hits change nothing.
    sign.onContactBegin(overlap(find("Sign"), find("Crate"), {40, 0}));
    frames(1);
}

// ---- Ramps ----

const char* kRamp = R"({"name": "Ramp", "children": [
    {"name": "Low", "components": [{"type": "PolygonCollider2D", "paths": [[[0, 0], [10, 0], [10, 1]]]}]},
    {"name": "High", "components": [{"type": "PolygonCollider2D", "paths": [[[0, 0], [10, 0], [10, 4]]]}]},
    {"name": "Trigger", "layer": 14, "components": [
      {"type": "Rampa", "_rampa": [{"ref": "Ramp/Low", "component": "PolygonCollider2D"},
                                   {"ref": "Ramp/High", "component": "PolygonCollider2D"}]},
      {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 6]}]}]})";

TEST_F(LevelObjects, RampSwapsItsShapeForGoodWhenTheVehicleReachesTheTrigger) {
    // Both triangles run 10 units along the ground, one rising to 1 and the other to 4. Both are
    // enabled in the content, and the component switches the second one off when it starts.
    scene(kRamp);
    auto& ramp = component<game::Rampa>("Trigger");
    auto& low = component<PolygonCollider2D>("Low");
    auto& high = component<PolygonCollider2D>("High");
    EXPECT_TRUE(low.enabled());
    EXPECT_FALSE(high.enabled()) << "the second shape waits";
    ramp.onTriggerBegin(overlap(find("Trigger"), find("Figure")));
    EXPECT_TRUE(low.enabled()) << "only layer 9 swaps it";
    ramp.onTriggerBegin(overlap(find("Trigger"), find("Vechicle")));
    // Leaving the trigger must not swap the shapes back, so the end of the contact is reported
    // before anything is checked.
    ramp.onTriggerEnd(overlap(find("Trigger"), find("Vechicle")));
    frames(2);
    EXPECT_FALSE(low.enabled());
    EXPECT_TRUE(high.enabled());
    ramp.onTriggerBegin(overlap(find("Trigger"), find("Vechicle")));
    EXPECT_TRUE(high.enabled()) << "a second pass changes nothing";
}

TEST_F(LevelObjects, RampTriggerSwapsOnARealVehicleBody) {
    scene(std::string(kRamp) + R"(, {"name": "Car", "layer": 9, "position": [0, 10], "components": [
      {"type": "RigidBody2D", "mass": 1}, {"type": "BoxCollider2D", "size": [1, 1]}]})");
    // Here the physics makes the report itself. The car starts 10 up, the trigger box reaches from
    // -3 to 3 around its own origin, and two seconds let the car fall into it.
    frames(120);
    EXPECT_TRUE(component<PolygonCollider2D>("High").enabled());
    EXPECT_FALSE(component<PolygonCollider2D>("Low").enabled());
}

// ---- Content that misses what a component needs ----

struct BadObject {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ between cases.
    const char* name;
    const char* json;
    // The component and field that the logged error has to name.
    const char* field;
};

class BadLevelObjects : public LevelObjects, public ::testing::WithParamInterface<BadObject> {};

// Each object lacks just one thing its component needs: a slider joint, an exit, a second shape or
// a joint to hold it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelObjects,
    ::testing::Values(
        BadObject{"PressWithoutSlider", R"({"name": "Bad", "components": [{"type": "Press"}, {"type": "RigidBody2D"}]})",
                  "Press._slide"},
        BadObject{"GrinderWithoutExit", R"({"name": "Bad", "components": [{"type": "Jernova"},
                    {"type": "BoxCollider2D", "isTrigger": true}]})",
                  "Jernova._exit"},
        BadObject{"RampWithOneShape", R"({"name": "Bad", "components": [{"type": "PolygonCollider2D",
                    "paths": [[[0, 0], [1, 0], [1, 1]]]},
                    {"type": "Rampa", "_rampa": [{"ref": "Bad", "component": "PolygonCollider2D"}]}]})",
                  "Rampa._rampa"},
        BadObject{"MountWithoutJoint", R"({"name": "Bad", "components": [{"type": "Items.Up"}, {"type": "RigidBody2D"}]})",
                  "Items.Up._joint"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(BadLevelObjects, LogOneErrorNamingThePathAndFieldAndTheSceneGoesOn) {
    const BadObject c = GetParam();
    // The blades are a witness: they turn only if the scene keeps updating after the broken object
    // has reported its error.
    scene(std::string(c.json) + R"(, {"name": "Blades", "components": [{"type": "Lopasti"}]})");
    Object& bad = find("Bad");
    // Everything that could reach it: a frame, a trigger, a hard contact.
    for (Component* comp : std::vector<Component*>{bad.get<game::Press>(), bad.get<game::Jernova>(),
                                                   bad.get<game::Rampa>(), bad.get<game::Items::Up>()}) {
        // Each bad object carries one of the four components, so the other lookups give null.
        if (!comp) continue;
        comp->onTriggerBegin(overlap(bad, find("Vechicle")));
        comp->onContactBegin(overlap(bad, find("Crate"), {50, 0}));
    }
    const float before = find("Blades").transform().localRotationZ();
    frames(30);
    // Exactly one, although the object has since received a trigger, a contact and 30 frames: the
    // error is logged once and not again for each event.
    EXPECT_EQ(log.count("error"), 1) << log.text();
    // The place is the object's path in the scene followed by the field, as in "World/Bad:
    // Press._slide".
    EXPECT_TRUE(log.contains("World/Bad: " + std::string(c.field))) << log.text();
    EXPECT_NE(find("Blades").transform().localRotationZ(), before) << "the rest of the scene runs";
}

} // namespace

namespace {

// ---- The shipped templates ----

TEST(LevelObjectTemplates, EveryOneLoadsAndRunsWithoutErrors) {
    // This test uses no fixture, so it registers the types itself before the scene text can name
    // them.
    game::registerGameTypes();
    Runtime rt;
    LogCapture log;
    SceneFile::loadText(rt.scene(), R"({"name": "World", "children": [
      {"name": "Managers", "components": [
        {"type": "GameController"}, {"type": "IGameManager"},
        {"type": "EffectManager", "_blood": {"template": "effects/blood"}, "_dust": {"template": "effects/dust"},
         "_stickFire": {"template": "effects/stickFire"}, "_vechicleFair": {"template": "effects/vechicleFair"}},
        {"type": "SoundManager", "_audioCry": [{"clip": "cry1"}]}]},
      {"name": "ground", "tag": "Concrete", "layer": 11, "position": [0, -1],
       "components": [{"type": "BoxCollider2D", "size": [400, 2]}]}]})",
                        "templates-test.json");
    const char* names[] = {"grinder", "press", "blades", "oilPool", "fireArea", "table", "shelf", "mounted", "ramp"};
    // Nine objects, 30 apart, run from x -150 to 90. The ground is 400 wide and centred, so it
    // reaches from -200 to 200 and lies under all of them, with its top at height 0.
    float x = -150;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Each template is fetched by name from the game's content, so a template that cannot be
        // loaded shows up under the name given to the trace above.
        rt.scene().copy(rt.templates().get(std::string("hazards/") + name), Vec3(x, 0, 0), 0);
        x += 30;
    }
    // Two seconds of play, long enough for contacts between the resting pieces and the ground to
    // reach the components.
    for (int i = 0; i < 120; ++i) rt.frame(1.0f / 60);
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_EQ(log.count("rror"), 0) << log.text();
    // Each object stands as built: nothing broke loose, nothing swapped on its own.
    for (auto* piece : rt.scene().findAll<game::Furniture>()) EXPECT_FALSE(piece->disconnect);
    for (auto* mount : rt.scene().findAll<game::Items::Up>()) EXPECT_TRUE(mount->_joint);
    // Index 0 is the shape a ramp starts with, so it must still be on when no vehicle has come by.
    for (auto* ramp : rt.scene().findAll<game::Rampa>()) EXPECT_TRUE(ramp->_rampa[0]->enabled());
    // The press finds its joint when it starts, so a template without a slider would leave this
    // empty.
    for (auto* ram : rt.scene().findAll<game::Press>()) EXPECT_TRUE(ram->_slide);
}

} // namespace
