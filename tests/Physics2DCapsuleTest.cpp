// A capsule is one rounded polygon: Box2D collides, sweeps and bounds it with its rounding, and the
// engine gives it a capsule's mass and ray casts.
#include <cmath>
#include <numbers>

#include "Physics2DTestSupport.h"

using namespace engine;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The capsule of these tests: 0.4 wide, 1.6 long: radius 0.2, end centres 0.6 from its middle.
constexpr float kRadius = 0.2f, kHalf = 0.6f;
// Box2D lets resting shapes sink by about its linear slop.
constexpr float kRestTolerance = 1.5f * b2_linearSlop;

std::string capsule(const std::string& name, Vec2 at, float rotation, const std::string& body) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
           R"(], "rotation": )" + std::to_string(rotation) + R"(, "components": [)" + body +
           R"({"type": "CapsuleCollider2D", "size": [0.4, 1.6]}]})";
}

class Physics2DCapsule : public phystest::PhysicsTest {
  protected:
    const b2Fixture& fixtureOf(const std::string& name) {
        const auto& f = get<CapsuleCollider2D>(name).fixtures();
        EXPECT_EQ(f.size(), 1u) << "one fixture per capsule";
        return *f.at(0);
    }
};

// On a ground box (polygon against polygon) and, for a body marked continuous, on the chain skin of
// a terrain outline (edge against polygon).
TEST_F(Physics2DCapsule, RestsOnFlatGroundOnItsRoundEndAtEveryAngle) {
    load(phystest::kGround);
    load(R"({"name": "Terrain", "position": [0, 20], "components": [{"type": "PolygonCollider2D",
        "paths": [[[-30, -4], [30, -4], [30, 0], [-30, 0]]]}]})");
    const float angles[] = {0, 20, 45, 70, 90};
    struct Ground {
        const char* body;
        float top;
    } grounds[] = {{R"({"type": "RigidBody2D", "freezeRotation": true},)", 0},
                   {R"({"type": "RigidBody2D", "freezeRotation": true, "continuous": true},)", 20}};
    for (size_t g = 0; g < std::size(grounds); ++g)
        for (size_t i = 0; i < std::size(angles); ++i)
            load(capsule("C" + std::to_string(g) + std::to_string(i), {float(i) * 4, grounds[g].top + 2},
                         angles[i], grounds[g].body));
    steps(150);
    for (size_t g = 0; g < std::size(grounds); ++g)
        for (size_t i = 0; i < std::size(angles); ++i) {
            const float a = angles[i] * kPi / 180;
            // The lower end's centre one radius above the ground.
            const float expected = grounds[g].top + kRadius + kHalf * std::fabs(std::cos(a));
            EXPECT_NEAR(obj("C" + std::to_string(g) + std::to_string(i)).transform().position2().y, expected,
                        kRestTolerance)
                << angles[i] << " degrees, " << (g ? "on a chain" : "on a box");
        }
}

TEST_F(Physics2DCapsule, StacksOnCapsulesAtTheirTrueDistance) {
    struct Case {
        const char* what;
        float lowerRotation, upperRotation;
        float centreDistance;
    } cases[] = {
        {"lying on lying: side on side", 90, 90, 2 * kRadius},
        {"standing on lying: end on side", 90, 0, 2 * kRadius + kHalf},
        {"standing on standing: end on end", 0, 0, 2 * kRadius + 2 * kHalf},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Vec2 base(float(i) * 6, 1);
        load(capsule("Low" + std::to_string(i), base, cases[i].lowerRotation, ""));
        load(capsule("Up" + std::to_string(i), base + Vec2(0, 3), cases[i].upperRotation,
                     R"({"type": "RigidBody2D", "freezeRotation": true, "freezePositionX": true},)"));
    }
    steps(150);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float gap = obj("Up" + std::to_string(i)).transform().position2().y -
                          obj("Low" + std::to_string(i)).transform().position2().y;
        EXPECT_NEAR(gap, cases[i].centreDistance, kRestTolerance) << cases[i].what;
    }
}

