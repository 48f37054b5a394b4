// The shipped vehicle and level templates, driven the way the match scene drives them.
#include <iterator>
#include <memory>

#include "GameTestSupport.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics2d/Physics2D.h"
#include "game/core/GameController.h"
#include "game/core/IGameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPose.h"
#include "game/core/TransportManager.h"
#include "game/ragdoll/Enemy.h"
#include "game/scenery/TerrainShape.h"
#include "game/vehicles/Chassis.h"
#include "game/vehicles/ChassisConnect.h"
#include "game/vehicles/CarNitro.h"
#include "game/vehicles/Pedal.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/carController.h"

namespace {

// The order has to match the TransportManager's list in Match below, because the index is stored
// as "curPlayer" and picks the template there.
const char* kVehicles[] = {"buggy", "truck", "bike", "tank", "rover", "bicycle"};
constexpr int kRover = 4; // one speed for every wheel: its brake stops it but never backs it up
constexpr int kVehicleCount = int(std::size(kVehicles));
// Names for the three played levels only. The LevelManager's list in Match has a fourth entry,
// "levels/test-level" at index 3, which the driving tests use for its flat ground.
const char* kLevels[] = {"level1", "level2", "level3"};

// A match with the scene-wide objects, the shipped levels and vehicles, and the chosen pair.
struct Match {
    engine::Runtime rt;
    // The choice is written to the preferences before the scene loads, so it is in place when the
    // managers look for it. The level and the vehicle are already there when the constructor
    // returns: some tests reach for them before the first frame.
    explicit Match(int level, int vehicle) {
        gametest::registerTypes();
        rt.setHost(std::make_unique<engine::RecordingHost>());
        rt.prefs().setInt("curLevel", level);
        rt.prefs().setInt("curPlayer", vehicle);
        engine::SceneFile::loadText(rt.scene(), R"({"name": "Match", "children": [
          {"name": "GameManager", "components": [
            {"type": "IGameManager", "_btnFire": {"ref": "Fire"}}, {"type": "GameController"},
            {"type": "EffectManager", "_smoke": {"template": "effects/smoke"}, "_dust": {"template": "effects/dust"},
             "_blood": {"template": "effects/blood"}, "_hitFire": {"template": "effects/hitFire"},
             "_explosion": {"template": "effects/explosion"}, "_bullet": {"template": "effects/bullet"}},
            {"type": "SoundManager", "_audioCry": [{"clip": "cry1"}], "_boom": {"clip": "boom"}},
            {"type": "LevelManager", "levels": [{"template": "levels/level1"}, {"template": "levels/level2"},
                                                {"template": "levels/level3"}, {"template": "levels/test-level"}]},
            {"type": "TransportManager", "transport": [{"template": "vehicles/buggy"}, {"template": "vehicles/truck"},
                                                       {"template": "vehicles/bike"}, {"template": "vehicles/tank"},
                                                       {"template": "vehicles/rover"}, {"template": "vehicles/bicycle"}]}]},
          {"name": "Fire", "active": false, "components": [{"type": "Image"}]},
          {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "Camera2DFollow"}]}]})",
                                    "match.json");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60);
    }
    // Nothing here checks for null, so the helpers may only be used while the TransportManager has
    // a current vehicle.
    engine::Object& vehicle() { return *rt.scene().find<game::TransportManager>()->curCar; }
    game::carController& car() { return *vehicle().getInChildren<game::carController>(); }
    game::IGameManager& manager() { return *rt.scene().find<game::IGameManager>(); }
};

} // namespace

