// The character mover on small courses: walls, slopes, ledges, moving platforms and its hit reports.
#include <cmath>

#include "tests/Physics3DTestSupport.h"

using namespace engine;
using phys3test::kFloor3;

namespace {

// Builds a scene with the floor, then `extra`, then the Hero. `extra` is pasted straight after the
// floor object, so it must be empty or begin with a comma. The capsule is 2 high, so the default
// start at y = 1.05 leaves its feet 0.05 above the floor.
std::string course(const std::string& extra, Vec3 start = {0, 1.05f, 0}) {
    char at[96];
    // %g writes plain or exponent notation, both valid in JSON, and three such numbers with their
    // punctuation fit easily in the buffer.
    std::snprintf(at, sizeof at, "[%g, %g, %g]", start.x, start.y, start.z);
    return std::string(R"({"name": "Root", "children": [)") + kFloor3 + extra +
           R"(, {"name": "Hero", "position": )" + at +
           R"(, "components": [{"type": "CapsuleCollider3D", "radius": 0.5, "height": 2},
                {"type": "CharacterMover", "stepOffset": 0.3, "slopeLimit": 45}]}]})";
}

// Records every hit the mover reports to its object.
class HitLog : public Component, public MoverHitReceiver {
  public:
    // Hits pile up over successive moves. A test that needs those of a single move has to clear
    // the list just before it.
    std::vector<MoverHit> hits;
    void onMoverHit(const MoverHit& h) override { hits.push_back(h); }
};

class CharacterMoverTest : public phys3test::Physics3DTest {
  protected:
    CharacterMoverTest() { Registry::global().add<HitLog>("HitLog"); }
    CharacterMover& mover() { return get<CharacterMover>("Hero"); }
    Vec3 hero() { return obj("Hero").transform().position(); }
    // Empties the scene between table cases and runs a step before the next course is loaded,
    // since Hero is found by name and two of them must not be mixed up.
    void clear() {
        for (Object* r : scene().roots()) scene().remove(*r);
        steps(1);
    }
    // Walks with a constant horizontal velocity under a steady fall, one move per physics step.
    void walk(Vec3 velocity, int frames) {
        // The velocity is in units per second and is scaled to one step. The added fall of 5
        // becomes 0.1 per move, which presses the mover onto the ground so that it can report
        // being grounded even while walking on the level.
        const float dt = rt.time().fixedDeltaTime;
        for (int i = 0; i < frames; ++i) {
            // The step comes before the move, so the last thing walk does is a move. The flags and
            // grounded state that a test reads afterwards belong to that move.
            steps(1);
            mover().move((velocity + Vec3(0, -5, 0)) * dt);
        }
    }
};

TEST_F(CharacterMoverTest, SettlesOnTheFloorAndReportsTheGroundBelow) {
    load(course(""));
    HitLog& log = obj("Hero").add<HitLog>();
    walk({0, 0, 0}, 20);
    EXPECT_TRUE(mover().isGrounded());
    // The flags are compared as a whole and not masked, so a stray side or top contact on a flat
    // floor would fail.
    EXPECT_EQ(mover().collisionFlags(), uint32_t(CollisionBelow));
    EXPECT_NEAR(hero().y, 1.0f, 0.03f);
    ASSERT_FALSE(log.hits.empty());
    const MoverHit& h = log.hits.back();
    EXPECT_EQ(h.object.get(), &obj("Floor"));
    EXPECT_NEAR(h.moveDirection.y, -1, 1e-4);
    EXPECT_NEAR(h.normal.y, 1, 1e-3);
    EXPECT_NEAR(h.point.y, 0, 0.03);
    // The floor has a collider but no RigidBody3D, so the hit carries no body.
    EXPECT_FALSE(h.body);
}

