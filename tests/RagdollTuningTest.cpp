// The figure templates under real physics: drops and throws give what content/docs/figures.md states,
// in the ranges it states. Regular build (figures/stick1) at level 7 with vehicle 2 (multiplier 14.25).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/physics2d/Physics2D.h"
#include "game/GameTypes.h"
#include "game/core/IGameManager.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/Enemy.h"

using namespace engine;

namespace {

// Notes what one segment went through.
class SegmentWatch : public Component {
  public:
    // Both flags latch: once set they stay set, so a flash that is over before the end of the run
    // still counts.
    bool flashed = false;
    bool fractured = false;
    void onFrame() override {
        auto* part = object().get<game::Body>();
        if (!part) return;
        flashed = flashed || part->attack;
        fractured = fractured || (part->_bone && part->_bone->activeSelf());
    }
};

// Flashes and fractures count segments, each at most once however often it was hit. Dust and blood
// count effect objects, and the remaining numbers are the manager's totals at the end of the run.
struct Outcome {
    int flashes = 0, fractures = 0, dust = 0, blood = 0;
    int severed = 0, impactPoints = 0, fracturePoints = 0;
    bool slowMo = false;
};

// Streamed into every expectation, so a failure shows the whole outcome and not just the one
// number that missed.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "flashes " << o.flashes << ", fractures " << o.fractures << ", dust " << o.dust
               << ", blood " << o.blood << ", severed " << o.severed << ", points " << o.impactPoints << "/"
               << o.fracturePoints << ", slow motion " << o.slowMo;
}

class Tuning : public ::testing::Test {
  protected:
    Tuning() {
        game::registerGameTypes();
        Registry::global().add<SegmentWatch>("SegmentWatch");
        // The ground box is centred at -0.5 and 1 high, so its top is at y = 0 and start heights
        // are measured from the surface. The wall's left face is at x = 8 - 0.5 = 7.5 and it
        // stands from y = 0 to 20.
        SceneFile::loadText(rt.scene(), R"({"name": "World", "children": [
          {"name": "Managers", "components": [
            {"type": "GameController", "onBlood": true},
            {"type": "IGameManager", "curLevel": 7, "curTransport": 2},
            {"type": "EffectManager", "_blood": {"template": "effects/blood"}, "_dust": {"template": "effects/dust"},
             "_stickFire": {"template": "effects/stickFire"}},
            {"type": "SoundManager", "_audioCry": [{"clip": "cry1"}]}]},
          {"name": "ground", "tag": "Concrete", "layer": 11, "position": [0, -0.5],
           "components": [{"type": "BoxCollider2D", "size": [400, 1], "friction": 0.6}]},
          {"name": "wall", "layer": 11, "position": [8, 10],
           "components": [{"type": "BoxCollider2D", "size": [1, 20], "friction": 0.6}]}]})",
                            "tuning.json");
        rt.frame(1.0f / 60);
    }

    // The regular figure knocked out of its pose at `at`, every segment moving at `velocity`.
    void throwFigure(Vec2 at, Vec2 velocity = {0, 0}) {
        Object& f = rt.scene().copy(rt.templates().get("figures/stick1"), Vec3(at, 0), 0);
        // The watches go on before any frame runs, so they see the first impact.
        for (auto* part : f.getAllInChildren<game::Body>()) part->object().add<SegmentWatch>();
        f.get<game::Enemy>()->UpStandStick();
        // The velocity is set last, so that nothing UpStandStick does to the bodies can replace
        // it.
        for (auto* body : f.getAllInChildren<RigidBody2D>()) body->setVelocity(velocity);
    }

    Outcome watch(float seconds) {
        Outcome o;
        // An effect object lives for many frames and would be counted again in each of them, so
        // those already counted are remembered.
        std::vector<Ref<Object>> seen;
        auto& m = *rt.scene().find<game::IGameManager>();
        // This counts frames rather than game time: 3 seconds are 180 frames, which cover less
        // game time once slow motion starts.
        for (int i = 0; i < int(seconds * 60); ++i) {
            rt.frame(1.0f / 60);
            // Latched, because slow motion may be over again before the last frame.
            o.slowMo = o.slowMo || m.slowMo;
            for (auto& obj : rt.scene().objects()) {
                // Effects are recognised by object name alone, so nothing else in this scene may
                // be called "dust" or "blood".
                const bool dust = obj->name() == "dust", blood = obj->name() == "blood";
                if ((!dust && !blood) || std::count(seen.begin(), seen.end(), Ref<Object>(obj.get())))
                    continue;
                seen.emplace_back(obj.get());
                ++(dust ? o.dust : o.blood);
            }
        }
        for (auto* w : rt.scene().findAll<SegmentWatch>(true)) {
            // Each flag adds 0 or 1, and the watches are looked up across the scene rather than
            // under the figure.
            o.flashes += w->flashed;
            o.fractures += w->fractured;
        }
        o.severed = m.scoreBodyParts;
        o.impactPoints = m.scoreUdary;
        o.fracturePoints = m.scorePerelomy;
        // Setting this variable to any value prints the outcome of passing runs too, which helps
        // when adjusting the tuning.
        if (getenv("RAGDOLL_TUNING_PRINT")) std::cout << o << "\n";
        return o;
    }

    Runtime rt;
};

