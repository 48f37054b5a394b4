// Body: what one contact does to a segment, judged by its impact force, and the flash that follows.
#include "RagdollTestSupport.h"

#include "engine/render/SpriteRenderer.h"
#include "game/core/IGameManager.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/Enemy.h"

using namespace engine;
using namespace ragdolltest;

namespace {

// Builds one figure whose arm hangs on the torso by a hinge. The helpers look the parts up at each
// call, so a test that removes a segment needs its own reference to it.
class BodyContact : public RagdollScene {
  protected:
    // Reads setup only now, after construction, so derived fixtures can change it in their
    // constructors.
    void SetUp() override { build(setup, figureJson("figure")); }
    game::Body& arm() { return part("figure", "spine1/arm"); }
    game::Body& torso() { return part("figure", "spine1"); }
    bool hinged() { return arm().object().get<HingeJoint2D>() != nullptr; }
    MatchSetup setup;
};

// What a single contact of the given force must leave behind: whether there is dust, how many
// blood copies, and whether the segment flashes and is cut off.
struct ForceCase {
    float force;
    bool dust;
    int blood;
    bool flash;
    bool severed;
};

class BodyForce : public BodyContact, public ::testing::WithParamInterface<ForceCase> {};

// Thresholds are strict: a force exactly at one does not pass it.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, BodyForce,
    ::testing::Values(ForceCase{0.5f, false, 0, false, false}, ForceCase{0.75f, false, 0, false, false},
                      ForceCase{0.8f, false, 0, true, false}, ForceCase{2.5f, false, 0, true, false},
                      ForceCase{3, true, 0, true, false}, ForceCase{5, true, 0, true, false},
                      ForceCase{5.5f, true, 1, true, false}, ForceCase{15, true, 1, true, false},
                      // the sever's own blood at the segment, then the impact's
                      ForceCase{20, true, 2, true, true}));

// Going by the cases, the flash needs more than 0.75, dust more than 2.5, blood more than 5 and a
// sever more than 15. A stronger hit keeps the weaker effects, so 20 causes all four.
TEST_P(BodyForce, DecidesDustBloodFlashAndSever) {
    const ForceCase c = GetParam();
    hit(arm(), "Crate", c.force);
    EXPECT_EQ(copies("dust"), c.dust ? 1 : 0);
    EXPECT_EQ(copies("blood"), c.blood);
    EXPECT_EQ(arm().attack, c.flash);
    EXPECT_FLOAT_EQ(arm().silaUdara, c.force);
    EXPECT_EQ(manager().scoreBodyParts, c.severed ? 1 : 0);
    // The sever is scored during the contact, but the joint is looked at only after a frame, when
    // its removal has taken effect.
    frames(1);
    EXPECT_EQ(hinged(), !c.severed);
}

TEST_F(BodyContact, SeveredSegmentFliesFreeFiveSecondsThenGoes) {
    hit(arm(), "Crate", 20);
    // The Ref turns false once the object is destroyed, so it can still be asked after the segment
    // is gone.
    Ref<Object> severed = &arm().object();
    frames(1);
    HingeJoint2D* removed = severed->get<HingeJoint2D>();
    EXPECT_EQ(removed, nullptr);
    // A later hard hit cannot sever it again.
    seconds(2);
    hit(*severed->get<game::Body>(), "Crate", 30);
    EXPECT_EQ(manager().scoreBodyParts, 1);
    // 2 + 2.9 = 4.9 s after the first hit the segment still exists, and at 5.1 s it is gone. The
    // second hit must not restart that time.
    seconds(2.9f);
    EXPECT_TRUE(severed);
    seconds(0.2f);
    EXPECT_FALSE(severed);
}

TEST_F(BodyContact, SecondContactDuringAFlashOnlySevers) {
    manager().curTransport = 2; // re-read at every contact: multiplier 1 + 4 * 0.25 = 2
    hit(arm(), "Crate", 3, 5000);
    // One point per 5000 of squared speed times the multiplier: 5000 / 5000 * 2 = 2.
    EXPECT_EQ(manager().scoreUdary, 2);
    seconds(0.5f);
    ASSERT_TRUE(arm().attack);
    // The first hit, with force 3, has already left dust, so the second is judged by the change in
    // these counts.
    const int dust = copies("dust"), blood = copies("blood");
    hit(arm(), "Crate", 20, 5000);
    EXPECT_EQ(manager().scoreUdary, 2) << "no points while the flash runs";
    EXPECT_EQ(copies("dust"), dust);
    EXPECT_EQ(copies("blood"), blood + 1) << "only the sever's blood";
    EXPECT_EQ(manager().scoreBodyParts, 1);
}