// Box2D's own routines on the capsule's fixture, against circles and capsules, at known distances
// from its round end (the static capsule stands upright at the origin: its top end centre at (0, 0.6)).
TEST_F(Physics2DCapsule, TouchesCirclesAndCapsulesOnItsRoundedOutline) {
    load(capsule("C", {0, 0}, 0, ""));
    load(capsule("Other", {20, 0}, 0, ""));
    const b2Fixture& self = fixtureOf("C");
    const auto& poly = static_cast<const b2PolygonShape&>(*self.GetShape());
    const b2PolygonShape& otherPoly = static_cast<const b2PolygonShape&>(*fixtureOf("Other").GetShape());
    const b2Transform at(b2Vec2(0, 0), b2Rot(0));
    const b2Vec2 diagonal(std::sqrt(0.5f), std::sqrt(0.5f));
    const b2Vec2 top(0, kHalf);
    struct Case {
        const char* what;
        bool circle;
        b2Vec2 centre; // the other shape's middle
        float rotation;
        bool touching;
    } cases[] = {
        {"circle 0.1 off the tip, straight up, just touching", true, top + b2Vec2(0, 0.29f), 0, true},
        {"the same just apart", true, top + b2Vec2(0, 0.31f), 0, false},
        {"circle off the rounded corner at 45 degrees, touching", true, top + 0.29f * diagonal, 0, true},
        {"the same apart (a square end would still touch)", true, top + 0.31f * diagonal, 0, false},
        {"capsule end on end, touching", false, top + b2Vec2(0, kHalf + 0.39f), 0, true},
        {"capsule end on end, apart", false, top + b2Vec2(0, kHalf + 0.41f), 0, false},
        {"lying capsule on the tip, touching", false, top + b2Vec2(0, 0.39f), kPi / 2, true},
        {"lying capsule above the tip, apart", false, top + b2Vec2(0, 0.41f), kPi / 2, false},
    };
    for (const Case& c : cases) {
        b2Transform other(c.centre, b2Rot(c.rotation));
        b2Manifold m;
        if (c.circle) {
            b2CircleShape circle;
            circle.m_radius = 0.1f;
            b2CollidePolygonAndCircle(&m, &poly, at, &circle, other);
            EXPECT_EQ(b2TestOverlap(&poly, 0, &circle, 0, at, other), c.touching) << c.what;
        } else {
            b2CollidePolygons(&m, &poly, at, &otherPoly, other);
            EXPECT_EQ(b2TestOverlap(&poly, 0, &otherPoly, 0, at, other), c.touching) << c.what;
        }
        EXPECT_EQ(m.pointCount > 0, c.touching) << c.what;
    }
}

// Box2D's polygon routine collides rounded corners as if square (it separates along face normals),
// so tip against tip at a slant touches a little early: by at most (sqrt 2 - 1) times both radii.
TEST_F(Physics2DCapsule, TipAgainstTipAtASlantTouchesEarlyByABoundedGap) {
    load(capsule("C", {0, 0}, 0, ""));
    load(capsule("Other", {20, 0}, 0, ""));
    const auto& poly = static_cast<const b2PolygonShape&>(*fixtureOf("C").GetShape());
    const auto& other = static_cast<const b2PolygonShape&>(*fixtureOf("Other").GetShape());
    const float worst = (std::sqrt(2.0f) - 1) * 2 * kRadius;
    const b2Vec2 diagonal(std::sqrt(0.5f), std::sqrt(0.5f));
    for (float gap : {0.5f * worst, 1.2f * worst}) {
        // The other stands upright with its lower end centre off this one's top on the diagonal.
        b2Vec2 lowerEnd = b2Vec2(0, kHalf) + (2 * kRadius + gap) * diagonal;
        b2Transform at(b2Vec2(0, 0), b2Rot(0)), there(lowerEnd + b2Vec2(0, kHalf), b2Rot(0));
        b2Manifold m;
        b2CollidePolygons(&m, &poly, at, &other, there);
        EXPECT_EQ(m.pointCount > 0, gap < worst) << "gap " << gap;
        if (m.pointCount > 0) {
            b2WorldManifold wm;
            wm.Initialize(&m, at, poly.m_radius, there, other.m_radius);
            EXPECT_GT(wm.separations[0], -worst) << "what the solver pushes apart stays within the bound";
        }
        EXPECT_FALSE(b2TestOverlap(&poly, 0, &other, 0, at, there)) << "the exact distance test knows better";
    }
}

