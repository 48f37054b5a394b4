// Ropes built from a segment template and drawn by their line; movers sliding at speed times a curve.
#include <cmath>

#include "GameTestSupport.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "game/hazards/Mover.h"
#include "game/hazards/Rope.h"

using namespace engine;
using game::Rope;

namespace {

// Weightless segments hold their laid-out poses, so layout and links can be read after a frame.
const char* kSegment = R"({"name": "seg", "components": [
    {"type": "RigidBody2D", "mass": 1, "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.4, 0.4]},
    {"type": "HingeJoint2D", "anchor": [0, 0.5]}]})";
// Unlike the segment above, this one feels gravity. Its hinge is at the right end, half a unit
// from the centre, so with a step of 1 along x it sits midway to the segment before, which is laid
// out on the right.
const char* kHangingSegment = R"({"name": "link", "components": [
    {"type": "RigidBody2D", "mass": 0.5}, {"type": "BoxCollider2D", "size": [0.9, 0.2]},
    {"type": "HingeJoint2D", "anchor": [0.5, 0]}]})";

// Only the number of points matters to the rope, which builds one segment for each, so they can
// all lie at the origin: points(2) gives "[[0, 0, 0], [0, 0, 0]]".
std::string points(int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + "[0, 0, 0]";
    return s + "]";
}

// Both segment templates are registered before a test loads its scene, because the rope's JSON
// refers to them by name.
class RopeTest : public gametest::GameTest {
  protected:
    RopeTest() {
        rt.templates().add("test/seg", kSegment);
        rt.templates().add("test/link", kHangingSegment);
    }
    // A rope named Rope under a root at `parentAt`, and a weight whose distance joint may be its target.
    Rope& rope(int count, float stepX, float stepY, Vec2 at, bool target, const std::string& segment = "test/seg",
               Vec2 parentAt = {0, 0}) {
        // The rope's line is in local space, and the optional target names a sibling that comes
        // later in the same JSON. The weight starts at x = -20 so that it stays clear of the
        // chains laid out here.
        std::string json = R"({"name": "World", "position": [)" + std::to_string(parentAt.x) + ", " +
                           std::to_string(parentAt.y) + R"(], "children": [
            {"name": "Rope", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) + R"(], "components": [
              {"type": "Rope", "_empty": {"template": ")" + segment + R"("}, "stepX": )" + std::to_string(stepX) +
                           ", \"stepY\": " + std::to_string(stepY) +
                           (target ? R"(, "_target": {"ref": "Weight", "component": "DistanceJoint2D"})" : "") + R"(},
              {"type": "LineRenderer", "useWorldSpace": false, "points": )" + points(count) + R"(}]},
            {"name": "Weight", "position": [-20, 0], "components": [
              {"type": "RigidBody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.5, 0.5]},
              {"type": "DistanceJoint2D"}]}]})";
        load(json);
        return component<Rope>("Rope");
    }
};