TEST_F(CharacterMoverTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
    load(course(R"(, {"name": "Wall", "position": [2, 1, 0], "components": [{"type": "BoxCollider3D", "size": [1, 2, 40]}]})"));
    HitLog& log = obj("Hero").add<HitLog>();
    // A few frames of plain falling close the 0.05 gap under the feet before the walk begins.
    walk({0, 0, 0}, 5);
    walk({4, 0, 4}, 50); // 4 units along z, and x into the wall
    EXPECT_NEAR(hero().x, 1.0f, 0.05f);   // wall face at 1.5, radius 0.5
    EXPECT_NEAR(hero().z, 4.0f, 0.1f);    // slid the whole way along
    EXPECT_TRUE(mover().collisionFlags() & CollisionSides);
    EXPECT_TRUE(mover().isGrounded());
    // The floor is reported during the walk too, so the wall's hits have to be picked out by their
    // object.
    bool wallHit = false;
    for (auto& h : log.hits)
        if (h.object.get() == &obj("Wall")) {
            wallHit = true;
            EXPECT_NEAR(h.normal.x, -1, 1e-2);
            // The walk asks for a fall as well, yet the direction reported for the wall has to be
            // level: the sideways part of a move is expected to be reported apart from the
            // downward part.
            EXPECT_NEAR(h.moveDirection.y, 0, 1e-4);
            EXPECT_GT(h.moveDirection.x, 0.1f);
        }
    EXPECT_TRUE(wallHit);
}

TEST_F(CharacterMoverTest, StandsOnWalkableSlopesAndSlidesDownSteepOnes) {
    // The Hero's slopeLimit is 45, so the table has two angles on either side of it. Sliding does
    // not cost the mover its grounded state, which is expected in all four cases.
    struct Case {
        float degrees;
        bool slides;
    } cases[] = {{20, false}, {40, false}, {60, true}, {70, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        clear();
        char slope[256];
        std::snprintf(slope, sizeof slope,
                      R"(, {"name": "Slope", "position": [0, 20, 0], "rotation": %g,
                          "components": [{"type": "BoxCollider3D", "size": [40, 0.5, 10]}]})",
                      double(c.degrees));
        // The start has to clear the steepest slope. At 70 degrees the capsule rests with its
        // centre at about 20 + 0.75 / cos(70) + 0.5 = 22.7, just under 23.
        load(course(slope, {0, 23, 0}));
        walk({0, 0, 0}, 60);
        // The reference position is taken after 60 frames of falling and settling, so just the
        // movement along the slope is measured.
        float x0 = hero().x;
        walk({0, 0, 0}, 60);
        EXPECT_TRUE(mover().isGrounded());
        if (c.slides)
            EXPECT_LT(hero().x, x0 - 0.3f); // down the slope, which falls toward -x
        else
            EXPECT_NEAR(hero().x, x0, 0.01f);
    }
}

TEST_F(CharacterMoverTest, ClimbsALedgeBelowTheStepOffsetButNotATallerOne) {
    // The Hero's stepOffset is 0.3, so 0.28 lies just within it and 0.4 just beyond.
    struct Case {
        float height;
        bool climbs;
    } cases[] = {{0.2f, true}, {0.28f, true}, {0.4f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        clear();
        char ledge[256];
        // The box is centred at half its height, which puts its bottom at y = 0 and its top at
        // exactly the height under test.
        std::snprintf(ledge, sizeof ledge,
                      R"(, {"name": "Ledge", "position": [3, %g, 0],
                          "components": [{"type": "BoxCollider3D", "size": [2, %g, 10]}]})",
                      double(c.height / 2), double(c.height));
        load(course(ledge));
        walk({0, 0, 0}, 5);
        // The ledge ends at x = 4, so a climber that covers the full 3.6 units is still standing
        // on it.
        walk({3, 0, 0}, 60); // 3.6 units toward +x: the ledge starts at 2
        if (c.climbs) {
            EXPECT_GT(hero().x, 3.0f);
            EXPECT_NEAR(hero().y, 1.0f + c.height, 0.05f);
            EXPECT_TRUE(mover().isGrounded());
        } else {
            // A blocked capsule stops where its radius of 0.5 meets the ledge's face at x = 2, so
            // its centre stays below 1.5.
            EXPECT_LT(hero().x, 1.5f);
            EXPECT_NEAR(hero().y, 1.0f, 0.05f);
            // A low ledge meets the round bottom (below), a wall the side.
            EXPECT_TRUE(mover().collisionFlags() & (c.height > 0.9f ? CollisionSides : CollisionBelow));
        }
    }
}

