// The generated figure templates: well-formed rag dolls, and each variant behaves as its name says.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "game/GameTypes.h"
#include "game/core/IGameManager.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/PyramideStick.h"
#include "game/ragdoll/TriggerAddEnemy.h"

using namespace engine;

namespace {

class FigureTemplates : public ::testing::Test {
  protected:
    FigureTemplates() {
        game::registerGameTypes();
        SceneFile::loadText(rt.scene(), R"({"name": "World", "children": [
          {"name": "Managers", "components": [
            {"type": "GameController"}, {"type": "IGameManager"},
            {"type": "EffectManager", "_blood": {"template": "effects/blood"}, "_dust": {"template": "effects/dust"},
             "_stickFire": {"template": "effects/stickFire"}},
            {"type": "SoundManager", "_audioCry": [{"clip": "cry1"}]}]},
          {"name": "ground", "tag": "Concrete", "layer": 11, "position": [0, -0.5],
           "components": [{"type": "BoxCollider2D", "size": [400, 1]}]}]})",
                            "figures-test.json");
    }
    Object& place(const std::string& name, Vec2 at = {0, 0}) {
        Object& f = rt.scene().copy(rt.templates().get("figures/" + name), Vec3(at, 0), 0);
        frames(1);
        return f;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60);
    }
    Runtime rt;
};

// Every segment: Body, body, collider, tag, a hidden bone overlay, a limited hinge to its parent segment.
void expectRagDoll(Object& root) {
    SCOPED_TRACE(root.path());
    ASSERT_NE(root.get<game::Enemy>(), nullptr);
    auto parts = root.getAllInChildren<game::Body>(true);
    ASSERT_EQ(parts.size(), 10u);
    int heads = 0;
    for (game::Body* part : parts) {
        Object& o = part->object();
        SCOPED_TRACE(o.path());
        EXPECT_EQ(o.tag(), "Enemy");
        EXPECT_NE(o.get<RigidBody2D>(), nullptr);
        EXPECT_NE(o.get<Collider2D>(), nullptr);
        ASSERT_TRUE(part->_bone);
        EXPECT_EQ(part->_bone->parent(), &o);
        EXPECT_EQ(part->_bone->get<SpriteRenderer>()->shape, SpriteShape::Bone);
        EXPECT_FALSE(part->_bone->activeSelf());
        auto* sprite = o.get<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        heads += sprite->sprite == "Head";
        auto* hinge = o.get<HingeJoint2D>();
        if (o.name() == "spine1") {
            EXPECT_EQ(hinge, nullptr) << "the torso is the rag doll's base";
            continue;
        }
        ASSERT_NE(hinge, nullptr);
        EXPECT_TRUE(hinge->useLimits());
        EXPECT_LE(hinge->lowerAngle(), 0) << "the pose lies within the limits";
        EXPECT_GE(hinge->upperAngle(), 0);
        EXPECT_EQ(hinge->connectedBody(), o.parent()->get<RigidBody2D>());
    }
    EXPECT_EQ(heads, 1);
    EXPECT_NE(root.findChild("spine1"), nullptr);
}

TEST_F(FigureTemplates, EveryFigureIsAWellFormedRagDoll) {
    for (const char* name : {"stick1", "stick2", "stick3", "stick4", "stick5", "rider", "stick_noStatic",
                             "stick_sedan", "stick_hang", "stick_fallen", "stick_run"})
        expectRagDoll(place(name));
    for (Object* figure : place("pyramid").children()) expectRagDoll(*figure);
    Object& reveal = place("stick_reveal");
    ASSERT_NE(reveal.findChild("target"), nullptr);
    expectRagDoll(*reveal.findChild("target"));
}

TEST_F(FigureTemplates, PosedFiguresStandOnTheGroundUntilKnocked) {
    const char* names[] = {"stick1", "stick2", "stick3", "stick4", "stick5"};
    std::vector<Object*> figures;
    for (int i = 0; i < 5; ++i) figures.push_back(&place(names[i], {float(i) * 6, 0}));
    frames(120);
    for (Object* f : figures) {
        SCOPED_TRACE(f->name());
        EXPECT_FALSE(f->get<game::Enemy>()->sleep);
        EXPECT_TRUE(f->get<game::Enemy>()->live);
        ASSERT_NE(f->get<CapsuleCollider2D>(), nullptr);
        EXPECT_TRUE(f->get<CapsuleCollider2D>()->isTrigger()) << "hit by what drives into it";
        float lowest = 1e9f;
        for (auto* c : f->getAllInChildren<Collider2D>())
            if (!c->isTrigger()) lowest = std::min(lowest, c->object().transform().position().y);
        EXPECT_GT(lowest, -0.01f);
    }
    // Knocked, a figure collapses into a heap on the ground and stays in one piece.
    Object& f = *figures[0];
    f.get<game::Enemy>()->UpStandStick();
    frames(240);
    for (auto* part : f.getAllInChildren<game::Body>()) {
        const Vec2 p = part->transform().position2();
        EXPECT_GT(p.y, -0.1f) << part->object().name();
        EXPECT_LT(p.y, 3.0f) << part->object().name() << " lies on the ground";
        EXPECT_LT(glm::length(p - Vec2(0, 1.2f)), 6.0f) << part->object().name();
        EXPECT_LT(glm::length(part->object().get<RigidBody2D>()->velocity()), 0.5f) << "at rest";
    }
}

