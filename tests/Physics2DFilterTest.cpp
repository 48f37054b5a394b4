/*
 * Checks what decides whether two 2D colliders meet or are reported as overlapping: the layer
 * matrix, the settings read from JSON, ignored pairs and the two overlap queries. The fixture puts
 * a ground on layer 1, drops boxes on it and tells from their height whether they were held. Other
 * tests use CollisionFilter2D or the settings parser directly, without a scene. Changes to the
 * filter are followed by steps, since contacts that already exist end during stepping.
 */
#include "Physics2DTestSupport.h"

#include <filesystem>
#include <fstream>

#include "engine/physics2d/CollisionFilter2D.h"
#include "engine/physics2d/PhysicsSettings2D.h"

using namespace engine;
using phystest::ContactProbe;

namespace {

class Physics2DFilter : public phystest::PhysicsTest {
  protected:
    void SetUp() override {
        load(R"({"name": "Ground", "layer": 1, "position": [0, -0.5], "components": [
            {"type": "BoxCollider2D", "size": [200, 1]}, {"type": "ContactProbe"}]})");
    }
    RigidBody2D& drop(const std::string& name, int layer, float x) {
        load(R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "position": [)" +
             std::to_string(x) +
             R"(, 1], "components": [{"type": "RigidBody2D"}, {"type": "BoxCollider2D"}]})");
        return get<RigidBody2D>(name);
    }
    // The ground fills y from -1 to 0, so a centre below -1 has passed right through it, while a
    // box resting on top stays above 0.
    bool fellThrough(const std::string& name) { return get<RigidBody2D>(name).position().y < -1; }
};

TEST_F(Physics2DFilter, LayerMatrixFromContentAndAtRunTime) {
    EXPECT_EQ(physics().layerIndex("Ground"), 11) << "content/physics.json names the game's layers";
    physics().setLayerCollision(9, 1, false);
    // Neither of these layers is the ground's, so the boxes on 30 and 31 must still land:
    // switching off one pair may not spill over to others.
    physics().setLayerCollision(30, 31, false);
    struct Case {
        const char* name;
        int layer;
        bool collides;
    } cases[] = {{"Plain", 0, true}, {"Ghost", 9, false}, {"Top", 31, true}, {"Other", 30, true}};
    float x = 0;
    // x grows before each call, giving 3, 6, 9 and 12, so the boxes come down side by side and
    // meet the ground instead of each other.
    for (auto& c : cases) drop(c.name, c.layer, x += 3);
    steps(60);
    for (auto& c : cases) EXPECT_EQ(fellThrough(c.name), !c.collides) << c.name;

    // Moving an object to another layer refilters its resting contact.
    obj("Plain").setLayer(9);
    steps(60);
    EXPECT_TRUE(fellThrough("Plain"));
    // The ground hears one end, from Plain. Ghost was filtered from the start and never began a
    // contact that could end.
    EXPECT_EQ(get<ContactProbe>("Ground").count("end"), 1);
}

TEST(Physics2DSettings, TheWorldTakesItsMatrixAndGravityFromTheContentFolder) {
    std::string dir = ::testing::TempDir() + "physics2d-content";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the Runtime below is built. Pairs may use names or indices: Spark and Floor are 1 and
    // 2, and [2, 2] keeps Floor from colliding with itself.
    std::ofstream(dir + "/physics.json") << R"({"gravity": [0, -3], "layers": ["Default", "Spark", "Floor"],
        "noCollision": [["Spark", "Floor"], [2, 2]]})";
    RuntimeConfig config;
    config.contentDir = dir;
    Runtime rt(config);
    Physics2D& physics = rt.scene().system<Physics2D>();
    EXPECT_EQ(physics.gravity(), Vec2(0, -3));
    EXPECT_FALSE(physics.layersCollide(1, 2));
    EXPECT_FALSE(physics.layersCollide(2, 1));
    EXPECT_FALSE(physics.layersCollide(2, 2));
    // Pairs the file does not list go on colliding, even when one of their layers appears in
    // another pair.
    EXPECT_TRUE(physics.layersCollide(1, 1));
    EXPECT_TRUE(physics.layersCollide(0, 2));
}

