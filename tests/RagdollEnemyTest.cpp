// Enemy: a figure's pose, waking, hanging, the first-hit bonus and its cry.
#include "RagdollTestSupport.h"

#include <box2d/box2d.h>

#include "engine/audio/SoundSource.h"
#include "engine/ui/Animator.h"
#include "game/core/IGameManager.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/Enemy.h"

using namespace engine;
using namespace ragdolltest;

namespace {

struct PoseCase {
    const char* name;
    const char* fields;
    bool kinematic; // the segments
    bool sleep;
    bool live;
};

class EnemyPose : public RagdollScene, public ::testing::WithParamInterface<PoseCase> {};

INSTANTIATE_TEST_SUITE_P(Flags, EnemyPose,
                         ::testing::Values(PoseCase{"posed", "", true, false, true},
                                           PoseCase{"noStatic", "\"noStatic\": true", false, false, true},
                                           PoseCase{"sedan", "\"sedan\": true", false, true, true},
                                           PoseCase{"hang", "\"hang\": true", false, false, true},
                                           PoseCase{"fallen", "\"_fallen\": true", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(EnemyPose, CreationFreezesOrReleasesTheSegments) {
    const PoseCase c = GetParam();
    build({}, figureJson("figure", c.fields));
    game::Enemy& enemy = figure("figure");
    EXPECT_EQ(enemy.sleep, c.sleep);
    EXPECT_EQ(enemy.live, c.live);
    for (const char* path : {"spine1", "spine1/arm"}) {
        auto* body = object("figure").findChild(path)->get<RigidBody2D>();
        EXPECT_EQ(body->isKinematic(), c.kinematic) << path;
        EXPECT_EQ(body->gravityScale(), c.kinematic ? 0 : 1) << path;
        EXPECT_EQ(part("figure", path)._enemy.get(), &enemy) << "every segment knows its figure";
    }
}

TEST_F(RagdollScene, FreezingLeavesLayer12AndTheRootBodyAlone) {
    build({}, R"({"name": "figure", "components": [{"type": "Enemy"}, {"type": "RigidBody2D"}],
      "children": [{"name": "spine1", "tag": "Enemy", "components": [{"type": "Body"}, {"type": "RigidBody2D"}]},
                   {"name": "prop", "layer": 12, "components": [{"type": "RigidBody2D", "gravityScale": 0.5}]}]})");
    auto* root = object("figure").get<RigidBody2D>();
    auto* prop = object("figure").findChild("prop")->get<RigidBody2D>();
    EXPECT_FALSE(root->isKinematic()) << "the root stays dynamic";
    EXPECT_EQ(root->gravityScale(), 0);
    EXPECT_FALSE(prop->isKinematic());
    EXPECT_EQ(prop->gravityScale(), 0.5f);
    EXPECT_TRUE(object("figure").findChild("spine1")->get<RigidBody2D>()->isKinematic());
}

TEST_F(RagdollScene, SegmentsOfOneFigureNeverCollide) {
    build({}, figureJson("a") + ", " + figureJson("b", "", "", "[0.1, 0]"));
    auto& physics = scene().system<Physics2D>();
    auto colliders = object("a").getAllInChildren<Collider2D>();
    ASSERT_EQ(colliders.size(), 3u) << "root capsule and two segments";
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = i + 1; j < colliders.size(); ++j)
            EXPECT_TRUE(physics.isIgnoringCollision(*colliders[i], *colliders[j]));
    auto* other = object("b").findChild("spine1")->get<Collider2D>();
    EXPECT_FALSE(physics.isIgnoringCollision(*colliders[1], *other)) << "figures still hit each other";
}

// Box2D's own view after a step: the filter decides whether a contact exists at all.
bool touching(const RigidBody2D& a, const RigidBody2D& b) {
    for (b2ContactEdge* e = a.box2dBody()->GetContactList(); e; e = e->next)
        if (e->other == b.box2dBody() && e->contact->IsTouching()) return true;
    return false;
}

TEST_F(RagdollScene, OverlappingSegmentsTouchOnlyThoseOfAnotherFigure) {
    // Two dynamic segments with no joint between them (a joint alone would keep them apart), all four
    // overlapping.
    auto looseFigure = [](const std::string& name, const std::string& position) {
        const std::string segment =
            R"(, "components": [{"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [0.2, 0.5]}]})";
        return R"({"name": ")" + name + R"(", "position": )" + position +
               R"(, "components": [{"type": "Enemy", "noStatic": true}],
          "children": [{"name": "torso")" +
               segment + R"(, {"name": "leg")" + segment + "]}";
    };
    build({}, looseFigure("a", "[0, 0]") + ", " + looseFigure("b", "[0.1, 0]"));
    frames(2);
    auto segment = [&](const char* figure, const char* name) -> RigidBody2D& {
        return *object(figure).findChild(name)->get<RigidBody2D>();
    };
    EXPECT_FALSE(touching(segment("a", "torso"), segment("a", "leg")));
    EXPECT_FALSE(touching(segment("b", "torso"), segment("b", "leg")));
    EXPECT_TRUE(touching(segment("a", "torso"), segment("b", "torso")));
    EXPECT_TRUE(touching(segment("a", "torso"), segment("b", "leg")));
    EXPECT_TRUE(touching(segment("a", "leg"), segment("b", "leg")));
}