TEST_F(FigureTemplates, DrivingIntoAPosedFigureGivesTheBonusOnceAndKnocksIt) {
    Object& f = place("stick1", {3, 0});
    SceneFile::loadText(rt.scene(), R"({"name": "car", "tag": "Vechicle", "layer": 9, "position": [0, 0.6],
      "components": [{"type": "RigidBody2D", "mass": 50, "gravityScale": 0, "velocity": [4, 0]},
                     {"type": "BoxCollider2D", "size": [1.5, 0.8]}]})",
                        "car.json");
    frames(60);
    auto& manager = *rt.scene().find<game::IGameManager>();
    EXPECT_EQ(manager.scoreUdary, 1) << "the capsule's first hit; the segments' flashes score nothing here";
    EXPECT_FALSE(f.get<game::Enemy>()->live);
    EXPECT_TRUE(f.get<game::Enemy>()->sleep);
    EXPECT_FALSE(f.get<CapsuleCollider2D>()->enabled());
    EXPECT_FALSE(f.findChild("spine1")->get<RigidBody2D>()->isKinematic());
}

TEST_F(FigureTemplates, VariantsStartAsTheirFlagsSay) {
    struct Case {
        const char* name;
        bool kinematic, sleep, live;
    } cases[] = {{"stick_noStatic", false, false, true},
                 {"stick_sedan", false, true, true},
                 {"rider", false, true, true},
                 {"stick_fallen", false, false, false}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& f = place(c.name, {x += 4, 0});
        EXPECT_EQ(f.get<game::Enemy>()->sleep, c.sleep);
        EXPECT_EQ(f.get<game::Enemy>()->live, c.live);
        EXPECT_EQ(f.findChild("spine1")->get<RigidBody2D>()->isKinematic(), c.kinematic);
    }
    EXPECT_EQ(place("rider").get<CapsuleCollider2D>(), nullptr) << "rides inside its vehicle: no trigger";
}

TEST_F(FigureTemplates, HangingFigureHangsUntilDropped) {
    Object& f = place("stick_hang", {0, 1});
    const float y0 = f.findChild("spine1")->transform().position().y;
    frames(120);
    const float y1 = f.findChild("spine1")->transform().position().y;
    EXPECT_NEAR(y1, y0, 0.3f) << "held by its grip and rope";
    f.get<game::Enemy>()->OffHang();
    frames(60);
    EXPECT_LT(f.findChild("spine1")->transform().position().y, y1 - 0.5f);
}

TEST_F(FigureTemplates, RunnerRunsWithSwingingLimbsUntilKnocked) {
    Object& f = place("stick_run", {0, 0.1f});
    Transform& leg = f.findChild("spine1/upperLegL")->transform();
    float swingLow = 1e9f, swingHigh = -1e9f;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        swingLow = std::min(swingLow, leg.localRotationZ());
        swingHigh = std::max(swingHigh, leg.localRotationZ());
    }
    EXPECT_LT(f.transform().position().x, -1.5f) << "toward -x at about 1.15 per second";
    EXPECT_NEAR(f.findChild("spine1")->transform().position().x, f.transform().position().x, 0.2f);
    EXPECT_GT(swingHigh - swingLow, 40);

    Object& crate = rt.scene().createObject("crate");
    Contact2D hit;
    hit.otherObject = &crate;
    f.findChild("spine1/head")->get<game::Body>()->onContactBegin(hit);
    EXPECT_TRUE(f.get<game::Enemy>()->offRun);
    for (auto* animator : f.getAllInChildren<Animator>()) EXPECT_FALSE(animator->enabled());
}

TEST_F(FigureTemplates, PyramidDropsFromTheKnockedFigureUp) {
    Object& p = place("pyramid");
    auto enemy = [&](const char* n) { return p.findChild(n)->get<game::Enemy>(); };
    frames(30);
    for (const char* n : {"bottom1", "bottom2", "bottom3", "middle1", "middle2", "top"})
        EXPECT_FALSE(enemy(n)->sleep);
    enemy("bottom3")->UpStandStick();
    frames(1);
    EXPECT_TRUE(enemy("middle2")->sleep);
    EXPECT_FALSE(enemy("middle1")->sleep) << "not held up by the knocked one";
    frames(1);
    EXPECT_TRUE(enemy("top")->sleep);
    EXPECT_FALSE(enemy("bottom1")->sleep);
}

TEST_F(FigureTemplates, RevealShowsItsFigureWhenAVehicleDrivesIn) {
    Object& reveal = place("stick_reveal");
    Object& target = *reveal.findChild("target");
    EXPECT_FALSE(target.activeSelf());
    SceneFile::loadText(rt.scene(), R"({"name": "car", "layer": 9, "position": [-3, 1],
      "components": [{"type": "RigidBody2D", "gravityScale": 0, "velocity": [6, 0]}, {"type": "BoxCollider2D"}]})",
                        "car.json");
    frames(60);
    EXPECT_TRUE(target.activeSelf());
    EXPECT_TRUE(target.get<game::Enemy>()->live);
    EXPECT_EQ(reveal.get<game::TriggerAddEnemy>(), nullptr);
}

} // namespace