TEST(VehicleContent, EveryVehicleStandsReadyAtTheStart) {
    for (int v = 0; v < kVehicleCount; ++v) {
        SCOPED_TRACE(kVehicles[v]);
        // Created before the match, so that messages logged during loading are caught too.
        engine::LogCapture log;
        Match m(0, v);
        // A second and a half without any input, enough for the vehicle to drop onto its wheels
        // and settle.
        m.frames(90);
        // Leaving out the first letter matches both "Error" and "error".
        EXPECT_EQ(log.count("rror"), 0) << log.text();
        game::carController& car = m.car();
        ASSERT_TRUE(car.frontwheel && car.backwheel);
        ASSERT_TRUE(car._audio);
        EXPECT_EQ(car._audio->clip.name, "engine");
        EXPECT_TRUE(car._audio->loop);
        ASSERT_GE(car._chassis.size(), 2u);
        EXPECT_TRUE(car._chassis[0]->_onGround && car._chassis[1]->_onGround) << "standing on both wheels";
        // Both wheel sensors report ground while the controller's own flag stays false: that one
        // must not be set by a vehicle merely standing on its wheels.
        EXPECT_FALSE(car._onGround);
        // The breakable parts: welded on, no wheel of their own.
        for (game::Chassis* part : m.vehicle().getAllInChildren<game::Chassis>())
            if (part->object().get<engine::FixedJoint2D>() && !part->object().get<engine::MotorJoint2D>()) {
                EXPECT_FALSE(part->_detach) << part->object().path() << " came loose before the run";
            }

        auto* poses = m.vehicle().get<game::PlayerPose>();
        ASSERT_NE(poses, nullptr);
        EXPECT_GE(poses->_pose.size(), 3u);
        int shown = 0;
        // activeSelf() is true or false, so the sum is the number of poses on show; exactly one
        // rider may be visible.
        for (auto& pose : poses->_pose) shown += pose->activeSelf();
        EXPECT_EQ(shown, 1);
        // The rider of the pose on show is held by every segment.
        game::Enemy* rider = m.vehicle().getInChildren<game::Enemy>();
        // Without this the loop over the segments would crash, not fail with a message.
        ASSERT_NE(rider, nullptr);
        for (engine::RigidBody2D* segment : rider->object().getAllInChildren<engine::RigidBody2D>())
            EXPECT_NE(segment->object().get<engine::FixedJoint2D>(), nullptr) << segment->object().path();
        for (engine::Collider2D* c : m.vehicle().getAllInChildren<engine::Collider2D>(true)) {
            const bool riderPart = c->object().getInParent<game::Enemy>() != nullptr;
            // The rider's own colliders are exempt. The others have to carry this tag, spelled
            // exactly as the content spells it.
            if (!riderPart) {
                EXPECT_EQ(c->object().tag(), "Vechicle") << c->object().path();
            }
        }
    }
}

TEST(VehicleContent, EveryVehicleDrivesOffOnTheGas) {
    for (int v = 0; v < kVehicleCount; ++v) {
        SCOPED_TRACE(kVehicles[v]);
        Match m(0, v);
        m.frames(30);
        // The hold is set as coming from a script, so the test needs no pedals or keys. Nothing
        // else starts the run: the gas alone has to turn play on.
        m.rt.input().setHeld(engine::InputSource::Script, "Jump", true);
        m.frames(5 * 60);
        EXPECT_GT(m.car().transform().position().x, 20);
        EXPECT_TRUE(m.manager().play);
    }
}

TEST(VehicleContent, EveryLevelGetsGroundForEachOfItsOutlines) {
    for (int l = 0; l < 3; ++l) {
        SCOPED_TRACE(kLevels[l]);
        engine::LogCapture log;
        Match m(l, 0);
        m.frames(3);
        // Any message naming ColliderCreator counts as a failure here, whatever its level, since
        // it is about building the ground.
        EXPECT_FALSE(log.contains("ColliderCreator")) << log.text();
        engine::Object* surface = nullptr;
        // The loop does not stop at the first match, so with several tagged objects the last one
        // is examined.
        for (auto& o : m.rt.scene().objects())
            if (o->compareTag("Concrete")) surface = o.get();
        ASSERT_NE(surface, nullptr);
        // Layer 11 is the one the wheel sensors accept as ground; on another layer the vehicles
        // would never count as standing.
        EXPECT_EQ(surface->layer(), 11);
        auto* ground = surface->get<engine::PolygonCollider2D>();
        ASSERT_NE(ground, nullptr);
        // One collider path per outline: a smaller number would mean that an outline was dropped
        // and has no ground.
        EXPECT_EQ(size_t(ground->pathCount()), surface->get<game::TerrainShape>()->loops.size());
        ASSERT_EQ(m.rt.scene().findWithTag("Finish").size(), 1u);
        auto nitro = m.rt.scene().findWithTag("Nitro");
        ASSERT_EQ(nitro.size(), 1u);
        // The collider may sit on a child of the tagged object, so the search covers the whole
        // subtree.
        EXPECT_NE(nitro[0]->getInChildren<engine::Collider2D>(), nullptr);
    }
}