// A pose shown later creates its figure inside a vehicle that has already stopped colliding with
// itself: the figure must not take its colliders out of the vehicle's group.
TEST_F(RagdollScene, FigureShownInsideAGroupStaysInIt) {
    build({}, R"({"active": false, )" + figureJson("rider", "\"noStatic\": true").substr(1));
    Object& vehicle = scene().createObject("vehicle");
    vehicle.add<RigidBody2D>();
    auto& chassis = vehicle.add<BoxCollider2D>();
    object("rider").setParent(&vehicle);
    auto& physics = scene().system<Physics2D>();
    physics.ignoreCollisionsWithin(vehicle);
    object("rider").setActive(true);
    auto colliders = object("rider").getAllInChildren<Collider2D>();
    ASSERT_EQ(colliders.size(), 3u);
    for (size_t i = 0; i < colliders.size(); ++i) {
        EXPECT_TRUE(physics.isIgnoringCollision(chassis, *colliders[i])) << i;
        for (size_t j = i + 1; j < colliders.size(); ++j)
            EXPECT_TRUE(physics.isIgnoringCollision(*colliders[i], *colliders[j])) << i << ", " << j;
    }
}

TEST_F(RagdollScene, CryPitchFollowsTheTimeScaleWithinBounds) {
    // No match manager here: it would impose its own time scale every frame.
    SceneFile::loadText(rt.scene(), R"({"name": "World", "children": [)" + figureJson("figure") + "]}",
                        "figure.json");
    game::Enemy& enemy = figure("figure");
    ASSERT_TRUE(enemy._audio);
    EXPECT_FALSE(enemy._audio->playOnStart);
    EXPECT_EQ(enemy._audio->priority, 200);
    for (auto [scale, pitch] :
         {std::pair{0.1f, 0.4f}, {0.3f, 0.4f}, {0.7f, 0.7f}, {1.0f, 1.0f}, {2.0f, 1.0f}}) {
        rt.time().timeScale = scale;
        frames(1);
        EXPECT_FLOAT_EQ(enemy._audio->pitch, pitch) << scale;
        EXPECT_FLOAT_EQ(enemy._pitch, pitch);
    }
}

TEST_F(RagdollScene, KeepsTheRootsOwnSoundSource) {
    build({},
          R"({"name": "figure", "components": [{"type": "Enemy"}, {"type": "SoundSource", "priority": 7}]})");
    EXPECT_EQ(figure("figure")._audio->priority, 7);
    EXPECT_EQ(object("figure").getAll<SoundSource>().size(), 1u);
}

TEST_F(RagdollScene, MenuSceneMutesEveryCry) {
    MatchSetup menu;
    menu.mainMenu = true;
    build(menu, figureJson("figure"));
    EXPECT_TRUE(figure("figure")._audio->mute);
}

// --- trigger hits on the root ---

struct TriggerCase {
    const char* other;
    const char* tag;
    int layer;
    bool counts;
};

class EnemyTrigger : public RagdollScene, public ::testing::WithParamInterface<TriggerCase> {};

INSTANTIATE_TEST_SUITE_P(Others, EnemyTrigger,
                         ::testing::Values(TriggerCase{"vehicle", "Vechicle", 9, true},
                                           TriggerCase{"untagged", "Untagged", 0, true},
                                           TriggerCase{"harmless", "Untagged", 14, false},
                                           TriggerCase{"ground", "Concrete", 11, false},
                                           TriggerCase{"segment", "Enemy", 0, false}),
                         [](const auto& info) { return std::string(info.param.other); });