TEST_F(Physics2DFilter, IgnoringAPairEndsATouchingContactAndLetsItPass) {
    drop("Resting", 0, 0);
    drop("Other", 0, 3);
    steps(60);
    ASSERT_FALSE(fellThrough("Resting"));
    Collider2D& ground = get<BoxCollider2D>("Ground");
    physics().ignoreCollision(get<BoxCollider2D>("Resting"), ground);
    // Asked in the opposite order to the call above, since a pair has no direction.
    EXPECT_TRUE(physics().isIgnoringCollision(ground, get<BoxCollider2D>("Resting")));
    steps(1);
    EXPECT_EQ(get<ContactProbe>("Ground").count("end"), 1) << "its end hook ran after the next step";
    steps(60);
    EXPECT_TRUE(fellThrough("Resting"));
    EXPECT_FALSE(fellThrough("Other")) << "only that pair";

    // Ignoring ahead of the contact, then undoing it, restores collisions.
    RigidBody2D& late = drop("Late", 0, 6);
    physics().ignoreCollision(get<BoxCollider2D>("Late"), ground);
    physics().ignoreCollision(get<BoxCollider2D>("Late"), ground, false);
    steps(60);
    EXPECT_GT(late.position().y, 0);
}

// The pair set is only asked when both colliders are on it, which a count per collider slot tells; a
// collider in several pairs stays listed until its last pair goes.
TEST(CollisionFilter2D, IgnoredPairsHoldWhileAColliderIsInSeveralOrItsSlotIsReused) {
    CollisionFilter2D filter;
    // The first number is the slot and the second tells apart colliders that used it in turn: a
    // and reusedA share slot 3 but are different colliders.
    Handle a{3, 1}, b{7, 1}, c{40, 2}, reusedA{3, 2};
    struct Step {
        Handle x, y;
        bool on;
    };
    // The repeats must change nothing. The count for a's slot should go 1, 2, 2, 1, 1: if the
    // second undo of a and b were counted too, a would look free of pairs while it is still
    // ignoring c.
    const Step ops[] = {{a, b, true}, {a, c, true}, {a, c, true}, {b, a, false}, {b, a, false}};
    for (const Step& s : ops) filter.ignore(s.x, s.y, s.on);
    EXPECT_FALSE(filter.ignoring(a, b)) << "undone, in either order";
    EXPECT_TRUE(filter.ignoring(c, a)) << "a's other pair still holds";
    EXPECT_FALSE(filter.ignoring(b, c));
    EXPECT_FALSE(filter.ignoring(reusedA, c)) << "a later collider in a's slot is not in a's pairs";
    filter.ignore(a, c, false);
    EXPECT_FALSE(filter.ignoring(a, c)) << "ignoring twice is undone once";
    filter.ignore(reusedA, b, true);
    EXPECT_TRUE(filter.ignoring(b, reusedA));
    EXPECT_FALSE(filter.ignoring(a, b));
}