TEST_F(RopeTest, BuildsOneSegmentPerPointLaidOutByTheStepsEachHingedToTheOneBefore) {
    struct Case {
        int count;
        float stepX, stepY;
        Vec2 at, parentAt;
        bool target;
    } cases[] = {
        {4, 1, 1, {2, 3}, {0, 0}, true},    // diagonal, segment 0 farthest up and right
        {3, 0, 2, {0, 0}, {0, 0}, false},   // vertical; the last segment hangs free
        {5, 1.5f, 0, {-4, 1}, {0, 0}, true}, // horizontal
        {1, 1, 1, {0, 0}, {0, 0}, true},    // one segment: linked to nothing, the target still hooked
        // Placed from the rope's local position: a moved parent does not move the chain.
        {2, 1, 1, {1, 1}, {30, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + " steps " + std::to_string(c.stepX) + ", " +
                     std::to_string(c.stepY));
        Rope& r = rope(c.count, c.stepX, c.stepY, c.at, c.target, "test/seg", c.parentAt);
        // The chain is read only after one frame has run, and weightless segments have not moved
        // by then.
        frames(1);
        ASSERT_EQ(r._count, c.count);
        ASSERT_EQ(r.units.size(), size_t(c.count));
        for (int i = 0; i < c.count; ++i) {
            SCOPED_TRACE("segment " + std::to_string(i));
            ASSERT_TRUE(r.units[i]);
            Object& seg = *r.units[i];
            EXPECT_EQ(seg.parent(), &r.object());
            // The count itself is the offset of segment 0, and each later segment steps back from
            // it. With 4 points, steps of 1 and the rope at (2, 3), segment 0 is at (6, 7) and
            // segment 3 at (3, 4). With 3 points and steps 0 and 2, x stays at +3 while y goes +3,
            // +1, -1.
            const Vec2 want = c.at + Vec2(c.count - i * c.stepX, c.count - i * c.stepY);
            EXPECT_NEAR(seg.transform().position().x, want.x, 1e-3f);
            EXPECT_NEAR(seg.transform().position().y, want.y, 1e-3f);
            auto* hinge = seg.get<HingeJoint2D>();
            ASSERT_NE(hinge, nullptr);
            // Being joined is checked apart from the connected body, because segment 0 is joined
            // to the world and has no body to show for it.
            EXPECT_TRUE(hinge->isJoined());
            RigidBody2D* before = i == 0 ? nullptr : r.units[i - 1]->get<RigidBody2D>();
            EXPECT_EQ(hinge->connectedBody(), before) << "segment 0 keeps the template's (none: the world)";
        }
        auto& weight = *find("Weight").get<DistanceJoint2D>();
        // The target joint is hooked to the last segment; without a target the weight's joint must
        // be left unconnected. With a single segment, first and last are the same object.
        EXPECT_EQ(weight.connectedBody(), c.target ? r.units.back()->get<RigidBody2D>() : nullptr);
        // The next case loads objects with the same names, so the whole tree is removed from its
        // root and a frame is run before that; otherwise a lookup by name could meet the old ones.
        rt.scene().remove(r.object().root());
        frames(1);
    }
}

TEST_F(RopeTest, DrawnPointsFollowTheSegmentsAsTheChainSwings) {
    // Laid out sideways, the chain swings down from its pinned first segment.
    Rope& r = rope(6, 1, 0, {0, 10}, true, "test/link");
    frames(1);
    // The laid-out positions are kept because the drawn line could match the segments trivially if
    // the chain never moved.
    std::vector<Vec3> laid;
    for (auto& u : r.units) laid.push_back(u->transform().position());
    frames(45);
    auto& line = *r.object().get<LineRenderer>();
    ASSERT_EQ(line.positionCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        const Vec3 now = r.units[i]->transform().position();
        // Segment 0 is left out: its own hinge is pinned half a unit from its centre, so it only
        // turns about that point, while the later segments travel further.
        if (i > 0) {
            EXPECT_GT(glm::length(now - laid[i]), 0.5f) << "the segment should have swung";
        }
        // The line stores points in the rope's local space. With the rope at (0, 10), a segment at
        // world (6, 16) is drawn from the local point (6, 6), so the point is taken to world space
        // before comparing.
        const Vec3 drawn = r.transform().transformPoint(line.position(i));
        EXPECT_NEAR(drawn.x, now.x, 1e-3f);
        EXPECT_NEAR(drawn.y, now.y, 1e-3f);
    }
    // Neighbours stay a step apart: the hinges hold (the weight is hooked on the end).
    for (int i = 1; i < 6; ++i)
        EXPECT_LT(glm::length(r.units[i]->transform().position() - r.units[i - 1]->transform().position()), 1.2f);
}

// Loads one object with a Mover; direction and curve are passed as raw JSON, so that each case can
// give them in the form a scene file would.
class MoverTest : public gametest::GameTest {
  protected:
    game::Mover& mover(const std::string& direction, float speed, const std::string& curve) {
        load(R"({"name": "Thing", "position": [1, 2], "components": [{"type": "Mover", "speed": )" +
             std::to_string(speed) + R"(, "direction": )" + direction + R"(, "_curve": )" + curve + "}]}");
        return component<game::Mover>("Thing");
    }
};

TEST_F(MoverTest, DisplacementIsSpeedTimesTheCurveAtTheFrameDurationOverGameTime) {
    // A single key makes the curve 1 at every time, which leaves speed times elapsed game time as
    // the expected distance.
    const std::string flat = R"({"keys": [[0, 1]]})";
    // -1 for frames under 0.02 s, +1 from 0.04 s: the curve is read at the frame's duration.
    const std::string reversing = R"({"keys": [[0.02, -1], [0.04, 1]]})";
    struct Case {
        const char* what;
        std::string direction, curve;
        float speed, dt, timeScale, seconds;
        Vec2 moved; // in one second of real time
    } cases[] = {
        {"length normalized away", "[3, 0, 0]", flat, 2, 1.0f / 60, 1, 1, {2, 0}},
        {"independent of the frame rate", "[3, 0, 0]", flat, 2, 1.0f / 20, 1, 1, {2, 0}},
        {"slowed by the time scale", "[3, 0, 0]", flat, 2, 1.0f / 60, 0.5f, 1, {1, 0}},
        {"diagonal", "[0, -1, 0]", flat, 3, 1.0f / 60, 1, 1, {0, -3}},
        {"zero direction stands still", "[0, 0, 0]", flat, 5, 1.0f / 60, 1, 1, {0, 0}},
        {"curve negative at short frames", "[1, 0, 0]", reversing, 2, 1.0f / 60, 1, 1, {-2, 0}},
        {"same curve positive at long frames", "[1, 0, 0]", reversing, 2, 1.0f / 20, 1, 1, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::Mover& m = mover(c.direction, c.speed, c.curve);
        // This frame is kept out of the measurement: the start position is read after it, and the
        // time scale is changed only then.
        frames(1, c.dt); // starts; the first frame moves it too
        const Vec3 from = m.transform().position();
        rt.time().timeScale = c.timeScale;
        // Rounding matters because the quotient of floats may land just under the whole number,
        // and truncation would then lose a frame. One second gives 60 frames at 1/60 s and 20 at
        // 1/20 s. At half time scale, 60 frames are half a second of game time, so speed 2 moves
        // the object by 1.
        const int n = int(std::lround(c.seconds / c.dt));
        frames(n, c.dt);
        const Vec3 moved = m.transform().position() - from;
        EXPECT_NEAR(moved.x, c.moved.x, 1e-3f);
        EXPECT_NEAR(moved.y, c.moved.y, 1e-3f);
        EXPECT_EQ(moved.z, 0);
        // The runtime is shared by all cases, so the scale must be restored before the next one
        // takes its first frame.
        rt.time().timeScale = 1;
        rt.scene().remove(m.object());
        frames(1);
    }
}

// Content that cannot work: one error naming the object and the field, no crash, the rest goes on.
TEST_F(RopeTest, BadContentLogsOneErrorNamingTheObjectAndFieldAndTheSceneGoesOn) {
    // Each template lacks one of the two components a segment needs, so the two checks can be told
    // apart by the component named in the message.
    rt.templates().add("test/noBody", R"({"name": "nb", "components": [{"type": "HingeJoint2D"}]})");
    rt.templates().add("test/noHinge", R"({"name": "nh", "components": [{"type": "RigidBody2D"}]})");
    // A valid line with three points, so that the cases using it fail over the segment template
    // and not over the line.
    const std::string line3 = R"({"type": "LineRenderer", "points": [[0,0,0],[0,0,0],[0,0,0]]})";
    struct Case {
        const char* what;
        std::string components;
        std::string field;
        std::string names;
    } cases[] = {
        {"no line renderer", R"({"type": "Rope", "_empty": {"template": "test/seg"}})", "Rope._line", "LineRenderer"},
        {"zero points", R"({"type": "Rope", "_empty": {"template": "test/seg"}}, {"type": "LineRenderer"})",
         "Rope._count", "no points"},
        {"segment without a body", R"({"type": "Rope", "_empty": {"template": "test/noBody"}}, )" + line3, "Rope._empty",
         "RigidBody2D"},
        {"segment without a hinge", R"({"type": "Rope", "_empty": {"template": "test/noHinge"}}, )" + line3,
         "Rope._empty", "HingeJoint2D"},
        {"no segment template", R"({"type": "Rope"}, )" + line3, "Rope._empty", "template"},
        {"mover with an empty curve", R"({"type": "Mover", "speed": 3, "direction": [1, 0, 0]})", "Mover._curve",
         "no keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the count of errors from including those of earlier
        // cases.
        LogCapture log;
        load(R"({"name": "World", "children": [
            {"name": "Broken", "components": [)" + c.components + R"(]},
            {"name": "Fine", "components": [{"type": "Mover", "speed": 1, "direction": [1, 0, 0],
                                              "_curve": {"keys": [[0, 1]]}}]}]})");
        frames(30);
        // Exactly one after 30 frames: the error must not come back on every update.
        EXPECT_EQ(log.count(c.field), 1) << log.text();
        EXPECT_TRUE(log.contains("World/Broken")) << log.text();
        EXPECT_TRUE(log.contains(c.names)) << log.text();
        EXPECT_GT(find("Fine").transform().position().x, 0.4f) << "the rest of the scene runs";
        // The mover case has no Rope on the broken object, so this block is skipped for it. The
        // list of units may be empty or hold null entries, but no segment may be left in it or
        // among the children.
        if (auto* r = find("Broken").get<Rope>()) {
            for (auto& u : r->units) EXPECT_FALSE(u) << "no half-built chain";
            EXPECT_TRUE(find("Broken").children().empty());
        }
        rt.scene().remove(find("World"));
        frames(1);
    }
}

// The shipped templates, in a match-like world with a ground and the managers the figures need.
class RopeTemplatesTest : public gametest::GameTest {
  protected:
    // The ground box is 1 high and centred at y = -0.5, which puts its top surface at y = 0. The
    // managers are loaded here, before a test places a template.
    RopeTemplatesTest() {
        load(R"({"name": "World", "children": [
          {"name": "Managers", "components": [
            {"type": "GameController"}, {"type": "IGameManager"},
            {"type": "EffectManager", "_blood": {"template": "effects/blood"}, "_dust": {"template": "effects/dust"},
             "_stickFire": {"template": "effects/stickFire"}},
            {"type": "SoundManager", "_audioCry": [{"clip": "cry1"}]}]},
          {"name": "ground", "tag": "Concrete", "layer": 11, "position": [0, -0.5],
           "components": [{"type": "BoxCollider2D", "size": [400, 1]}]}]})",
             "ropes-test.json");
    }
    // Copies a template from the hazards folder into the running scene, with z set to 0 and no
    // rotation.
    Object& place(const std::string& name, Vec2 at = {0, 0}) {
        return rt.scene().copy(rt.templates().get("hazards/" + name), Vec3(at, 0), 0);
    }
    // NaN or infinity is how a simulation that has blown up shows itself, so positions are tested
    // for it before distances are taken from them.
    static bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
    // Every segment finite, a neighbour within `slack` steps, none far from where it was laid.
    void expectChainHolds(const Rope& r, const std::vector<Vec3>& laid, float step, float farthest) {
        // The ASSERT checks in this loop leave only this helper when they fail; the calling test
        // carries on with its next statement. The laid positions must come from the same rope, one
        // for each segment in the same order.
        for (size_t i = 0; i < r.units.size(); ++i) {
            SCOPED_TRACE("segment " + std::to_string(i));
            ASSERT_TRUE(r.units[i]);
            const Vec3 p = r.units[i]->transform().position();
            ASSERT_TRUE(finite(p));
            EXPECT_LT(glm::length(p - laid[i]), farthest) << "flew off";
            if (i > 0) {
                // The 30 percent of slack allows for joints that give a little under load. A hinge
                // that has let go soon shows as a larger gap.
                EXPECT_LT(glm::length(p - r.units[i - 1]->transform().position()), step * 1.3f);
            }
        }
    }
};

