// A real match with a crowd: the crowd level (content/templates/levels/crowd.json, 500 content
// figures along three laps of the first level's ground) with only its first N figures kept, the
// sensible player driving into them, every component running. Next to it, in the same run, raw Box2D
// steps a copy of the same world (bodies, fixtures, joints, layer filter) taken once the run is under
// way. Counters: ms_per_frame (the engine's frame), raw_ms (the copy's steps of that frame),
// raw_ratio, us_per_figure; follow_ms and follow_ratio for a second copy whose kinematic limbs are
// sent after the engine's animated ones each frame (the first copy's stand still). BM_SleepingCrowd: the same
// level with its figures knocked down and left to fall asleep, the vehicle standing (CROWD_AWAKE=1 lists what
// stays awake). Run: ./build/crowd_bench [--frames=N]   (see bench/README.md)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "Box2DCopy.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/CollisionFilter2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/core/LevelManager.h"
#include "game/playtest/SensibleDriver.h"
#include "game/ragdoll/Enemy.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

int gFrames = 600;
constexpr int kWarmup = 90; // the pre-run panel, the gas ramp: then the copy is taken
constexpr float kFrame = 1.0f / 60.0f;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Counts the physics steps of a frame, so the raw copy takes as many.
struct StepCounter : SceneSystem {
    using SceneSystem::SceneSystem;
    int steps = 0;
    float dt = 0;
    void physicsStep(float step) override {
        ++steps;
        dt = step;
    }
};

// The same bodies, fixtures and joints in a world of their own.
class RawCopy {
  public:
    RawCopy(b2World& from, const CollisionFilter2D& filter, int velocityIterations, int positionIterations)
        : world_(from.GetGravity()), filter_(filter), vel_(velocityIterations), pos_(positionIterations) {
        world_.SetContactFilter(&filter_);
        world_.SetAllowSleeping(from.GetAllowSleeping());
        world_.SetContinuousPhysics(from.GetContinuousPhysics());
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) copyBody(*b);
        for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) copyJoint(*j);
    }
    void step(float dt) { world_.Step(dt, vel_, pos_); }
    // Kinematic bodies (running and posed limbs) sent toward the engine's poses over the coming
    // steps, as the engine's animation moves its own: without this they stand still in the copy.
    void followKinematics(b2World& from, float seconds) {
        if (seconds <= 0) return;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            auto it = byHandle_.find(b->GetUserData().pointer);
            if (it == byHandle_.end() || it->second->GetType() != b2_kinematicBody) continue;
            b2Body* copy = it->second;
            copy->SetLinearVelocity((1 / seconds) * (b->GetPosition() - copy->GetPosition()));
            copy->SetAngularVelocity((b->GetAngle() - copy->GetAngle()) / seconds);
        }
    }
    int bodies() const { return world_.GetBodyCount(); }
    int joints() const { return world_.GetJointCount(); }
    int skippedJoints = 0;

  private:
    void copyBody(b2Body& b) {
        const b2BodyDef d = bench::bodyDefOf(b);
        b2Body* copy = world_.CreateBody(&d);
        for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
            const b2FixtureDef fd = bench::fixtureDefOf(*f); // the filter's ignored pairs go by its user data
            copy->CreateFixture(&fd);
        }
        if (d.type == b2_dynamicBody) {
            b2MassData mass;
            b.GetMassData(&mass);
            copy->SetMassData(&mass);
        }
        bodies_[&b] = copy;
        if (b.GetUserData().pointer) byHandle_[b.GetUserData().pointer] = copy;
    }

    void copyJoint(b2Joint& j) {
        auto a = bodies_.find(j.GetBodyA()), b = bodies_.find(j.GetBodyB());
        if (a == bodies_.end() || b == bodies_.end() || !bench::copyJoint(j, a->second, b->second, world_))
            ++skippedJoints;
    }

    b2World world_;
    CollisionFilter2D filter_;
    int vel_, pos_;
    std::map<b2Body*, b2Body*> bodies_;
    std::unordered_map<uintptr_t, b2Body*> byHandle_; // by the engine body's packed handle
};

int crowdLevelIndex(Runtime& rt) {
    if (auto* levels = rt.scene().find<game::LevelManager>())
        for (size_t i = 0; i < levels->levels.size(); ++i)
            if (levels->levels[i] && levels->levels[i]->name() == "crowd") return int(i);
    return -1;
}

// The match on the crowd level with only the first `keep` figures left standing.
bool loadCrowd(Runtime& rt, int keep) {
    if (!rt.loadSceneNow(2)) return false;
    const int crowd = crowdLevelIndex(rt);
    if (crowd < 0) return false;
    rt.prefs().setInt("curLevel", crowd);
    rt.prefs().setInt("curPlayer", 1);
    if (!rt.loadSceneNow(2)) return false;
    auto* levels = rt.scene().find<game::LevelManager>();
    if (!levels || !levels->_level) return false;
    Object* figures = levels->_level->findChild("Figures");
    if (!figures) return false;
    const std::vector<Object*> all = figures->children();
    for (size_t i = size_t(keep); i < all.size(); ++i) rt.scene().remove(*all[i]);
    return true;
}