// On the flat test level: the gas brings every vehicle to crashing speed within a few seconds, the
// brake from a standstill reverses it.
TEST(VehicleContent, TheGasReachesCrashingSpeedAndTheBrakeReverses) {
    // Index of the fourth entry in the LevelManager's list, so it has no name in kLevels.
    constexpr int kFlatLevel = 3;
    for (int v = 0; v < kVehicleCount; ++v) {
        SCOPED_TRACE(kVehicles[v]);
        // The rover's brake only stops it, so there is no reversing to check. The inner block also
        // ends this match before the next one for the same vehicle is built.
        if (v != kRover) {
            Match m(kFlatLevel, v);
            m.frames(30);
            m.rt.input().setHeld(engine::InputSource::Script, "Brake", true);
            m.frames(4 * 60);
            EXPECT_LT(m.car().transform().position().x, -10) << "backs up";
            EXPECT_TRUE(m.manager().play) << "the brake starts the run";
        }
        Match m(kFlatLevel, v);
        // Clear of the figures that stand ahead of the start.
        engine::Object& level = *m.rt.scene().find<game::LevelManager>()->_level;
        // Removed before the first frame, so no figure can get in the way and slow the vehicle. A
        // name that the level lacks is skipped.
        for (const char* name : {"Posed1", "Posed2", "Posed3", "Drop1", "Drop2", "Drop3"})
            if (engine::Object* f = level.findChild(name)) m.rt.scene().remove(*f);
        m.frames(30);
        m.rt.input().setHeld(engine::InputSource::Script, "Jump", true);
        // Keeps the highest speed seen, sampled after every frame over eight seconds, because the
        // vehicle need not be at its fastest when the time is up.
        float top = 0;
        for (int i = 0; i < 8 * 60; ++i) {
            m.frames(1);
            top = std::max(top, m.car()._body->velocity().x);
        }
        EXPECT_GE(top, 30.0f);
        EXPECT_LE(top, 60.0f) << "well under the physics limit of 100 units a second";
        // Checked once, at the end of the run: a vehicle that tipped over on the way would show a
        // large angle here.
        EXPECT_LT(std::fabs(m.car().transform().rotationZ()), 30.0f) << "still on its wheels";
    }
}

// The computer's vehicles of the levels on flat ground: they come at the player upright, their figures
// aboard, and a knock against a wall breaks them up and lets the figures go.
TEST(VehicleContent, OncomingVehiclesDriveTowardThePlayerAndBreakUpOnAKnock) {
    for (const char* name : {"oncomingCar", "runawayTruck"}) {
        SCOPED_TRACE(name);
        gametest::registerTypes();
        engine::LogCapture log;
        engine::Runtime rt;
        // The name completes the template path, giving "hazards/oncomingCar" for the first pass.
        // The vehicle starts at x = 40 and the near face of the wall is at -59, which leaves room
        // to drive before the knock. The ground's top is at -2.3 + 1 = -1.3.
        engine::SceneFile::loadText(rt.scene(), std::string(R"({"name": "Yard", "children": [
          {"name": "GameManager", "components": [{"type": "IGameManager"},
            {"type": "EffectManager", "_smoke": {"template": "effects/smoke"}}]},
          {"name": "Ground", "tag": "Concrete", "layer": 11, "position": [0, -2.3],
           "components": [{"type": "BoxCollider2D", "size": [400, 2], "friction": 0.9}]},
          {"name": "Wall", "position": [-60, 5], "components": [{"type": "BoxCollider2D", "size": [2, 14]}]},
          {"template": "hazards/)") + name + R"(", "name": "ai", "position": [40, 0]}]})",
                                    "yard.json");
        engine::Object& ai = *rt.scene().findObject("ai");
        auto figures = ai.getAllInChildren<game::Enemy>();
        // With no figures, the counts below would compare zero with zero and prove nothing.
        ASSERT_FALSE(figures.empty());
        // Counts the body segments of the figures that still have a fixed joint. The joints are
        // looked up anew on each call, so welds removed in the meantime drop out of the number.
        auto held = [&] {
            int n = 0;
            for (game::Enemy* f : figures)
                for (auto* s : f->object().getAllInChildren<engine::RigidBody2D>())
                    n += s->object().get<engine::FixedJoint2D>() != nullptr;
            return n;
        };
        const int welds = held();
        EXPECT_GT(welds, 0);
        auto& body = *ai.findChild("Body")->get<engine::RigidBody2D>();
        // Three seconds, in which the vehicle has to cover more than 20 units but must not have
        // lost a single weld.
        for (int i = 0; i < 3 * 60; ++i) rt.frame(1.0f / 60);
        EXPECT_EQ(log.count("rror"), 0) << log.text();
        EXPECT_LT(body.position().x, 40 - 20) << "toward -x";
        EXPECT_LT(std::fabs(ai.findChild("Body")->transform().rotationZ()), 30) << "on its wheels";
        EXPECT_EQ(held(), welds) << "the figures still aboard";
        // Five more seconds to reach the wall. Losing some of the welds is enough for the figures,
        // while the vehicle has to come apart completely.
        for (int i = 0; i < 5 * 60; ++i) rt.frame(1.0f / 60);
        EXPECT_LT(held(), welds) << "the wall knocked the figures loose";
        int loose = 0;
        // Adds up the flags of the loose parts and compares them with the number of parts, so the
        // check fits either vehicle whatever it is built from.
        for (game::Chassis* part : ai.getAllInChildren<game::Chassis>()) loose += part->_detach;
        EXPECT_EQ(loose, int(ai.getAllInChildren<game::Chassis>().size())) << "broken up";
    }
}