// The bridge is tested in two stages: first under the figure alone, then under a moving load. The
// laid-out positions taken after the first frame are the reference for both.
TEST_F(RopeTemplatesTest, BridgeHoldsAFigureAndAHeavyLoadDroppedOnIt) {
    LogCapture log;
    Object& bridge = place("ropeBridge");
    frames(1);
    Rope& r = *bridge.get<Rope>();
    ASSERT_EQ(r.units.size(), 14u);
    std::vector<Vec3> laid;
    for (auto& u : r.units) laid.push_back(u->transform().position());
    const float step = r.stepX;
    frames(300);
    expectChainHolds(r, laid, step, 3);
    Object& figure = *bridge.findChild("figure");
    const Vec3 hip = figure.findChild("spine1")->transform().position();
    ASSERT_TRUE(finite(hip));
    EXPECT_GT(hip.y, laid[0].y - 3) << "the figure is still on the bridge";

    // About a vehicle's weight, landing mid-span: the deck sags and sways, and holds.
    const Vec3 mid = laid[7];
    // The load starts 3 above the middle segment, already moving sideways and down, so it strikes
    // the deck instead of being set on it.
    load(R"({"name": "Load", "position": [)" + std::to_string(mid.x) + ", " + std::to_string(mid.y + 3) +
         R"(], "components": [{"type": "RigidBody2D", "mass": 22, "velocity": [12, -4]},
             {"type": "BoxCollider2D", "size": [6, 1.5]}]})");
    // The lowest height is tracked frame by frame, since the deck may have swung back up when the
    // loop ends.
    float lowest = mid.y;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        lowest = std::min(lowest, r.units[7]->transform().position().y);
    }
    EXPECT_LT(lowest, mid.y - 0.3f) << "the load sags the deck";
    frames(180);
    // The allowed distance from the laid position is doubled from 3 to 6 here, as the deck may
    // still sway, but neighbours must be as close as before.
    expectChainHolds(r, laid, step, 6);
    // The missing first letter lets the search match both "Error" and "error".
    EXPECT_EQ(log.count("rror"), 0) << log.text();
}

