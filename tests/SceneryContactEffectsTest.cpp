/*
 * Tests three scenery components through small JSON scenes: a lamp that holds its place on a
 * moving carrier, a camera that eases towards a target, and a timer that switches particle
 * emitters off. The scenes are stepped by frames and compared with numbers worked out by hand.
 * Where a needed reference or emitter is absent, the tests run several frames and expect one log
 * line naming the object and what it lacks.
 */
#include "GameTestSupport.h"
#include "engine/render/ParticleEmitter.h"
#include "game/scenery/CameraFocus.h"
#include "game/scenery/LanternFixer.h"
#include "game/scenery/StopEmittingAfterDelay.h"

using gametest::GameTest;

namespace {

void expectNear(engine::Vec3 got, engine::Vec3 want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

class Lantern : public GameTest {};

TEST_F(Lantern, KeepsItsOffsetAndDepthAndTurnsOnlyWithItsDirectionTarget) {
    load(R"({"name": "Scene", "children": [
        {"name": "Dir", "rotation": 10},
        {"name": "Carrier", "position": [2, 0, 0], "children": [
            {"name": "Lamp", "position": [1, 0.5, -1], "rotation": 25, "components": [
                {"type": "LanternFixer", "DirectionTarget": {"ref": "Dir", "component": "Transform"}}]}]}]})");
    frames(1);
    auto& fixer = component<game::LanternFixer>("Lamp");
    // By now the lamp's starting relation is stored: 25 - 10 = 15 degrees from Dir, and a world z
    // of 0 - 1 = -1.
    EXPECT_NEAR(fixer.mInitAngleDelta.z, 15, 1e-3f);
    EXPECT_FLOAT_EQ(fixer.mInitZ, -1);

    engine::Transform& carrier = find("Carrier").transform();
    engine::Transform& lamp = find("Lamp").transform();
    carrier.setPosition({10, 4, 5});
    carrier.setRotationZ(90);
    // Something shoves the lamp off its place on the carrier; the fixer puts it back.
    lamp.setLocalPosition({7, 7, 7});
    find("Dir").transform().setRotationZ(40);
    frames(1);
    // The carrier's 90 degree turn takes the offset (1, 0.5) to (-0.5, 1). Local z becomes -1 - 5
    // = -6 so that world z stays at -1, and the angle is Dir's 40 + 15 = 55, whatever the
    // carrier's turn.
    expectNear(lamp.localPosition(), {1, 0.5f, -6});
    expectNear(lamp.position(), {10 - 0.5f, 4 + 1, -1});
    EXPECT_NEAR(lamp.rotationZ(), 55, 1e-3f);
}

TEST_F(Lantern, WithoutADirectionTargetItKeepsItsPlaceAndSaysWhichField) {
    engine::LogCapture log;
    load(R"({"name": "Carrier", "children": [{"name": "Lamp", "position": [1, 0, -1], "rotation": 25,
             "components": [{"type": "LanternFixer"}]}]})", "vehicles/lamp.json");
    frames(1);
    find("Carrier").transform().setPosition({3, 0, 2});
    frames(2);
    EXPECT_EQ(log.count("Carrier/Lamp: LanternFixer.DirectionTarget: not set"), 1) << log.text();
    expectNear(find("Lamp").transform().position(), {4, 0, -1});
    EXPECT_NEAR(find("Lamp").transform().rotationZ(), 25, 1e-3f);
}

TEST(LanternAngles, EulerDegreesRoundTripForTurnsAboutTheViewingAxis) {
    for (float z : {0.0f, 45.0f, 170.0f, -120.0f}) {
        const engine::Vec3 e = game::eulerDegrees(engine::quatFromZDegrees(z));
        EXPECT_NEAR(e.x, 0, 1e-3f);
        EXPECT_NEAR(e.y, 0, 1e-3f);
        // Compares with e.z and not the input, because one turn can be written as two angles, such
        // as -120 and 240.
        EXPECT_NEAR(game::eulerDegrees(game::fromEulerDegrees(e)).z, e.z, 1e-3f);
    }
}

class Focus : public GameTest {};

TEST_F(Focus, MovesThirtyPercentOfTheWayEachFrameAndKeepsItsDepth) {
    load(R"({"name": "Scene", "children": [{"name": "T", "position": [10, 20, 0]},
        {"name": "Cam", "position": [0, 0, -10], "components": [
            {"type": "CameraFocus", "FocusTarget": {"ref": "T", "component": "Transform"}}]}]})");
    frames(1);
    // 0.3 of the way to (10, 20) is (3, 6); the next frame adds 0.3 of the remaining (7, 14),
    // giving (5.1, 10.2).
    expectNear(find("Cam").transform().position(), {3, 6, -10});
    // Whatever the frame's length.
    frames(1, 0.3f);
    expectNear(find("Cam").transform().position(), {5.1f, 10.2f, -10});
}

TEST_F(Focus, WithoutATargetTheCameraStaysAndTheFieldIsNamed) {
    engine::LogCapture log;
    load(R"({"name": "Cam", "position": [1, 2, -10], "components": [{"type": "CameraFocus"}]})", "scenes/x.json");
    frames(3);
    EXPECT_EQ(log.count("Cam: CameraFocus.FocusTarget: not set"), 1) << log.text();
    expectNear(find("Cam").transform().position(), {1, 2, -10});
}

class StopEmitting : public GameTest {
  protected:
    // delay is spliced in right after the component type, so it must be empty or begin with a
    // comma. The returned pointers refer to components of the Fx object and are valid while it
    // lives.
    std::vector<engine::ParticleEmitter*> start(const std::string& delay) {
        load(R"({"name": "Fx", "components": [
            {"type": "ParticleEmitter", "rate": 60, "lifetime": 2},
            {"type": "ParticleEmitter", "rate": 30, "lifetime": 2},
            {"type": "StopEmittingAfterDelay")" + delay + "}]}");
        std::vector<engine::ParticleEmitter*> out;
        for (auto& c : find("Fx").components())
            if (auto* e = dynamic_cast<engine::ParticleEmitter*>(c.get())) out.push_back(e);
        return out;
    }
};

TEST_F(StopEmitting, StopsEveryEmitterOnItsObjectAfterTheDelayInGameTime) {
    auto emitters = start(R"(, "delay": 0.5)");
    rt.time().timeScale = 0.5f; // slow motion stretches the wait
    frames(50);                 // 0.42 s of game time
    for (auto* e : emitters) EXPECT_TRUE(e->emit);
    // 62 frames in all give about 0.52 s of game time, just past the 0.5 s delay; with a lifetime
    // of 2 s the emitted particles are still alive.
    frames(12);
    for (auto* e : emitters) {
        EXPECT_FALSE(e->emit);
        EXPECT_GT(e->aliveCount(), 0) << "particles in the air live on";
    }
}

TEST_F(StopEmitting, ADelayOfNothingStillLetsTheFirstFrameEmit) {
    auto emitters = start(R"(, "delay": 0)");
    // Even with no delay the switch-off comes on the second frame, so an effect emits for one
    // frame at least.
    frames(1);
    EXPECT_TRUE(emitters[0]->emit);
    frames(1);
    EXPECT_FALSE(emitters[0]->emit);
}

TEST_F(StopEmitting, WithoutAnEmitterItSaysSo) {
    engine::LogCapture log;
    load(R"({"name": "Fx", "components": [{"type": "StopEmittingAfterDelay"}]})", "effects/x.json");
    frames(2);
    EXPECT_EQ(log.count("Fx: StopEmittingAfterDelay: no ParticleEmitter on this object"), 1) << log.text();
}

} // namespace