TEST_P(EnemyTrigger, FirstHitOfALivingFigureGivesOnePointOnce) {
    const TriggerCase c = GetParam();
    build({}, figureJson("figure"));
    Object& other = scene().createObject("other");
    other.setTag(c.tag);
    other.setLayer(c.layer);
    Contact2D hit;
    hit.otherObject = &other;
    game::Enemy& enemy = figure("figure");
    enemy.onTriggerBegin(hit);
    enemy.onTriggerBegin(hit);
    EXPECT_EQ(manager().scoreUdary, c.counts ? 1 : 0);
    EXPECT_EQ(manager().slowMo, c.counts);
    EXPECT_EQ(enemy._audio->clip.name, c.counts ? "cry1" : "") << "the cry";
    EXPECT_EQ(enemy.live, !c.counts);
    EXPECT_EQ(enemy.sleep, c.counts) << "a counting hit knocks the figure";
    EXPECT_EQ(enemy.offRun, c.counts);
    EXPECT_EQ(object("figure").get<CapsuleCollider2D>()->enabled(), !c.counts);
}

TEST_F(RagdollScene, DeadOrKnockedFigures) {
    build({}, figureJson("fallen", "\"_fallen\": true") + ", " + figureJson("sedan", "\"sedan\": true"));
    Contact2D hit;
    hit.otherObject = &object("Vechicle");
    figure("fallen").onTriggerBegin(hit);
    EXPECT_EQ(manager().scoreUdary, 0) << "a dead figure gives no bonus";
    EXPECT_TRUE(figure("fallen").sleep) << "but is still knocked";
    figure("sedan").onTriggerBegin(hit);
    EXPECT_EQ(manager().scoreUdary, 1) << "a knocked figure still alive gives it";
    EXPECT_FALSE(figure("sedan").offRun) << "and is left as it is";
}

TEST_F(RagdollScene, OffRunRunsOncePerFigure) {
    build({}, R"({"name": "figure", "components": [{"type": "Enemy", "anim": true}, {"type": "Animator"},
      {"type": "RigidBody2D"}, {"type": "CapsuleCollider2D", "size": [0.5, 2]}],
      "children": [{"name": "spine1", "tag": "Enemy", "components": [{"type": "Body"}, {"type": "RigidBody2D"},
                                                                     {"type": "Animator"}]}]})");
    game::Enemy& enemy = figure("figure");
    enemy.OffRun();
    EXPECT_FALSE(enemy.anim);
    for (auto* animator : object("figure").getAllInChildren<Animator>())
        EXPECT_FALSE(animator->enabled()) << "every limb's animator stops";
    EXPECT_TRUE(enemy.sleep);
    EXPECT_FALSE(object("figure").get<CapsuleCollider2D>()->enabled());
    EXPECT_FALSE(object("figure").findChild("spine1")->get<RigidBody2D>()->isKinematic());
    frames(1);
    EXPECT_EQ(object("figure").get<RigidBody2D>(), nullptr) << "the root body is gone";

    enemy.anim = true;
    object("figure").get<CapsuleCollider2D>()->setEnabled(true);
    enemy.WakeUpEnemy(true);
    enemy.OffRun();
    EXPECT_TRUE(enemy.anim);
    EXPECT_TRUE(object("figure").get<CapsuleCollider2D>()->enabled());
    EXPECT_TRUE(object("figure").findChild("spine1")->get<RigidBody2D>()->isKinematic());
}

TEST_F(RagdollScene, OffHangDropsEveryHoldOfTheFigureOnly) {
    const std::string holds = R"(, {"type": "DistanceJoint2D"}, {"type": "FixedJoint2D"})";
    build({},
          figureJson("figure", "\"hang\": true", holds) + ", " + figureJson("other", "", holds, "[3, 0]"));
    figure("figure").OffHang();
    frames(1);
    EXPECT_FALSE(figure("figure").hang);
    EXPECT_EQ(object("figure").getInChildren<DistanceJoint2D>(), nullptr);
    EXPECT_EQ(object("figure").getInChildren<FixedJoint2D>(), nullptr);
    EXPECT_NE(object("figure").getInChildren<HingeJoint2D>(), nullptr) << "the rag doll stays whole";
    EXPECT_NE(object("other").getInChildren<FixedJoint2D>(), nullptr);
    figure("figure").OffHang(); // nothing left to drop: harmless
}

TEST_F(RagdollScene, StandUpAndAwakeOnlyWhilePosed) {
    build({}, figureJson("a") + ", " + figureJson("b", "", "", "[3, 0]"));
    figure("a").UpStandStick();
    EXPECT_TRUE(figure("a").sleep);
    EXPECT_TRUE(figure("a").offRun);
    figure("b").sleep = true; // knocked already: both leave it alone
    figure("b").UpStandStick();
    figure("b").OnAwake();
    EXPECT_FALSE(figure("b").offRun);
}

} // namespace
