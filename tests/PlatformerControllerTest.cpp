// The jump-and-run character on small courses: take-off, held jumps, the press buffer, landing,
// falls, moving platforms, pushing bodies, its clips, and what missing parts do.
#include <cmath>

#include "GameTestSupport.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/physics3d/Physics3D.h"
#include "game/samples/PlatformerController.h"

using namespace engine;
using game::PlatformerController;

namespace {

// Counts the controller's messages as the other components of its object receive them.
class JumpMessages : public Component {
  public:
    int jumps = 0, apexes = 0, landings = 0;
    // Binds each handler to the name of its message; the counters move only through these
    // bindings.
    static void fields(FieldList<JumpMessages>& f) {
        f.method("DidJump", &JumpMessages::DidJump)
            .method("DidJumpReachApex", &JumpMessages::DidJumpReachApex)
            .method("DidLand", &JumpMessages::DidLand);
    }
    void DidJump() { ++jumps; }
    void DidJumpReachApex() { ++apexes; }
    void DidLand() { ++landings; }
};

// The box is one unit high and centred at -0.5, so its top is at y = 0. It reaches from x = -100
// to 100, enough for the long runs below.
const char* kFloor = R"({"name": "Floor", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider3D", "size": [200, 1, 20]}]})";

// `extra` is pasted after the last component inside the array, so when it is not empty it must
// begin with a comma.
std::string hero(Vec3 at, const std::string& extra = "") {
    char pos[80];
    std::snprintf(pos, sizeof pos, "[%g, %g, %g]", at.x, at.y, at.z);
    return std::string(R"({"name": "Hero", "position": )") + pos + R"(, "components": [
        {"type": "CapsuleCollider3D", "radius": 0.4, "height": 2},
        {"type": "CharacterMover", "stepOffset": 0.3},
        {"type": "PlatformerController"}, {"type": "JumpMessages"})" +
           extra + "]}";
}

constexpr float kDt = 1.0f / 60;

// The arrows move without jumping, as in the sample scene.
const char* kKeys =
    R"(, {"name": "Keys", "components": [{"type": "KeyBindings", "keys": [["Space", "Jump"]]}]})";

class PlatformerControllerTest : public gametest::GameTest {
  protected:
    // The type has to be registered before a course is loaded, because the hero's JSON names it.
    PlatformerControllerTest() { Registry::global().add<JumpMessages>("JumpMessages"); }
    // A course: the floor, the hero standing on it (or at `at`) and `more` objects.
    PlatformerController& course(Vec3 at = {0, 1.02f, 0}, const std::string& more = "",
                                 const std::string& heroExtra = "") {
        // Clears the objects and held buttons of an earlier course, so a test can call this
        // several times. References into the former course must not be used afterwards. `more`
        // follows the Keys object in the children list and so has to bring its own leading comma.
        for (Object* r : rt.scene().roots()) rt.scene().remove(*r);
        rt.input().clear();
        frames(1);
        load(std::string(R"({"name": "Course", "children": [)") + kFloor + kKeys + more + ", " +
             hero(at, heroExtra) + "]}");
        return component<PlatformerController>("Hero");
    }
    JumpMessages& messages() { return component<JumpMessages>("Hero"); }
    Vec3 at() { return find("Hero").transform().position(); }
    void hold(const char* button, bool on) { rt.input().setHeld(InputSource::Script, button, on); }
};

