/*
 * Loads small JSON scenes, steps the 2D physics and checks which contact and trigger hooks arrive,
 * in which step and with what data. The fixture lays a static ground; the tests add bodies, step
 * the world and then read the hits that each ContactProbe recorded, looking probes up by object
 * name. A callback set in a probe's onHit runs inside the hook, which is how a test changes the
 * scene or samples a body in the middle of delivery. The last test puts its own component beside a
 * probe to check which hooks reach it.
 */
#include "Physics2DTestSupport.h"

using namespace engine;
using phystest::ContactProbe;

namespace {

class Physics2DContact : public phystest::PhysicsTest {
  protected:
    void SetUp() override {
        // Centre -0.5 and height 1 put the top face at y = 0, so the contact heights below are
        // compared with 0.
        load(R"({"name": "Ground", "position": [0, -0.5], "components": [
            {"type": "BoxCollider2D", "size": [200, 1]}, {"type": "ContactProbe"}]})");
    }
    ContactProbe& probe(const std::string& name) { return get<ContactProbe>(name); }
};

TEST_F(Physics2DContact, OneBeginAndOneEndPerColliderPairOnBothSidesAndTheBodyObject) {
    // The collider sits on a child of the body's object.
    load(
        R"({"name": "Figure", "position": [0, 2], "components": [{"type": "RigidBody2D"}, {"type": "ContactProbe"}],
      "children": [{"name": "Leg", "rotation": 90, "components": [
        {"type": "CapsuleCollider2D", "size": [0.4, 1.6]}, {"type": "ContactProbe"}]}]})");
    steps(100);
    ContactProbe &ground = probe("Ground"), &leg = probe("Leg"), &figure = probe("Figure");
    EXPECT_EQ(ground.count("begin"), 1);
    EXPECT_EQ(leg.count("begin"), 1);
    EXPECT_EQ(figure.count("begin"), 1) << "the body's object hears its child's collider";
    // A single hit in total also shows that the long rest on the ground added no further records
    // to the leg's probe.
    ASSERT_EQ(leg.hits.size(), 1u);
    const Contact2D& c = leg.hits[0].contact;
    EXPECT_EQ(c.collider->object().name(), "Leg");
    EXPECT_EQ(c.other().name(), "Ground");
    EXPECT_FALSE(c.otherBody) << "the ground is static";
    EXPECT_NEAR(c.normal.y, 1, 1e-3f) << "from the other collider toward this one";
    // The ground sees the same contact mirrored: its normal points down, and its other body is
    // Figure's although the collider belongs to Leg.
    EXPECT_NEAR(ground.hits[0].contact.normal.y, -1, 1e-3f);
    EXPECT_EQ(ground.hits[0].contact.otherBody.get(), &get<RigidBody2D>("Figure"));
    ASSERT_FALSE(c.points.empty());
    for (auto& p : c.points) EXPECT_NEAR(p.point.y, 0, 0.05f);

    obj("Figure").transform().setPosition2({0, 5});
    // Setting the transform lifts the figure clear of the ground at once, but the end hooks need a
    // step to be delivered.
    steps(1);
    EXPECT_EQ(ground.count("end"), 1);
    EXPECT_EQ(leg.count("end"), 1);
    EXPECT_EQ(figure.count("end"), 1);
}

TEST_F(Physics2DContact, ABoxLyingFlatReportsBothCornersEachWithItsSidesNormal) {
    load(R"({"name": "Crate", "position": [0, 0.6], "components": [
        {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [2, 1]}, {"type": "ContactProbe"}]})");
    steps(30);
    ASSERT_EQ(probe("Crate").count("begin"), 1);
    for (const char* name : {"Crate", "Ground"}) {
        const Contact2D& c = probe(name).hits[0].contact;
        ASSERT_EQ(c.points.size(), 2u) << name;
        // The crate is 2 wide and lies flat, so its corners touch 2 apart. The absolute value
        // leaves the order of the two points open.
        EXPECT_NEAR(std::fabs(c.points[0].point.x - c.points[1].point.x), 2, 0.05f) << name;
        for (auto& p : c.points) {
            EXPECT_EQ(p.normal, c.normal) << name;
            EXPECT_NEAR(p.point.y, 0, 0.1f) << name;
        }
    }
    EXPECT_NEAR(probe("Crate").hits[0].contact.normal.y, 1, 1e-3f);
}