// What sets the new rides apart: the rover drives six wheels or more through PlayerController, the
// bicycle's cranks turn as it rolls, and every nitro vehicle shows its flame while "Boom" is held.
TEST(VehicleContent, RoverDrivesManyWheelsBicycleCranksTurnAndNitroFlamesShow) {
    {
        Match m(3, kRover);
        auto* drive = m.vehicle().getInChildren<game::PlayerController>();
        ASSERT_NE(drive, nullptr);
        // The controller's own list leaves out two wheels, which are added here to reach the
        // vehicle's total.
        EXPECT_GE(drive->_wheels.size() + 2, 6u) << "six wheels or more";
        m.frames(30);
        m.rt.input().setHeld(engine::InputSource::Script, "Jump", true);
        m.frames(120);
        EXPECT_TRUE(m.manager().play) << "its carController starts the run";
        EXPECT_GT(drive->currentSpeed, 400);
        // Every listed wheel gets the very same motor speed. One that differed would drag against
        // the others.
        for (auto& wheel : drive->_wheels) EXPECT_EQ(wheel->get<engine::MotorJoint2D>()->motor().motorSpeed, drive->currentSpeed);
    }
    {
        // 5 is the bicycle's place in kVehicles.
        Match m(3, 5);
        auto* crank = m.vehicle().getInChildren<game::Pedal>();
        ASSERT_NE(crank, nullptr);
        m.frames(120); // settled on its springs
        // Taken after two seconds of settling, so the springs' first movement does not count as a
        // turning crank.
        const float still = crank->transform().localRotationZ();
        m.frames(10);
        EXPECT_NEAR(crank->transform().localRotationZ(), still, 3.0f) << "at rest, barely (a riding crank turns 60 degrees in 10 frames)";
        m.rt.input().setHeld(engine::InputSource::Script, "Jump", true);
        m.frames(120);
        // The sign gives the direction: riding forward turns the crank the negative way, and the
        // speed has reached its limit.
        EXPECT_FLOAT_EQ(crank->_speed, -game::Pedal::kFastestTurn) << "riding: the fastest turn";
    }
    for (int v = 0; v < kVehicleCount; ++v) {
        SCOPED_TRACE(kVehicles[v]);
        Match m(3, v);
        m.frames(2);
        auto* flame = m.vehicle().getInChildren<game::CarNitro>();
        // Checked both ways: a nitro vehicle without a flame fails, and so does a flame on a
        // vehicle without nitro.
        EXPECT_EQ(flame != nullptr, m.car().isNitro) << "a flame exactly on the nitro vehicles";
        if (!flame) continue;
        ASSERT_TRUE(flame->_nitro);
        EXPECT_FALSE(flame->_nitro->activeSelf());
        m.rt.input().setHeld(engine::InputSource::Script, "Boom", true);
        m.frames(1);
        // One frame is enough to light it. activeInHierarchy() also asks that its parents be
        // active, so a flame switched on under a hidden object would fail.
        EXPECT_TRUE(flame->_nitro->activeInHierarchy());
    }
}