TEST_F(PlatformerControllerTest, AJumpTakesOffRisesToItsHeightAndLands) {
    PlatformerController& c = course();
    frames(30);
    ASSERT_TRUE(c.controller->isGrounded());
    // The speed that just reaches a height is sqrt(2 * height * gravity). With a height of 1 and a
    // gravity of 60 that is sqrt(120), about 10.95 units per second.
    EXPECT_NEAR(c.CalculateJumpVerticalSpeed(c.jump.height), std::sqrt(120.0f), 1e-4f);
    const float ground = at().y;

    hold("Jump", true);
    // Holding the button for a single frame is enough for the take-off, and letting go at once
    // keeps the extra height of a held jump out of the measurement.
    frames(1);
    hold("Jump", false);
    EXPECT_EQ(messages().jumps, 1);
    EXPECT_TRUE(c.IsJumping());
    EXPECT_NEAR(c.jump.lastStartHeight, ground, 0.02f);
    float top = ground;
    int apexFrame = -1;
    // Starts after the take-off frame and stops at the landing. apexFrame keeps the first index at
    // which the apex message has been counted: 10.95 / 60 is 0.18 s, about 11 frames, so index 10.
    for (int i = 0; i < 90 && c.IsJumping(); ++i) {
        frames(1);
        top = std::max(top, at().y);
        if (apexFrame < 0 && messages().apexes) apexFrame = i;
    }
    EXPECT_EQ(messages().apexes, 1);
    EXPECT_EQ(messages().landings, 1);
    EXPECT_FALSE(c.IsJumping());
    EXPECT_NEAR(top - ground, 1.0f, 0.1f) << "released at once: the take-off speed alone";
    EXPECT_NEAR(apexFrame, 10, 2) << "10.95 / 60 s to stop rising";
    frames(1); // the landing frame began in the air; the next one begins on the ground
    EXPECT_EQ(c.GetHangTime(), 0);
    EXPECT_TRUE(c.movement.collisionFlags.has(CollisionBelow));
}

TEST_F(PlatformerControllerTest, HoldingJumpRisesAtTakeOffSpeedUpToTheExtraHeight) {
    PlatformerController& c = course();
    frames(30);
    const float ground = at().y;
    hold("Jump", true);
    frames(1);
    // Measured after the take-off frame, so the next 12 frames are all part of the rise: 0.2 s at
    // 10.95 units per second is about 2.19 units, well below the extra height of 4.1.
    const float start = at().y;
    frames(12);
    EXPECT_NEAR((at().y - start) / (12 * kDt), std::sqrt(120.0f), 0.05f) << "no gravity while held";
    float top = 0;
    // The button stays down for all 120 frames, which is longer than the flight. A single landing
    // afterwards therefore also shows that a button merely kept down does not start another jump.
    for (int i = 0; i < 120; ++i) {
        frames(1);
        top = std::max(top, at().y - ground);
    }
    // Held until the extra height, then the take-off speed's own height on top.
    EXPECT_NEAR(top, 4.1f + 1.0f, 0.3f);
    EXPECT_EQ(messages().landings, 1);

    // Released half-way up, gravity returns in that frame.
    hold("Jump", false);
    // The button has to be up for a while so that holding it again counts as a new press.
    frames(5);
    hold("Jump", true);
    // Ten frames rise about 1.8 units, so the hero is still within the extra height and only the
    // release can bring gravity back. One frame then takes 60 / 60 = 1 unit per second off the
    // speed.
    frames(10);
    hold("Jump", false);
    const float speedBefore = c.movement.verticalSpeed;
    frames(1);
    EXPECT_NEAR(c.movement.verticalSpeed, speedBefore - 60 * kDt, 1e-3f);
}

TEST_F(PlatformerControllerTest, APressJustBeforeLandingJumpsOnLandingAndAnOlderOneIsDropped) {
    // Dropped from 3 units up, the hero lands in frame `land`; a press `early` frames before.
    int land = 0;
    {
        // A trial fall without input measures the landing frame, so the cases below depend on
        // neither the gravity nor the frame's order of work. The limit of 200 ends the loop if the
        // hero does not land.
        PlatformerController& c = course({0, 4, 0});
        while (!c.controller->isGrounded() && land < 200) {
            frames(1);
            ++land;
        }
    }
    struct Case {
        int early;
        bool jumps;
    } cases[] = {{6, true}, {12, false}}; // 0.1 s and 0.2 s against the 0.15 s timeout
    for (const Case& c : cases) {
        SCOPED_TRACE(c.early);
        // The same start gives the same fall, so `land` holds here too and the press comes `early`
        // frames before the ground.
        PlatformerController& ctl = course({0, 4, 0});
        frames(land - c.early);
        hold("Jump", true);
        frames(1);
        hold("Jump", false);
        EXPECT_EQ(messages().jumps, 0) << "no jump in the air";
        EXPECT_FALSE(ctl.jump.jumping) << "a fall is no jump";
        // With the frame of the press this runs to land + 4, a few frames past the touchdown. A
        // buffered press has then become a jump, and a stale one has had its chance to do so
        // wrongly.
        frames(c.early + 3);
        EXPECT_EQ(messages().jumps, c.jumps ? 1 : 0);
    }
}