TEST_F(Physics2DContact, TriggerBeginStayEveryStepAndEnd) {
    load(R"({"name": "Zone", "position": [0, 10], "components": [
        {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "ContactProbe"}]})");
    // Without gravity or drag the ball keeps 10 units/s, which is 0.2 per 0.02 s step. It overlaps
    // the zone while its centre is between -1.25 and 1.25 (half the zone plus the radius), and 60
    // steps carry it 12 units, well out the far side.
    load(R"({"name": "Ball", "position": [-3, 10], "components": [
        {"type": "RigidBody2D", "gravityScale": 0, "velocity": [10, 0], "linearDrag": 0},
        {"type": "CircleCollider2D", "radius": 0.25}, {"type": "ContactProbe"}]})");
    steps(60);
    for (const char* side : {"Zone", "Ball"}) {
        ContactProbe& p = probe(side);
        ASSERT_EQ(p.count("triggerBegin"), 1) << side;
        ASSERT_EQ(p.count("triggerEnd"), 1) << side;
        int begin = -1, end = -1;
        std::vector<int> stays;
        for (auto& h : p.hits) {
            if (h.hook == "triggerBegin") begin = h.step;
            if (h.hook == "triggerEnd") end = h.step;
            if (h.hook == "triggerStay") stays.push_back(h.step);
        }
        // 2.5 units of overlap at 0.2 units per step.
        ASSERT_GE(stays.size(), 11u) << side;
        // The first stay comes in the same step as the begin, then one per step without gaps, and
        // the end follows in the step after the last stay. A begin in step 9 with 12 stays would
        // give stays 9 to 20 and an end in step 21.
        for (size_t i = 0; i < stays.size(); ++i) EXPECT_EQ(stays[i], begin + int(i)) << side;
        EXPECT_EQ(end, stays.back() + 1) << side;
        EXPECT_EQ(p.count("begin"), 0) << "triggers have no solid contact";
        EXPECT_TRUE(p.hits[0].contact.points.empty());
    }
}

TEST_F(Physics2DContact, BeginCarriesTheVelocityFromBeforeTheSolver) {
    load(R"({"name": "Ball", "position": [0, 3], "components": [
        {"type": "RigidBody2D"}, {"type": "CircleCollider2D", "radius": 0.25, "bounciness": 0.8},
        {"type": "ContactProbe"}]})");
    Vec2 velocityInHook{0, 0};
    // Reads the body's live velocity while the hook runs, to set it against the velocity stored in
    // the contact.
    probe("Ball").onHit = [&](ContactProbe&, const phystest::Hit& h) {
        if (h.hook == "begin") velocityInHook = get<RigidBody2D>("Ball").velocity();
    };
    // Stops at the first landing, because the bouncing ball would add more begins and the count
    // below must be 1.
    stepUntil([&] { return probe("Ball").count("begin") > 0; }, 100);
    ASSERT_EQ(probe("Ball").count("begin"), 1);
    const Contact2D& c = probe("Ball").hits[0].contact;
    EXPECT_LT(c.velocity.y, -6) << "falling when it arrived (about sqrt(2 g 2.75))";
    // With g = 9.81 the ball arrives at about 7.3 units/s and leaves at 0.8 of that, about 5.9, so
    // 3 leaves ample room.
    EXPECT_GT(velocityInHook.y, 3) << "the step it began in bounced it already";
    EXPECT_NEAR(c.relativeVelocity.y, -c.velocity.y, 1e-4f) << "other (static) minus this";
    EXPECT_NEAR(probe("Ground").hits[0].contact.relativeVelocity.y, c.velocity.y, 1e-4f);
}

