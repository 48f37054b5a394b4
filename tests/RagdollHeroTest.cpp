#include <algorithm>
#include <set>
#include <utility>

#include "GameTestSupport.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/ParticleEmitter.h"
#include "game/ragdoll/Foot.h"

using gametest::GameTest;

namespace {

using Pair = std::pair<std::string, std::string>;

class Ignoring : public GameTest {
  protected:
    // Every pair of the named colliders that ignore each other, names in order.
    std::set<Pair> ignoredPairs(const std::vector<std::string>& names) {
        auto& physics = rt.scene().system<engine::Physics2D>();
        std::set<Pair> out;
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j)
                if (physics.isIgnoringCollision(*find(names[i]).get<engine::Collider2D>(),
                                                *find(names[j]).get<engine::Collider2D>()))
                    out.insert({names[i], names[j]});
        return out;
    }
};

TEST_F(Ignoring, AHeroMakesEveryPairOfItsActiveCollidersIgnoreEachOther) {
    load(R"({"name": "Hero", "components": [{"type": "Hero"}], "children": [
        {"name": "A", "components": [{"type": "BoxCollider2D"}]},
        {"name": "B", "components": [{"type": "CircleCollider2D"}], "children": [
            {"name": "C", "components": [{"type": "CapsuleCollider2D"}]}]},
        {"name": "D", "components": [{"type": "BoxCollider2D"}]},
        {"name": "Off", "active": false, "components": [{"type": "BoxCollider2D"}]}]})");
    EXPECT_EQ(ignoredPairs({"A", "B", "C", "D"}).size(), 6u);
    EXPECT_TRUE(ignoredPairs({"A", "Off"}).empty());
}

// Boxes b0..b1, circles c0..c3, polygons p0..p1, each list given to Ignore2D in full or left empty.
TEST_F(Ignoring, Ignore2DPairsTheListsByKindAndCirclesOnlyBelowTheNumberOfBoxes) {
    struct Case {
        bool boxes, circles, polys;
        std::set<Pair> want;
    };
    auto cross = [](std::vector<std::string> a, std::vector<std::string> b) {
        std::set<Pair> s;
        for (auto& x : a)
            for (auto& y : b) s.insert(x < y ? Pair{x, y} : Pair{y, x});
        return s;
    };
    auto join = [](std::initializer_list<std::set<Pair>> parts) {
        std::set<Pair> s;
        for (auto& p : parts) s.insert(p.begin(), p.end());
        return s;
    };
    const std::vector<std::string> B{"b0", "b1"}, C{"c0", "c1", "c2", "c3"}, P{"p0", "p1"};
    // With two boxes, circle 0 pairs with circles 1-3 and circle 1 with 2-3; circles 2 and 3 stay apart.
    const std::set<Pair> circlePairs{{"c0", "c1"}, {"c0", "c2"}, {"c0", "c3"}, {"c1", "c2"}, {"c1", "c3"}};
    const Case cases[] = {
        {true, true, true, join({cross(B, C), circlePairs, cross(B, P), cross(P, C)})},
        {true, false, true, cross(B, P)},
        {true, true, false, join({cross(B, C), circlePairs})},
        {false, true, true, cross(P, C)},
        {false, false, true, {}},
    };
    for (const Case& c : cases) {
        auto refs = [](bool on, const std::vector<std::string>& names, const char* kind) {
            std::string s;
            if (on)
                for (auto& n : names) s += std::string(s.empty() ? "" : ",") + R"({"ref": ")" + n + R"(", "component": ")" + kind + "\"}";
            return "[" + s + "]";
        };
        std::string children;
        for (auto& n : B) children += R"({"name": ")" + n + R"(", "components": [{"type": "BoxCollider2D"}]},)";
        for (auto& n : C) children += R"({"name": ")" + n + R"(", "components": [{"type": "CircleCollider2D"}]},)";
        for (auto& n : P) children += R"({"name": ")" + n + R"(", "components": [{"type": "PolygonCollider2D"}]},)";
        children.pop_back();
        engine::Object& root = load(R"({"name": "Rig", "components": [{"type": "Ignore2D", "_box": )" +
                                    refs(c.boxes, B, "BoxCollider2D") + R"(, "_circle": )" +
                                    refs(c.circles, C, "CircleCollider2D") + R"(, "_poly": )" +
                                    refs(c.polys, P, "PolygonCollider2D") + R"(}], "children": [)" + children + "]}");
        EXPECT_EQ(ignoredPairs({"b0", "b1", "c0", "c1", "c2", "c3", "p0", "p1"}), c.want)
            << c.boxes << c.circles << c.polys;
        rt.scene().remove(root);
        frames(1);
    }
}