TEST_F(Physics2DCapsule, RaysHitTheRoundedOutline) {
    load(capsule("C", {0, 0}, 0, ""));
    load(R"({"name": "Zone", "position": [0, 3], "components": [
        {"type": "BoxCollider2D", "size": [4, 0.5], "isTrigger": true}]})");
    struct Case {
        const char* what;
        Vec2 from, direction;
        float distance; // < 0: a miss
        Vec2 normal;
    } cases[] = {
        {"down onto the tip", {0, 5}, {0, -1}, 5 - kHalf - kRadius, {0, 1}},
        {"down onto the rounded shoulder", {0.12f, 5}, {0, -1}, 5 - kHalf - 0.16f, {0.6f, 0.8f}},
        {"down past the rim", {0.21f, 5}, {0, -1}, -1, {}},
        {"sideways onto the straight side", {-5, 0.3f}, {1, 0}, 5 - kRadius, {-1, 0}},
        {"diagonally at the end", {3, 0.6f + 3}, {-1, -1}, std::sqrt(18.0f) - kRadius, {std::sqrt(0.5f), std::sqrt(0.5f)}},
        {"from inside", {0, 0}, {1, 0}, -1, {}},
        {"stopping short", {0, 5}, {0, -1}, -2, {}},
    };
    for (const Case& c : cases) {
        const float reach = c.distance == -2 ? 4.1f : 10;
        auto hit = physics().raycast(c.from, c.direction, reach);
        if (c.distance < 0) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->collider.get(), &get<CapsuleCollider2D>("C")) << c.what << ": triggers are passed";
        // The shoulders are true to a thousandth or so (see capsuleShape).
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f) << c.what;
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-2f) << c.what;
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-2f) << c.what;
        EXPECT_NEAR(glm::length(hit->point - c.from), hit->distance, 1e-4f) << c.what;
    }
}

TEST_F(Physics2DCapsule, WeighsAsACapsule) {
    // Density 1: a box 1.2 x 0.4 and a disc of radius 0.2, here 0.8 off the body's origin.
    load(R"({"name": "C", "components": [{"type": "RigidBody2D", "mass": 0},
        {"type": "CapsuleCollider2D", "size": [0.4, 1.6], "offset": [0.8, 0]}]})");
    load(R"({"name": "Heavy", "position": [5, 0], "components": [{"type": "RigidBody2D", "mass": 3},
        {"type": "CapsuleCollider2D", "size": [1.6, 0.4], "horizontal": true}]})");
    steps(1);
    const float r = kRadius, h = kHalf, box = 4 * h * r, disc = kPi * r * r;
    const float mass = box + disc;
    // Two half discs: each centred 4r/(3 pi) beyond its end.
    const float reach = 4 * r / (3 * kPi);
    const float halfDisc = 0.5f * disc;
    const float aboutCentre = box * (4 * h * h + 4 * r * r) / 12 +
                              2 * (halfDisc * r * r / 2 - halfDisc * reach * reach + halfDisc * (h + reach) * (h + reach));
    b2Body& light = *get<RigidBody2D>("C").box2dBody();
    EXPECT_NEAR(light.GetMass(), mass, 0.01f * mass);
    EXPECT_NEAR(light.GetLocalCenter().x, 0.8f, 1e-4f);
    EXPECT_NEAR(light.GetLocalCenter().y, 0, 1e-4f);
    EXPECT_NEAR(light.GetInertia(), aboutCentre + mass * 0.64f, 0.01f * (aboutCentre + mass * 0.64f));
    b2Body& heavy = *get<RigidBody2D>("Heavy").box2dBody();
    EXPECT_FLOAT_EQ(heavy.GetMass(), 3);
    EXPECT_NEAR(heavy.GetInertia(), aboutCentre * 3 / mass, 0.01f * aboutCentre * 3 / mass);
}

TEST_F(Physics2DCapsule, TriggersAndQueriesFindItByItsRoundedOutline) {
    load(capsule("C", {0, 0}, 0, ""));
    get<CapsuleCollider2D>("C").setTrigger(true);
    const Vec2 diagonal(std::sqrt(0.5f), std::sqrt(0.5f));
    EXPECT_EQ(physics().overlapCircle(Vec2(0, kHalf) + 0.29f * diagonal, 0.1f).size(), 1u);
    EXPECT_TRUE(physics().overlapCircle(Vec2(0, kHalf) + 0.31f * diagonal, 0.1f).empty())
        << "off the rounded corner, inside a square one";
    // A slow ball past the side: a square end would catch it at y 0.89, the round one at 0.77.
    load(R"({"name": "Ball", "position": [0.25, 1.2], "components": [
        {"type": "RigidBody2D", "gravityScale": 0, "velocity": [0, -1]},
        {"type": "CircleCollider2D", "radius": 0.1}, {"type": "ContactProbe"}]})");
    auto& ball = get<phystest::ContactProbe>("Ball");
    stepUntil([&] { return ball.count("triggerBegin") > 0; }, 100);
    ASSERT_EQ(ball.count("triggerBegin"), 1);
    EXPECT_NEAR(obj("Ball").transform().position2().y, kHalf + std::sqrt(0.09f - 0.0625f), 0.03f);
}

} // namespace