TEST_F(BodyContact, SawBleedsWithoutAnyForce) {
    // 0.1 is below every force threshold, so the blood can only come from touching the saw.
    hit(arm(), "Saw", 0.1f);
    EXPECT_EQ(copies("blood"), 1);
    EXPECT_FALSE(arm().attack);
    seconds(1.6f);
    EXPECT_EQ(copies("blood"), 0) << "effect copies go after 1.5 s";
}

// The same force of 0.5 is used twice, so what was touched decides and not how hard. sleep is
// false while the figure holds its pose and true once physics has taken over.
TEST_F(BodyContact, AnythingButConcreteWakesThePosedFigure) {
    hit(arm(), "Ground", 0.5f);
    EXPECT_FALSE(figure("figure").sleep);
    EXPECT_TRUE(torso().object().get<RigidBody2D>()->isKinematic());
    hit(arm(), "Crate", 0.5f);
    EXPECT_TRUE(figure("figure").sleep);
    EXPECT_TRUE(figure("figure").offRun);
    for (auto* body : object("figure").getAllInChildren<RigidBody2D>()) {
        EXPECT_FALSE(body->isKinematic());
        EXPECT_EQ(body->gravityScale(), 1);
    }
}

class BodyBloodOff : public BodyContact {
  protected:
    BodyBloodOff() { setup.blood = false; }
};

TEST_F(BodyBloodOff, NoBloodAnywhereEverythingElseAsUsual) {
    hit(arm(), "Saw", 0.1f);
    hit(torso(), "Crate", 8);
    hit(arm(), "Crate", 20);
    EXPECT_EQ(copies("blood"), 0);
    // One each from the hits of 8 and 20; the saw's 0.1 is too weak for dust.
    EXPECT_EQ(copies("dust"), 2);
    EXPECT_EQ(manager().scoreBodyParts, 1);
    EXPECT_TRUE(arm().attack);
}

class BodyNoBloodTemplate : public BodyContact {
  protected:
    BodyNoBloodTemplate() { setup.bloodTemplate = false; }
};

TEST_F(BodyNoBloodTemplate, BloodDueEndsTheContactAndSaysWhatIsMissing) {
    // Force 8 is enough for blood, dust and flash. Blood comes first, so the missing template
    // stops the contact before the other two.
    hit(torso(), "Crate", 8, 5000);
    EXPECT_FALSE(torso().attack) << "the flash comes after the missing blood";
    EXPECT_EQ(copies("dust"), 0);
    EXPECT_TRUE(log.contains("World/figure/spine1")) << log.text();
    EXPECT_TRUE(log.contains("EffectManager._blood")) << log.text();
    hit(torso(), "Crate", 9);
    EXPECT_EQ(log.count("EffectManager._blood"), 1) << "said once per segment, not at every contact";

    hit(arm(), "Crate", 20);
    frames(1);
    // The sever switches the joint off and then needs blood. It stops there, so neither the point
    // nor the removal of the joint follows.
    EXPECT_EQ(manager().scoreBodyParts, 0);
    HingeJoint2D* joint = arm().object().get<HingeJoint2D>();
    ASSERT_NE(joint, nullptr) << "kept, switched off";
    EXPECT_FALSE(joint->enabled());

    hit(torso(), "Crate", 4); // below blood: handled in full
    EXPECT_EQ(copies("dust"), 1);
}

// --- flash ---

struct ScoreCase {
    int level, vehicle;
    float speedSquared;
    int impact, fracture;
};

// Builds its own scene in the test body, because level and vehicle differ from case to case and
// must be set before the figure exists.
class BodyScore : public RagdollScene, public ::testing::WithParamInterface<ScoreCase> {};