TEST_F(CharacterMoverTest, MeetsACeilingAbove) {
    load(course(R"(, {"name": "Roof", "position": [0, 2.6, 0], "components": [{"type": "BoxCollider3D", "size": [10, 0.2, 10]}]})"));
    walk({0, 0, 0}, 5);
    // A full unit up from a centre near 1 would reach 2, but the head meets the roof when the
    // centre is at about 1.5. The flags returned by this one move are checked.
    uint32_t flags = mover().move({0, 1, 0});
    EXPECT_TRUE(flags & CollisionAbove);
    EXPECT_NEAR(hero().y, 1.5f - 0.02f, 0.03f); // head at the roof's underside (2.5)
}

// The carry the platformer does with the reports: the platform under the capsule (a hit moving
// down onto an upward face) takes the character along by its own movement.
TEST_F(CharacterMoverTest, IsCarriedByAKinematicPlatformFoundInItsHits) {
    load(std::string(R"({"name": "Root", "children": [
        {"name": "Lift", "position": [0, 0, 0], "components": [
            {"type": "RigidBody3D", "isKinematic": true}, {"type": "BoxCollider3D", "size": [4, 0.5, 4]}]},
        {"name": "Hero", "position": [0, 1.3, 0], "components": [
            {"type": "CapsuleCollider3D", "radius": 0.5, "height": 2}, {"type": "CharacterMover"}]}]})"));
    HitLog& log = obj("Hero").add<HitLog>();
    RigidBody3D& lift = get<RigidBody3D>("Lift");
    const float dt = rt.time().fixedDeltaTime;
    Ref<Object> platform;
    Vec3 local(0);
    // The order within a frame matters. The lift gets its target before the step that moves it,
    // the character is then put back at its remembered place on the lift, and the downward move
    // afterwards finds the platform for the next frame.
    for (int i = 0; i < 100; ++i) {
        Vec3 p = lift.position();
        lift.movePosition(p + Vec3(2, 1, 0) * dt); // right and up
        steps(1);
        if (Object* on = platform.get()) {
            // `local` was stored in the platform's own space after the previous move, so
            // transforming it with the platform's new position yields the place the character
            // should have been carried to.
            Vec3 carried = on->transform().transformPoint(local);
            obj("Hero").transform().setPosition(carried);
        }
        // Old hits would keep naming a platform the character has already left, so the list holds
        // just this move's hits when it is searched.
        log.hits.clear();
        mover().move(Vec3(0, -5, 0) * dt);
        platform = nullptr;
        for (auto& h : log.hits)
            if (h.moveDirection.y < -0.9f && h.normal.y > 0.9f) platform = h.object;
        // Taken after the move, so any correction the mover made to the height is part of the
        // offset used in the next frame.
        if (platform) local = platform->transform().inverseTransformPoint(hero());
    }
    EXPECT_EQ(platform.get(), &obj("Lift"));
    // The 100 steps last 2 seconds, so at (2, 1) units per second the lift ends at x = 4, y = 2.
    // The character's centre is then 0.25 for half the lift's thickness plus 1 for half the
    // capsule above that, at 3.25.
    EXPECT_NEAR(obj("Lift").transform().position().x, 4.0f, 0.05f);
    EXPECT_NEAR(hero().x, 4.0f, 0.1f);
    EXPECT_NEAR(hero().y, 2.0f + 0.25f + 1.0f, 0.06f);
    EXPECT_TRUE(mover().isGrounded());
}

TEST_F(CharacterMoverTest, IsPushedOutByAPlatformRisingIntoIt) {
    load(std::string(R"({"name": "Root", "children": [
        {"name": "Lift", "position": [0, 0, 0], "components": [
            {"type": "RigidBody3D", "isKinematic": true}, {"type": "BoxCollider3D", "size": [4, 0.5, 4]}]},
        {"name": "Hero", "position": [0, 1.3, 0], "components": [
            {"type": "CapsuleCollider3D", "radius": 0.5, "height": 2}, {"type": "CharacterMover"}]}]})"));
    RigidBody3D& lift = get<RigidBody3D>("Lift");
    // The lift's top jumps from 0.25 to 0.65 while the feet are at 0.3, an overlap of 0.35.
    lift.movePosition({0, 0.4f, 0}); // into the capsule's feet in one step
    steps(1);
    // The move itself goes down by a mere 0.01, so the rise checked below has to come from the
    // mover resolving the overlap.
    mover().move({0, -0.01f, 0});
    EXPECT_GT(hero().y, 0.4f + 0.25f + 1.0f - 0.03f);
    EXPECT_TRUE(mover().isGrounded());
}

} // namespace