TEST_F(PlatformerControllerTest, FallsNoFasterThanMaxFallSpeedAndRunsAtRunSpeed) {
    // High enough to stay in the air for the whole loop: two seconds at no more than 20 units per
    // second cover less than 40 of the 60 units.
    PlatformerController& c = course({0, 60, 0});
    float fastest = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        // Falling speeds are negative, so the fastest fall is the minimum. The two checks put it
        // between -20 and -19.5: the limit is reached but not passed.
        fastest = std::min(fastest, c.GetVelocity().y);
    }
    EXPECT_GE(fastest, -20.0f - 1e-3f);
    EXPECT_LE(fastest, -19.5f);
    EXPECT_GT(c.GetHangTime(), 0) << "walking off nothing is no jump: only hang time";

    // This replaces the scene, so `c` belongs to a hero that has been removed, and the new
    // controller gets a reference of its own.
    course();
    PlatformerController& r = component<PlatformerController>("Hero");
    rt.input().setKey("Right", true);
    frames(120);
    EXPECT_TRUE(r.IsMoving());
    EXPECT_NEAR(r.GetSpeed(), 10, 0.05f);
    EXPECT_NEAR(r.GetVelocity().x, 10, 0.3f);
    EXPECT_NEAR(r.GetDirection().x, 1, 1e-6f);
    // The right key must move the hero along x alone; a z other than 0 would mean that the input
    // direction is skewed.
    EXPECT_NEAR(at().z, 0, 1e-4f);
    hold("Fire1", true);
    frames(120);
    EXPECT_NEAR(r.GetSpeed(), 3, 0.05f) << "Fire1 walks";
    rt.input().setKey("Right", false);
    frames(2);
    EXPECT_FALSE(r.IsMoving());
    EXPECT_NEAR(r.GetDirection().x, 1, 1e-6f) << "the last direction stays";
}

// A platform sliding right at 2 units per second under the hero.
const char* kPlatform = R"(, {"name": "Lift", "position": [0, 2, 0], "components": [
    {"type": "RigidBody3D", "isKinematic": true}, {"type": "BoxCollider3D", "size": [6, 0.5, 4]},
    {"type": "Mover", "speed": 2, "direction": [1, 0, 0], "_curve": {"keys": [[0, 1], [1, 1]]}}]})";

// Both cases ride the same platform. Its curve stays at 1, so its speed is a constant 2. The first
// case jumps off and must keep that speed in the air; the second shows that a character without
// control is still carried while its input is ignored.
TEST_F(PlatformerControllerTest, APlatformCarriesTheCharacterAndAJumpKeepsItsVelocity) {
    for (bool control : {true, false}) {
        SCOPED_TRACE(control ? "controllable" : "canControl false");
        // The lift is centred at y = 2 and 0.5 high, so its top is at 2.25. The hero's centre
        // rests one unit above that at 3.25, and 3.3 lets it drop the last 0.05 onto the platform.
        PlatformerController& c = course({0, 3.3f, 0}, kPlatform);
        c.SetControllable(control);
        frames(30);
        // The carry moves the character before its own move, which is all its velocity measures.
        const float x0 = at().x;
        // 30 frames are half a second, so at 2 units per second the ride covers 1 unit.
        frames(30);
        EXPECT_EQ(c.activePlatform.get(), &find("Lift").transform());
        EXPECT_NEAR(c.lastPlatformVelocity.x, 2, 0.05f);
        EXPECT_NEAR(at().x - x0, 1, 0.05f) << "half a second on the platform";
        EXPECT_NEAR(at().x - find("Lift").transform().position().x, 0, 0.1f) << "rides along";
        if (!control) {
            // Left pulls against the ride, so if the input counted, the distance would fall short
            // of 1 unit. The keys may stay down here, because the next course clears them.
            rt.input().setKey("Left", true);
            hold("Jump", true);
            const float x1 = at().x;
            frames(30);
            EXPECT_EQ(messages().jumps, 0) << "input is ignored";
            EXPECT_NEAR(at().x - x1, 1, 0.05f);
            continue;
        }
        hold("Jump", true);
        frames(1);
        hold("Jump", false);
        // Eleven frames after take-off the hero is about at the top of its jump, away from the
        // platform, so the 2 units per second come from the velocity it took along and not from
        // being carried.
        frames(10);
        EXPECT_TRUE(c.IsJumping());
        EXPECT_NEAR(c.movement.inAirVelocity.x, 2, 0.1f);
        EXPECT_NEAR(c.GetVelocity().x, 2, 0.1f) << "the platform's speed, carried into the air";
    }
}