TEST_F(Physics2DContact, AHookMayRemoveOrSwitchOffEitherSide) {
    load(R"({"name": "Ball", "position": [0, 1], "components": [
        {"type": "RigidBody2D"}, {"type": "CircleCollider2D", "radius": 0.25}, {"type": "ContactProbe"}]})");
    load(R"({"name": "Crate", "position": [3, 1], "components": [
        {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}, {"type": "ContactProbe"}]})");
    // The ground acts first: it switches off the ball's collider and removes the crate.
    probe("Ground").onHit = [&](ContactProbe&, const phystest::Hit& h) {
        if (h.hook != "begin") return;
        Object& other = h.contact.other();
        if (other.name() == "Ball") other.get<Collider2D>()->setEnabled(false);
        if (other.name() == "Crate") scene().remove(other);
    };
    int crateBegins = 0;
    // Counted in a local variable because the crate's probe goes away with the crate, before the
    // count is checked.
    probe("Crate").onHit = [&](ContactProbe&, const phystest::Hit& h) { crateBegins += h.hook == "begin"; };
    stepUntil([&] { return probe("Ground").count("begin") == 2; }, 100);
    ASSERT_EQ(probe("Ground").count("begin"), 2);
    EXPECT_EQ(probe("Ball").count("begin"), 1) << "the other side's hook still runs";
    EXPECT_EQ(crateBegins, 1) << "removal waits for the end of the frame";
    steps(2);
    EXPECT_EQ(scene().findObject("Crate"), nullptr);
    EXPECT_EQ(probe("Ball").count("end"), 1) << "a switched-off collider ends its contacts";
    int groundEnds = probe("Ground").count("end");
    EXPECT_EQ(groundEnds, 1) << "nothing is delivered about a removed collider";
    steps(30);
    EXPECT_LT(get<RigidBody2D>("Ball").position().y, -1) << "no collider, falls through";
}

} // namespace

namespace {
// Hears only the end of a contact; the other hooks are Component's own.
class EndsOnly : public Component {
  public:
    int ends = 0;
    void onContactEnd(const Contact2D&) override { ++ends; }
};
} // namespace

// A component stops being called for the hooks it does not override; the ones it does still arrive.
TEST_F(Physics2DContact, HooksAComponentDoesNotOverrideAreSkippedTheOthersStillArrive) {
    // The type has to be registered before the load, since the JSON names it.
    Registry::global().add<EndsOnly>("EndsOnly");
    load(R"({"name": "Box", "position": [0, 0.6], "components": [{"type": "RigidBody2D"},
        {"type": "BoxCollider2D"}, {"type": "EndsOnly"}, {"type": "ContactProbe"}]})");
    steps(30);
    EndsOnly& ends = get<EndsOnly>("Box");
    EXPECT_EQ(probe("Box").count("begin"), 1);
    EXPECT_TRUE(ends.silentHooks2D() & Component::kContactBeginHook) << "its begin was Component's";
    // Each round lifts the box for one end and lets it land for one begin. The first landing came
    // before the loop, so the begin count reaches 2, 3 and 4 while the ends reach 3. A fall of
    // about 5 units takes about 1 s, or 50 steps, well inside the limit of 200.
    for (int i = 0; i < 3; ++i) {
        obj("Box").transform().setPosition2({0, 5});
        steps(2);
        stepUntil([&] { return probe("Box").count("begin") == i + 2; }, 200);
    }
    EXPECT_EQ(ends.ends, 3);
    EXPECT_EQ(probe("Box").count("end"), 3);
    // The bit for an overridden hook must stay clear even after that hook has been called several
    // times.
    EXPECT_FALSE(ends.silentHooks2D() & Component::kContactEndHook);
}