void BM_Crowd(benchmark::State& state) {
    const int figures = int(state.range(0));
    game::registerGameTypes();
    for (auto _ : state) {
        Runtime rt;
        if (!loadCrowd(rt, figures)) {
            state.SkipWithError("the crowd level did not load");
            return;
        }
        Scene& scene = rt.scene();
        StepCounter& counter = scene.system<StepCounter>();
        game::SensibleDriver driver;
        for (int f = 0; f < kWarmup; ++f) {
            rt.frame(kFrame);
            driver.afterFrame(rt);
        }
        Physics2D& physics = scene.system<Physics2D>();
        RawCopy raw(physics.box2dWorld(), physics.filter(), physics.velocityIterations,
                    physics.positionIterations);
        RawCopy following(physics.box2dWorld(), physics.filter(), physics.velocityIterations,
                          physics.positionIterations);
        double engineMs = 0, rawMs = 0, followingMs = 0;
        for (int f = 0; f < gFrames; ++f) {
            counter.steps = 0;
            auto t0 = Clock::now();
            rt.frame(kFrame);
            engineMs += msSince(t0);
            t0 = Clock::now();
            for (int s = 0; s < counter.steps; ++s) raw.step(counter.dt);
            rawMs += msSince(t0);
            following.followKinematics(physics.box2dWorld(), float(counter.steps) * counter.dt); // not timed
            t0 = Clock::now();
            for (int s = 0; s < counter.steps; ++s) following.step(counter.dt);
            followingMs += msSince(t0);
            driver.afterFrame(rt); // not timed: the driver's own bookkeeping
        }
        state.SetIterationTime(engineMs / 1000.0);
        state.counters["ms_per_frame"] = engineMs / gFrames;
        state.counters["raw_ms"] = rawMs / gFrames;
        state.counters["raw_ratio"] = rawMs > 0 ? engineMs / rawMs : 0;
        state.counters["follow_ms"] = followingMs / gFrames;
        state.counters["follow_ratio"] = followingMs > 0 ? engineMs / followingMs : 0;
        state.counters["us_per_figure"] = 1000.0 * engineMs / gFrames / figures;
        state.counters["bodies"] = raw.bodies();
        state.counters["joints"] = raw.joints();
        state.counters["skipped_joints"] = raw.skippedJoints;
        state.counters["reached_x"] = driver.stats.reached;
    }
}

int awakeBodies(b2World& world) {
    int n = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsAwake()) ++n;
    return n;
}

// What lying figures cost: the crowd knocked down at the start, the vehicle left standing (no gas),
// and once every figure has come to rest, frames of a scene whose figures Box2D has put to sleep.
// N = 0 is the level alone, so (ms(N) - ms(0)) / N is the price of one sleeping figure.
void BM_SleepingCrowd(benchmark::State& state) {
    const int figures = int(state.range(0));
    constexpr int kSettleFrames = 900;
    game::registerGameTypes();
    for (auto _ : state) {
        Runtime rt;
        if (!loadCrowd(rt, figures)) {
            state.SkipWithError("the crowd level did not load");
            return;
        }
        rt.frame(kFrame);
        for (game::Enemy* e : rt.scene().findAll<game::Enemy>()) e->OffRun();
        for (int f = 0; f < kSettleFrames; ++f) rt.frame(kFrame);
        b2World& world = rt.scene().system<Physics2D>().box2dWorld();
        const int awakeAtStart = awakeBodies(world);
        if (std::getenv("CROWD_AWAKE")) {
            std::map<std::string, int> awake;
            for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
                if (b->GetType() != b2_staticBody && b->IsAwake())
                    if (auto* c = HandleTable::component(unpackHandle(b->GetUserData().pointer))) {
                        Object* o = &c->object();
                        std::string path = o->name();
                        while (o->parent() && o->parent()->parent()) {
                            o = o->parent();
                            path = o->name() + "/" + path;
                        }
                        ++awake[path + (b->GetType() == b2_kinematicBody ? " (kinematic)" : "")];
                    }
            for (auto& [path, n] : awake) std::fprintf(stderr, "%4d %s\n", n, path.c_str());
        }
        double engineMs = 0;
        for (int f = 0; f < gFrames; ++f) {
            auto t0 = Clock::now();
            rt.frame(kFrame);
            engineMs += msSince(t0);
        }
        state.SetIterationTime(engineMs / 1000.0);
        state.counters["ms_per_frame"] = engineMs / gFrames;
        state.counters["us_per_figure"] = figures > 0 ? 1000.0 * engineMs / gFrames / figures : 0;
        state.counters["awake_at_start"] = awakeAtStart;
        state.counters["awake_at_end"] = awakeBodies(world);
        state.counters["bodies"] = world.GetBodyCount();
    }
}

} // namespace

BENCHMARK(BM_SleepingCrowd)
    ->Arg(0)
    ->Arg(200)
    ->Arg(500)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Crowd)->Arg(50)->Arg(100)->Arg(200)->Arg(500)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0)
            gFrames = std::max(1, std::atoi(argv[i] + 9));
        else
            rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