// The three templates share one scene and one run of frames; they are placed far apart so that the
// swinging weight does not meet the movers.
TEST_F(RopeTemplatesTest, HangingRopeHoldsItsWeightAndTheMoversRun) {
    LogCapture log;
    Object& hanging = place("hangingRope", {0, 0});
    Object& platform = place("moverPlatform", {30, 2});
    Object& obstacle = place("moverObstacle", {50, 4});
    frames(1);
    Rope& r = *hanging.get<Rope>();
    ASSERT_EQ(r.units.size(), 10u);
    std::vector<Vec3> laid;
    for (auto& u : r.units) laid.push_back(u->transform().position());
    Object& weight = *hanging.findChild("weight");
    // The template's target reference must still work in a copy placed at run time: the weight's
    // joint holds the last segment of this very rope.
    EXPECT_EQ(weight.get<DistanceJoint2D>()->connectedBody(), r.units.back()->get<RigidBody2D>());
    // A push to swing it.
    weight.get<RigidBody2D>()->addForce({40, 0}, ForceMode::Impulse);
    frames(300);
    // The distance check needs a positive length, and stepY may be negative, hence the absolute
    // value.
    expectChainHolds(r, laid, std::fabs(r.stepY), 6);
    const Vec3 w = weight.transform().position();
    ASSERT_TRUE(finite(w));
    EXPECT_LT(glm::length(w - r.units.back()->transform().position()), 2.0f) << "the weight stays on the end";
    // The platform was placed at y = 2 and the obstacle at x = 50, so these limits ask for at
    // least half a unit and one unit of travel.
    EXPECT_GT(platform.transform().position().y, 2.5f) << "the platform rises";
    EXPECT_LT(obstacle.transform().position().x, 49.0f) << "the obstacle slides toward -x";
    EXPECT_EQ(log.count("rror"), 0) << log.text();
}

} // namespace