TEST_F(Physics2DFilter, OverlapCircleFindsEnabledCollidersOnce) {
    load(
        R"({"name": "Capsule", "position": [0, 5], "rotation": 90, "components": [{"type": "CapsuleCollider2D", "size": [0.5, 3]}]})");
    load(
        R"({"name": "Zone", "position": [0.5, 5], "components": [{"type": "CircleCollider2D", "isTrigger": true}]})");
    load(
        R"({"name": "Off", "position": [-0.5, 5], "components": [{"type": "BoxCollider2D", "enabled": false}]})");
    load(R"({"name": "Far", "position": [10, 5], "components": [{"type": "BoxCollider2D"}]})");
    // Sorted because the order of the query's result is not part of the check. Duplicates are
    // kept, so a collider reported twice would fail the comparison.
    auto names = [&](Vec2 at, float r) {
        std::vector<std::string> out;
        for (Collider2D* c : physics().overlapCircle(at, r)) out.push_back(c->object().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names({0, 5}, 1), (std::vector<std::string>{"Capsule", "Zone"}));
    get<BoxCollider2D>("Off").setEnabled(true);
    EXPECT_EQ(names({0, 5}, 1), (std::vector<std::string>{"Capsule", "Off", "Zone"}));
    get<CircleCollider2D>("Zone").setEnabled(false);
    EXPECT_EQ(names({0, 5}, 1), (std::vector<std::string>{"Capsule", "Off"}));
    EXPECT_TRUE(names({10, 7}, 1.4f).empty()) << "the AABB overlaps, the shape does not";
    EXPECT_EQ(names({0, 0}, 0.1f), std::vector<std::string>{"Ground"});
}

// A trigger on a dynamic body answers from Box2D's pairs as the circle query would, less what the
// contact filter keeps apart; a kinematic one has no pairs with static ground and is told so.
TEST_F(Physics2DFilter, OverlapsByContactsAgreeWithTheQueryLessWhatIsFilteredOut) {
    // Above the fixture's ground, which would be in every answer.
    load(R"({"name": "Terrain", "position": [0, 10], "components": [{"type": "PolygonCollider2D",
        "paths": [[[-10, -3], [10, -3], [10, 0], [-10, 0]]]}]})");
    // Spans x from 0.4 to 0.8 at the foot's height, so the foot's circle, reaching 0.5, overlaps
    // it by 0.1.
    load(R"({"name": "Near", "position": [0.6, 10.3], "components": [{"type": "BoxCollider2D", "size": [0.4, 0.4]}]})");
    // Its nearest corner, (0.45, 10.85), is about 0.71 from the foot's centre at (0, 10.3), beyond
    // the radius of 0.5. The bounds are just 0.05 apart in height, less than the margin Box2D adds
    // to them, so the two can be paired without touching.
    load(R"({"name": "Corner", "position": [0.55, 10.95], "components": [{"type": "BoxCollider2D", "size": [0.2, 0.2]}]})");
    load(R"({"name": "Ignored", "position": [-0.6, 10.3], "components": [{"type": "BoxCollider2D", "size": [0.4, 0.4]}]})");
    // The pedal is hinged to the foot: Box2D pairs nothing across the joint.
    load(R"({"name": "Rig", "children": [
        {"name": "Foot", "position": [0, 10.3], "components": [{"type": "RigidBody2D", "gravityScale": 0},
            {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}]},
        {"name": "Pedal", "position": [0, 10.6], "components": [{"type": "RigidBody2D", "gravityScale": 0},
            {"type": "BoxCollider2D", "size": [0.2, 0.2]},
            {"type": "HingeJoint2D", "connectedBody": {"ref": "Foot", "component": "RigidBody2D"}}]}]})");
    auto& foot = get<CircleCollider2D>("Foot");
    physics().ignoreCollision(foot, get<BoxCollider2D>("Ignored"));
    // The pairs come from stepping, so the contact-based answer needs one step after loading.
    steps(1);
    std::vector<Collider2D*> found;
    auto names = [&] {
        std::vector<std::string> out;
        for (Collider2D* c : found) out.push_back(c->object().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    physics().overlapCircle({0, 10.3f}, 0.5f, found);
    EXPECT_EQ(names(), (std::vector<std::string>{"Foot", "Ignored", "Near", "Pedal", "Terrain"}));
    // The list passed in is replaced, not added to. Unlike the circle query, this answer leaves
    // out the foot itself and the ignored box, yet it still has the pedal, for which the joint
    // allows no contact.
    ASSERT_TRUE(physics().overlapsByContacts(foot, found));
    EXPECT_EQ(names(), (std::vector<std::string>{"Near", "Pedal", "Terrain"})) << "the corner's box is near, not its shape";

    // Reaches down to y = 10.7 while the foot's circle reaches up to 10.8, so it overlaps at once
    // but has no pair until a step has run.
    load(R"({"name": "Late", "position": [0, 10.8], "components": [{"type": "BoxCollider2D", "size": [0.2, 0.2]}]})");
    physics().overlapsByContacts(foot, found);
    EXPECT_EQ(names(), (std::vector<std::string>{"Near", "Pedal", "Terrain"})) << "paired at the end of the next step";
    steps(1);
    physics().overlapsByContacts(foot, found);
    EXPECT_EQ(names(), (std::vector<std::string>{"Late", "Near", "Pedal", "Terrain"}));

    get<RigidBody2D>("Foot").setKinematic(true);
    steps(1);
    EXPECT_FALSE(physics().overlapsByContacts(foot, found));
    // A false return also empties the list, so the four names from the previous call cannot be
    // mistaken for an answer.
    EXPECT_TRUE(found.empty());
}

TEST_F(Physics2DFilter, BadSettingsNameTheFileAndFieldAndKeepTheDefaults) {
    LogCapture log;
    // Three faults in one file: a gravity with one number, a pair naming an unknown layer and a
    // negative iteration count. Each is reported by itself and parsing goes on.
    PhysicsSettings2D s = PhysicsSettings2D::parse(R"({"layers": ["A", "B"], "gravity": [0],
        "noCollision": [["A", "B"], ["A", "Nope"]], "velocityIterations": -1})",
                                                   "content/physics.json");
    EXPECT_TRUE(log.contains("content/physics.json: gravity")) << log.text();
    EXPECT_TRUE(log.contains("content/physics.json: noCollision[1]")) << log.text();
    EXPECT_TRUE(log.contains("content/physics.json: velocityIterations")) << log.text();
    EXPECT_EQ(s.gravity, Vec2(0, -9.81f));
    EXPECT_EQ(s.velocityIterations, 8);
    // A bad pair drops out alone; the good one beside it is kept, with its names turned into the
    // indices 0 and 1.
    ASSERT_EQ(s.noCollision.size(), 1u);
    EXPECT_EQ(s.noCollision[0], std::make_pair(0, 1));
}

} // namespace