class Steps : public GameTest {
  protected:
    // A foot trigger dropped onto `surface` (components of the ground box).
    game::Foot& drop(const std::string& surface, const std::string& footFields = "", const std::string& body = "") {
        load(R"({"name": "Scene", "children": [
            {"name": "Ground", "position": [0, -1], "components": [{"type": "BoxCollider2D", "size": [20, 1]})" +
             surface + R"(]},
            {"name": "Runner", "position": [0, 1], "components": [{"type": "RigidBody2D")" + body + R"(}], "children": [
                {"name": "Shin", "components": [{"type": "BoxCollider2D", "size": [0.2, 1]}]},
                {"name": "Foot", "position": [0, -0.5], "components": [
                    {"type": "CircleCollider2D", "radius": 0.1, "isTrigger": true},
                    {"type": "Foot", "character": {"ref": "Runner"})" +
             footFields + "}]}]}]}");
        frames(60);
        return component<game::Foot>("Foot");
    }
};

TEST_F(Steps, ASurfacesDescriptorsChooseTheEffectTheClipAndTheVolume) {
    auto& foot = drop(R"(, {"type": "CollisionParticleEffect", "effect": {"template": "effects/dust"}},
                         {"type": "CollisionSoundEffect", "audioClip": {"clip": "step2"}, "volumeModifier": 0.5})",
                      R"(, "baseFootAudioVolume": 0.8, "defaultSoundEffect": {"clip": "step1"})");
    EXPECT_EQ(foot.audio()->clip.name, "step2");
    EXPECT_FLOAT_EQ(foot.audio()->volume, 0.4f);
    EXPECT_GE(foot.audio()->pitch, 0.95f);
    EXPECT_LE(foot.audio()->pitch, 1.05f);
    EXPECT_NE(rt.scene().findObject("dust"), nullptr) << "the surface's effect, copied where the foot is";
}

TEST_F(Steps, WithoutDescriptorsTheDefaultsServeAndWithoutDefaultsNothingHappens) {
    auto& silent = drop("");
    EXPECT_TRUE(silent.audio()->clip.empty());
    EXPECT_FALSE(silent.audio()->isPlaying());
    EXPECT_EQ(rt.scene().findObject("dust"), nullptr);
    rt.scene().remove(find("Scene"));
    frames(1);
    auto& plain = drop("", R"(, "defaultSoundEffect": {"clip": "step3"})");
    EXPECT_EQ(plain.audio()->clip.name, "step3");
    EXPECT_FLOAT_EQ(plain.audio()->volume, 1.0f);
}

TEST_F(Steps, APosedLegStepsOnceEachTimeItComesDown) {
    drop("", R"(, "defaultParticleEffect": {"template": "effects/dust"})", R"(, "isKinematic": true)");
    auto dusts = [&] { return rt.scene().findAll<engine::ParticleEmitter>().size(); };
    EXPECT_EQ(dusts(), 0u) << "held above the ground";
    engine::Transform& runner = find("Runner").transform();
    for (size_t stride = 1; stride <= 2; ++stride) {
        runner.setPosition({0, 0.05f, 0});
        frames(20);
        EXPECT_EQ(dusts(), stride) << "one step while the foot stays down";
        runner.setPosition({0, 1, 0});
        frames(5);
    }
}

TEST_F(Steps, TheRunnersFeetStepOnTheGroundTheyRunOver) {
    load(R"({"name": "Scene", "children": [
        {"name": "Ground", "tag": "Concrete", "layer": 11, "position": [0, -0.5], "components": [
            {"type": "BoxCollider2D", "size": [200, 1]},
            {"type": "CollisionParticleEffect", "effect": {"template": "effects/stepGrass"}},
            {"type": "CollisionSoundEffect", "audioClip": {"clip": "step3"}, "volumeModifier": 0.8}]},
        {"template": "figures/stick_run", "position": [0, 0.3]}]})");
    std::set<std::string> clips;
    size_t mostPuffs = 0;
    for (int i = 0; i < 180; ++i) {
        frames(1);
        for (auto* foot : rt.scene().findAll<game::Foot>()) clips.insert(foot->audio()->clip.name);
        mostPuffs = std::max(mostPuffs, rt.scene().findAll<engine::ParticleEmitter>().size());
    }
    EXPECT_EQ(rt.scene().findAll<game::Foot>().size(), 2u);
    EXPECT_TRUE(clips.count("step3")) << "the ground's own step sound";
    EXPECT_GT(mostPuffs, 0u);
}

TEST_F(Steps, PitchStaysWithinTheRandomnessAroundOne) {
    auto& foot = drop("", R"(, "defaultSoundEffect": {"clip": "step1"}, "soundEffectPitchRandomness": 0.2)");
    engine::Object& ground = find("Ground");
    float low = 2, high = 0;
    for (int i = 0; i < 200; ++i) {
        foot.Step(ground);
        low = std::min(low, foot.audio()->pitch);
        high = std::max(high, foot.audio()->pitch);
    }
    EXPECT_GE(low, 0.8f);
    EXPECT_LE(high, 1.2f);
    EXPECT_LT(low, 0.85f) << "the whole range is used";
    EXPECT_GT(high, 1.15f);
    // The figure's own parts make no steps.
    foot.audio()->clip = {};
    foot.Step(find("Shin"));
    EXPECT_TRUE(foot.audio()->clip.empty());
}

} // namespace

namespace {

// Content that cannot work says which field once and leaves the rest running.
TEST_F(Ignoring, ListsAndDescriptorsThatNameNothingAreReportedByField) {
    engine::LogCapture log;
    load(R"({"name": "Rig", "components": [
        {"type": "Ignore2D", "_box": [{"ref": "B", "component": "BoxCollider2D"}], "_circle": [null]},
        {"type": "CollisionParticleEffect"}, {"type": "CollisionSoundEffect"}, {"type": "Foot"}],
        "children": [{"name": "B", "components": [{"type": "BoxCollider2D"}]}]})",
         "levels/odd.json");
    frames(3);
    for (const char* line : {"Rig: Ignore2D._circle[0]: not set", "Rig: CollisionParticleEffect.effect: not set",
                             "Rig: CollisionSoundEffect.audioClip: not set", "Rig: Foot: needs a CircleCollider2D"})
        EXPECT_EQ(log.count(line), 1) << line << "\n" << log.text();
}

} // namespace
