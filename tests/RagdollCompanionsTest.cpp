// The figures' companions: running, pyramids and reveal triggers.
#include "RagdollTestSupport.h"

#include <cmath>

#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/Enemy_run.h"
#include "game/ragdoll/PyramideStick.h"
#include "game/ragdoll/TriggerAddEnemy.h"

using namespace engine;
using namespace ragdolltest;

namespace {

class Pyramid : public RagdollScene {
  protected:
    void SetUp() override {
        const std::string holds =
            R"(, {"type": "PyramideStick", "_pForse": [{"ref": "left", "component": "Enemy"},
                                       {"ref": "right", "component": "Enemy"}]})";
        build({}, figureJson("left") + ", " + figureJson("right", "", "", "[1, 0]") + ", " +
                      figureJson("top", "", "", "[0.5, 2]", holds));
    }
    game::PyramideStick& stick() { return *object("top").get<game::PyramideStick>(); }
};

TEST_F(Pyramid, DropsInTheFrameAnyFigureBelowIsKnocked) {
    frames(3);
    EXPECT_FALSE(figure("top").sleep);
    figure("right").sleep = true;
    frames(1);
    EXPECT_TRUE(figure("top").sleep);
    EXPECT_TRUE(stick().activate);
    EXPECT_FALSE(object("top").findChild("spine1")->get<RigidBody2D>()->isKinematic());
}

TEST_F(Pyramid, DropsOnlyOnce) {
    figure("left").sleep = true;
    frames(1);
    figure("top").sleep = false; // posed again by hand: the stick has done its part
    figure("top").WakeUpEnemy(true);
    frames(2);
    EXPECT_FALSE(figure("top").sleep);
}

TEST_F(Pyramid, FigureGoneFromTheListIsNoKnock) {
    scene().remove(object("left"));
    frames(2);
    EXPECT_FALSE(stick().activate);
}

class Reveal : public RagdollScene {
  protected:
    void make(const std::string& fields) {
        rt.templates().add("test/spawned",
                           R"({"name": "spawned", "rotation": 0, "components": [{"type": "Enemy"}]})");
        build({}, R"({"name": "reveal", "layer": 14, "components": [
            {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 6]},
            {"type": "TriggerAddEnemy", "_target": {"ref": "hidden"}, "_enemy": {"template": "test/spawned"})" +
                      fields + R"(}]}, )" + figureJson("hidden", "", "", "[5, 1]"));
    }
    game::TriggerAddEnemy* trigger() { return object("reveal").get<game::TriggerAddEnemy>(); }
    void enter(int layer) {
        Object& o = scene().createObject("visitor");
        o.setLayer(layer);
        Contact2D c;
        c.otherObject = &o;
        trigger()->onTriggerBegin(c);
    }
};

TEST_F(Reveal, ShowsItsTargetForLayer9OnlyAndOnce) {
    make("");
    Object& hidden = object("hidden");
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_FALSE(hidden.get<game::Enemy>()->live) << "hidden from its creation on";

    enter(0);
    enter(14);
    EXPECT_FALSE(hidden.activeSelf());

    enter(9);
    EXPECT_TRUE(hidden.activeSelf());
    EXPECT_TRUE(hidden.get<game::Enemy>()->live) << "created on showing";
    EXPECT_TRUE(trigger()->isActivateTrigger);
    hidden.setActive(false);
    enter(9);
    EXPECT_FALSE(hidden.activeSelf()) << "fired once";
    frames(1);
    EXPECT_EQ(object("reveal").get<game::TriggerAddEnemy>(), nullptr);
    EXPECT_EQ(object("reveal").get<BoxCollider2D>(), nullptr);
}

TEST_F(Reveal, ReplacesItsTargetWithATurnedCopy) {
    make(R"(, "_is_instantiate": true)");
    enter(9);
    Object* spawned = scene().findObject("spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->transform().position(), Vec3(5, 1, 0));
    const float turn = spawned->transform().rotationZ();
    EXPECT_FLOAT_EQ(turn, std::round(turn)) << "whole degrees";
    frames(1);
    EXPECT_THROW(object("hidden"), std::runtime_error) << "the copy replaces it";
}

TEST_F(Reveal, SpawnWithoutATemplateKeepsTheTargetShown) {
    make(R"(, "_is_instantiate": true, "_enemy": null)");
    enter(9);
    frames(1);
    EXPECT_TRUE(object("hidden").activeSelf());
    EXPECT_TRUE(log.contains("TriggerAddEnemy._is_instantiate")) << log.text();
}

TEST_F(Reveal, HidesAtStartUpAfterTheTargetWasCreated) {
    make(R"(, "_on_start_trigger": true)");
    EXPECT_FALSE(object("hidden").activeSelf());
    EXPECT_TRUE(object("hidden").get<game::Enemy>()->live);
}

TEST_F(Reveal, OnChildrenSwitchesTheListedBodiesButTheTarget) {
    make(R"(, "t": [{"ref": "hidden"}])");
    Object& box = scene().createObject("box");
    box.add<RigidBody2D>();
    trigger()->t.push_back(&box);
    trigger()->OnChildren(false);
    EXPECT_FALSE(box.get<RigidBody2D>()->simulated());
    trigger()->OnChildren(true);
    EXPECT_TRUE(box.get<RigidBody2D>()->simulated());
}

// A runner: solid root capsule on its own dynamic body, carried along the ground (layer 11).
const char* kRunner = R"({"name": "runner", "position": [0, 0.3], "components": [
    {"type": "Enemy", "anim": true}, {"type": "Enemy_run"},
    {"type": "RigidBody2D", "freezeRotation": true},
    {"type": "CapsuleCollider2D", "size": [0.5, 2], "offset": [0, 1], "friction": 0}],
  "children": [{"name": "spine1", "tag": "Enemy", "position": [0, 1], "components": [
    {"type": "Body"}, {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [0.2, 0.6]}]}]},
  {"name": "floor", "layer": 11, "tag": "Concrete", "position": [0, -0.5],
   "components": [{"type": "BoxCollider2D", "size": [60, 1]}]})";

TEST_F(RagdollScene, RunnerSettlesOnTheGroundThenRunsTowardMinusX) {
    build({}, kRunner);
    auto& run = *object("runner").get<game::Enemy_run>();
    seconds(0.5f);
    EXPECT_TRUE(run.onGround);
    const float x0 = object("runner").transform().position().x;
    EXPECT_NEAR(object("runner").transform().position().y, 0, 0.05f);
    seconds(2);
    const float ran = x0 - object("runner").transform().position().x;
    EXPECT_GT(ran, 0.6f * run.speed * 2) << "about speed per second";
    EXPECT_LT(ran, 1.1f * run.speed * 2);
    const Vec3 torso = object("runner").findChild("spine1")->transform().position();
    EXPECT_NEAR(torso.x, object("runner").transform().position().x, 0.01f) << "the posed segments come along";

    figure("runner").OffRun();
    seconds(0.1f);
    const float stopped = object("runner").transform().position().x;
    seconds(1);
    EXPECT_FLOAT_EQ(object("runner").transform().position().x, stopped);
}

} // namespace