// The parameter is the start height of the figure's root above the ground.
class Drop : public Tuning, public ::testing::WithParamInterface<float> {};
INSTANTIATE_TEST_SUITE_P(FewUnits, Drop, ::testing::Values(1.0f, 2.0f, 3.0f, 4.0f));

TEST_P(Drop, FlashesAndRaisesDustButDrawsNoBlood) {
    const float height = GetParam();
    throwFigure({0, height});
    const Outcome o = watch(3);
    EXPECT_GE(o.flashes, 2) << o;
    // The drop from 1 unit only has to flash; dust is required from 2 units up.
    if (height >= 2) {
        EXPECT_GE(o.dust, 1) << o;
    }
    EXPECT_EQ(o.blood, 0) << o;
    EXPECT_EQ(o.fractures, 0) << o;
    EXPECT_EQ(o.severed, 0) << o;
    EXPECT_FALSE(o.slowMo) << o;
}

TEST_F(Tuning, LongFallBleeds) {
    // Twice the highest Drop case: hard enough to bleed, yet still without a fracture.
    throwFigure({0, 8});
    const Outcome o = watch(3);
    EXPECT_GE(o.blood, 1) << o;
    EXPECT_EQ(o.fractures, 0) << o;
}

class HardThrow : public Tuning, public ::testing::WithParamInterface<float> {};
INSTANTIATE_TEST_SUITE_P(Speeds, HardThrow, ::testing::Values(20.0f, 25.0f, 30.0f));

// Thrown down into the ground at 37 degrees, as a rider flung off a crashing vehicle.
TEST_P(HardThrow, FracturesAndSlowsTimeWithoutSevering) {
    const float speed = GetParam();
    // (0.8, -0.6) has length 1, so the parameter is the true speed: 20 gives (16, -12). Starting
    // 27.5 units short of the wall, the figure reaches the ground first.
    throwFigure({-20, 3}, {speed * 0.8f, -speed * 0.6f});
    const Outcome o = watch(3);
    EXPECT_GE(o.fractures, 1) << o;
    EXPECT_TRUE(o.slowMo) << o;
    EXPECT_GE(o.fracturePoints, 1) << o;
    EXPECT_GE(o.blood, 1) << o;
    EXPECT_EQ(o.severed, 0) << o;
}

class ViolentHit : public Tuning, public ::testing::WithParamInterface<float> {};
INSTANTIATE_TEST_SUITE_P(Speeds, ViolentHit, ::testing::Values(30.0f, 40.0f));

// Flat into a wall, as a rider carried into an obstacle.
TEST_P(ViolentHit, SeversSegmentsWithBlood) {
    // The wall's face is 7.5 units away, so at speed 30 the figure arrives after about a quarter
    // of a second.
    throwFigure({0, 1}, {GetParam(), 0});
    const Outcome o = watch(3);
    EXPECT_GE(o.severed, 2) << o;
    // Requires at least as many blood effects in total as severed segments; it does not match them
    // one to one.
    EXPECT_GE(o.blood, o.severed) << o;
    EXPECT_GE(o.fractures, 1) << o;
    EXPECT_TRUE(o.slowMo) << o;
}

} // namespace