TEST_F(PlatformerControllerTest, RunningIntoLooseBoxesPushesThemAtMostAtWalkingSpeed) {
    // `speed` is the fastest the box may be seen to go: 1.5 for a loose body, 0 for one that must
    // not be pushed.
    struct Case {
        const char* name;
        const char* box;
        float speed;
    } cases[] = {
        {"loose",
         R"("layer": 0, "components": [{"type": "RigidBody3D", "mass": 1}, {"type": "BoxCollider3D", "size": [1, 1, 1]}])",
         1.5f},
        {"kinematic",
         R"("layer": 0, "components": [{"type": "RigidBody3D", "isKinematic": true}, {"type": "BoxCollider3D", "size": [1, 1, 1]}])",
         0},
        {"other layer",
         R"("layer": 5, "components": [{"type": "RigidBody3D", "mass": 1}, {"type": "BoxCollider3D", "size": [1, 1, 1]}])",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // pushLayers is a bit mask: 1 selects layer 0 only, so the box on layer 5 stays put. The
        // box is one unit high, above the step offset of 0.3, so the hero runs into it instead of
        // stepping up.
        course({0, 1.02f, 0}, std::string(R"(, {"name": "Box", "position": [4, 0.5, 0], )") + c.box + "}",
               R"(, {"type": "PlatformerPushBodies", "pushLayers": 1})");
        rt.input().setKey("Right", true);
        float fastest = 0;
        // Its near face is at x = 3.5 and the capsule's radius is 0.4, so contact comes after
        // about 3.1 units, well within the second. Only the peak is kept, since the box stands
        // still before the contact.
        for (int i = 0; i < 60; ++i) {
            frames(1);
            fastest = std::max(fastest, find("Box").get<RigidBody3D>()->velocity().x);
        }
        EXPECT_GT(component<PlatformerController>("Hero").GetSpeed(), 3) << "running, faster than walking";
        EXPECT_NEAR(fastest, c.speed, 0.05f);
    }
}

TEST_F(PlatformerControllerTest, MissingMoverOrCapsuleIsOneLineAndTheSceneRunsOn) {
    struct Case {
        const char* components;
        const char* line;
    } cases[] = {
        {R"([{"type": "PlatformerController"}])",
         "Course/Hero: PlatformerController.controller: no CharacterMover"},
        {R"([{"type": "CharacterMover"}, {"type": "PlatformerController"}])",
         "Course/Hero: CharacterMover: needs an upright CapsuleCollider3D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The scene is cleared by hand, because course() would build a complete hero, and this
        // test needs one with parts left out.
        for (Object* r : rt.scene().roots()) rt.scene().remove(*r);
        frames(1);
        // Begins after the clearing, so the count covers this case's load and run alone.
        LogCapture log;
        load(std::string(R"({"name": "Course", "children": [)") + kFloor +
             R"(, {"name": "Hero", "position": [0, 3, 0], "components": )" + c.components + R"(},
             {"name": "Crate", "position": [2, 3, 0], "components": [{"type": "RigidBody3D"},
               {"type": "BoxCollider3D"}]}]})");
        hold("Jump", true);
        rt.input().setKey("Right", true);
        // The part is missing in all 60 frames, so a message repeated per frame would show up as
        // about 60 lines instead of one.
        frames(60);
        EXPECT_EQ(log.count(c.line), 1) << log.text();
        EXPECT_EQ(log.count("\n"), 1) << log.text();
        EXPECT_LT(find("Crate").transform().position().y, 1) << "the rest of the scene runs";
        // The hero hangs where it was placed: with no working mover neither gravity nor the held
        // keys may shift it.
        EXPECT_NEAR(find("Hero").transform().position().y, 3, 1e-4f);
        // Released here because the next case does not go through course(), which would clear the
        // input.
        hold("Jump", false);
        rt.input().setKey("Right", false);
    }
}

} // namespace