// Worked for {7, 2, 400}: the speed factor is 400 / 5000 = 0.08. Impact is (1 + (49 + 4) / 4) *
// 0.08 = 1.14 and fracture is (1 + 202) * 0.08 = 16.24; both are cut to whole points, giving 1 and
// 16.
INSTANTIATE_TEST_SUITE_P(Formula, BodyScore,
                         ::testing::Values(ScoreCase{7, 2, 400, 1, 16},   // level 7: b = vehicle + 200
                                           ScoreCase{0, 0, 400, 0, 0},    // both below one point
                                           ScoreCase{0, 0, 5000, 1, 1},   // one point each at 5000
                                           ScoreCase{3, 1, 100, 0, 0},    // 100 is no fracture yet
                                           ScoreCase{3, 1, 5000, 3, 11},  // 1 + 10 / 4 = 3.5; b = 9 + 1
                                           ScoreCase{1, 1, 2500, 0, 1},   // 1.5 * 0.5; (1 + 1 + 1) * 0.5
                                           ScoreCase{7, 0, 5000, 13, 201} // 1 + 49 / 4; b = 200
                                           ));

TEST_P(BodyScore, ImpactAndFracturePoints) {
    const ScoreCase c = GetParam();
    build({c.level, c.vehicle}, figureJson("figure"));
    game::Body& arm = part("figure", "spine1/arm");
    EXPECT_EQ(arm.curLevel, c.level);
    // Force 1 is enough to start a flash, and with it the scoring, but too weak for dust, blood or
    // a sever.
    hit(arm, "Crate", 1, c.speedSquared);
    EXPECT_EQ(manager().scoreUdary, c.impact);
    EXPECT_EQ(manager().scorePerelomy, c.fracture);
}

TEST_F(BodyContact, FlashTintsRedShowsTheBoneAndRestores) {
    game::Body& segment = arm();
    auto& sprite = *segment.object().get<SpriteRenderer>();
    // Kept from before the hit, since the flash changes the sprite and must give back exactly this
    // colour.
    const Color base = sprite.color;
    Object& bone = *segment._bone;
    EXPECT_FALSE(bone.activeSelf()) << "hidden at start-up";

    hit(segment, "Crate", 1, 150); // a fracture: the overlay shows and fades in
    EXPECT_TRUE(bone.activeSelf());
    // Red drops to 0.3 at once and climbs back during the flash, which is why it is above 0.45
    // half a second later. Green and blue stay as they were.
    EXPECT_FLOAT_EQ(sprite.color.r, 0.3f);
    EXPECT_FLOAT_EQ(sprite.color.g, base.g);
    EXPECT_FLOAT_EQ(sprite.color.b, base.b);
    seconds(0.5f);
    EXPECT_GT(sprite.color.r, 0.45f);
    EXPECT_GT(bone.get<SpriteRenderer>()->color.a, 0.5f);
    EXPECT_EQ(bone.get<SpriteRenderer>()->color.r, 1);

    seconds(0.85f); // 1.35 s: still flashing
    EXPECT_TRUE(segment.attack);
    seconds(0.1f); // 1.45 s: 28 waits of 0.05 s are over
    EXPECT_FALSE(segment.attack);
    EXPECT_EQ(sprite.color, base);
    EXPECT_FALSE(bone.activeSelf());
    EXPECT_EQ(bone.get<SpriteRenderer>()->color, (Color{0, 0, 0, 0}));
}

TEST_F(BodyContact, OverlayStaysHiddenWithoutAFracture) {
    // A squared speed of 50 still starts the flash but is below the fracture limit, which lies
    // above 100.
    hit(arm(), "Crate", 1, 50);
    seconds(0.5f);
    EXPECT_FALSE(arm()._bone->activeSelf());
}

TEST_F(BodyContact, FirstFractureOfALivingFigureSlowsTimeOnce) {
    ASSERT_TRUE(figure("figure").live);
    hit(arm(), "Crate", 1, 50);
    EXPECT_FALSE(manager().slowMo) << "no fracture";
    EXPECT_TRUE(figure("figure").live);

    // Hits the torso because the arm is still flashing from the first contact, and a flashing
    // segment counts no further fracture.
    hit(torso(), "Crate", 1, 150);
    EXPECT_TRUE(manager().slowMo);
    EXPECT_FALSE(figure("figure").live);
    // Long enough for both the slow motion and the flash of 1.4 s to end, so the next hit is again
    // handled in full.
    seconds(1.5f);
    ASSERT_FALSE(manager().slowMo);
    ASSERT_FALSE(torso().attack);

    hit(torso(), "Crate", 1, 150);
    EXPECT_FALSE(manager().slowMo) << "later fractures of the figure do not";
    EXPECT_EQ(manager().scorePerelomy, 0) << "level 0: below one point";
}

// Starts with no figure, so each test can build its own with the joints and flags it needs.
class BodyHeld : public RagdollScene {};

TEST_F(BodyHeld, FlashEndReleasesAFixedJointWhenTheLatestContactWasHard) {
    const std::string weld = R"(, {"type": "FixedJoint2D"})";
    build({}, figureJson("soft", "\"noStatic\": true", weld) + ", " +
                  figureJson("hard", "\"noStatic\": true", weld, "[3, 0]"));
    game::Body& soft = part("soft", "spine1/arm");
    game::Body& hard = part("hard", "spine1/arm");
    hit(soft, "Crate", 3);
    hit(hard, "Crate", 3);
    seconds(0.5f);
    // Arrives during the flash, so all it does is replace the stored force. When the flash ends,
    // soft holds 0.9 and keeps its joint, while hard still holds 3 and loses it.
    hit(soft, "Crate", 0.9f); // the latest force decides, not the one that started the flash
    seconds(1.0f);
    ASSERT_FALSE(soft.attack);
    EXPECT_NE(soft.object().get<FixedJoint2D>(), nullptr);
    EXPECT_EQ(hard.object().get<FixedJoint2D>(), nullptr);
}

TEST_F(BodyHeld, HardHitDropsAHangingFigure) {
    const std::string rope = R"(, {"type": "DistanceJoint2D", "distance": 0.5})";
    build({}, figureJson("figure", "\"hang\": true", rope));
    game::Body& arm = part("figure", "spine1/arm");
    hit(arm, "Crate", 2);
    EXPECT_TRUE(figure("figure").hang);
    // 2 leaves the figure hanging and 2.2 drops it, so the limit lies between them. The rope joint
    // is checked a frame later, once its removal has taken effect.
    hit(arm, "Crate", 2.2f);
    EXPECT_FALSE(figure("figure").hang);
    frames(1);
    EXPECT_EQ(arm.object().get<DistanceJoint2D>(), nullptr);
}

TEST_F(BodyContact, OilSetsASegmentOnFireForFiveSeconds) {
    game::Body& segment = arm();
    Contact2D oil;
    oil.otherObject = &object("Oil");
    Contact2D crate;
    crate.otherObject = &object("Crate");

    // Only the oil may light the segment; another object in the same trigger does nothing.
    segment.onTriggerBegin(crate);
    EXPECT_FALSE(segment._fire);
    segment.onTriggerBegin(oil);
    ASSERT_TRUE(segment._fire);
    // The fire is a child of the segment at its local origin, so it moves along with it.
    EXPECT_EQ(segment._fire->parent(), &segment.object());
    EXPECT_EQ(segment._fire->transform().localPosition(), Vec3(0, 0, 0));
    segment.onTriggerBegin(oil);
    EXPECT_EQ(copies("fire"), 1) << "one fire at a time";

    seconds(5.1f);
    EXPECT_FALSE(segment._fire);
    segment.onTriggerBegin(oil);
    // The first copy is gone by now and a new one burns, so a segment can catch fire again after
    // the five seconds.
    EXPECT_EQ(copies("fire"), 1);
}

TEST_F(BodyHeld, FallenFigurePushesItsTorsoUpOnce) {
    build({}, figureJson("figure", "\"_fallen\": true, \"noStatic\": true"));
    frames(1); // the first physics step
    // The push of 500 acts during the first step, against gravity: m = 1, dt = 0.02 s.
    const Vec2 v = part("figure", "spine1").object().get<RigidBody2D>()->velocity();
    // For the torso alone the push gives 500 * 0.02 / 1 = 10 upwards, less about 0.2 for gravity.
    // The bound of 3 leaves room for the segments that hang on it and slow it down.
    EXPECT_GT(v.y, 3.0f);
    EXPECT_FALSE(figure("figure").live);
}

} // namespace
