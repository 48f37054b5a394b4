// Rag-doll piles and a motor-driven vehicle, stepped by raw Box2D and by the engine's components
// (with a contact hook on every segment). Prints median and p95 step times and the engine/raw ratio.
// Run: ./build/physics_bench [--steps=N] [--sleep] [--pairwise] [--sweep-segments] [--toi] [--own-order] (see
// bench/README.md)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "Box2DCopy.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

int gSteps = 250;
bool gSleep = false;
bool gPairwise = false;      // self-collision off through 55 ignored pairs per figure instead of a group
bool gSweepSegments = false; // every segment marked continuous (swept), to price that policy
bool gToi = false;           // both worlds with Box2D's time of impact on, to price that
bool gOwnOrder = false;      // the raw world built on its own, in its own order, instead of copied
constexpr float kDt = 0.02f;
constexpr int kPerPile = 10;

// One segment of the stick figure, in figure space (origin at the pelvis, standing).
struct Segment {
    const char* name;
    int parent; // -1: none
    Vec2 centre;
    Vec2 size;  // box; x = 0: a circle of radius size.y
    Vec2 joint; // hinge point to the parent, figure space
};
const Segment kFigure[] = {
    {"Pelvis", -1, {0, 0}, {0.35f, 0.25f}, {}},
    {"Torso", 0, {0, 0.45f}, {0.4f, 0.6f}, {0, 0.12f}},
    {"Head", 1, {0, 0.95f}, {0, 0.17f}, {0, 0.78f}},
    {"UpperArmL", 1, {-0.28f, 0.5f}, {0.12f, 0.4f}, {-0.28f, 0.7f}},
    {"LowerArmL", 3, {-0.28f, 0.12f}, {0.1f, 0.36f}, {-0.28f, 0.31f}},
    {"UpperArmR", 1, {0.28f, 0.5f}, {0.12f, 0.4f}, {0.28f, 0.7f}},
    {"LowerArmR", 5, {0.28f, 0.12f}, {0.1f, 0.36f}, {0.28f, 0.31f}},
    {"UpperLegL", 0, {-0.1f, -0.35f}, {0.15f, 0.45f}, {-0.1f, -0.12f}},
    {"LowerLegL", 7, {-0.1f, -0.8f}, {0.13f, 0.45f}, {-0.1f, -0.57f}},
    {"UpperLegR", 0, {0.1f, -0.35f}, {0.15f, 0.45f}, {0.1f, -0.12f}},
    {"LowerLegR", 9, {0.1f, -0.8f}, {0.13f, 0.45f}, {0.1f, -0.57f}},
};
constexpr int kSegments = int(std::size(kFigure));
constexpr float kLimit = 60;

struct Placement {
    Vec2 at;
    float degrees;
};

// Piles of kPerPile figures, 6 units apart, each figure tilted a little at random.
std::vector<Placement> placements(int n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f), tilt(-25, 25);
    std::vector<Placement> out;
    for (int i = 0; i < n; ++i) {
        int pile = i / kPerPile, level = i % kPerPile;
        out.push_back({{pile * 6.0f + jitter(rng), 1.3f + level * 2.4f}, tilt(rng)});
    }
    return out;
}

struct Times {
    std::vector<double> ms;
    // The steps from `first` on: after the drop, when the figures lie in their piles.
    Times from(size_t first) const {
        Times t;
        if (first < ms.size()) t.ms.assign(ms.begin() + long(first), ms.end());
        return t;
    }
    double median() const { return quantile(0.5); }
    double p95() const { return quantile(0.95); }
    double quantile(double q) const {
        if (ms.empty()) return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * q))];
    }
};

template <class F> void timeStep(Times& t, F step) {
    auto a = std::chrono::steady_clock::now();
    step();
    auto b = std::chrono::steady_clock::now();
    t.ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
}

struct Result {
    double rawMedian = 0, rawP95 = 0, engineMedian = 0, engineP95 = 0, frameMedian = 0, frameP95 = 0;
    double rawPilesP95 = 0, enginePilesP95 = 0;
};
constexpr size_t kDropSteps = 100; // 2 s: the piles have collapsed by then
std::map<int, Result> gResults;

// ---- raw Box2D ----

struct RawContacts : b2ContactListener {
    long begins = 0;
    void BeginContact(b2Contact*) override { ++begins; }
};

b2Body* rawBox(b2World& w, b2BodyType type, Vec2 at, float angle, Vec2 size, float density, int16 group,
               float friction = 0.4f) {
    b2BodyDef d;
    d.type = type;
    d.position = b2Vec2(at.x, at.y);
    d.angle = angle;
    d.angularDamping = 0.05f;
    b2Body* b = w.CreateBody(&d);
    b2FixtureDef f;
    b2PolygonShape box;
    b2CircleShape circle;
    if (size.x == 0) {
        circle.m_radius = size.y;
        f.shape = &circle;
    } else {
        box.SetAsBox(size.x / 2, size.y / 2);
        f.shape = &box;
    }
    f.density = density;
    f.friction = friction;
    f.filter.groupIndex = group;
    b->CreateFixture(&f);
    return b;
}

void rawFigure(b2World& w, Placement p, int16 group) {
    float a = p.degrees * kDeg2Rad;
    auto place = [&](Vec2 local) { return p.at + rotate(local, p.degrees); };
    b2Body* bodies[kSegments];
    for (int i = 0; i < kSegments; ++i) {
        const Segment& s = kFigure[i];
        bodies[i] = rawBox(w, b2_dynamicBody, place(s.centre), a, s.size, 1, group);
        if (s.parent < 0) continue;
        b2RevoluteJointDef j;
        Vec2 anchor = place(s.joint);
        j.Initialize(bodies[s.parent], bodies[i], b2Vec2(anchor.x, anchor.y));
        j.enableLimit = true;
        j.lowerAngle = -kLimit * kDeg2Rad;
        j.upperAngle = kLimit * kDeg2Rad;
        w.CreateJoint(&j);
    }
}

void rawVehicle(b2World& w) {
    b2Body* chassis = rawBox(w, b2_dynamicBody, {-12, 1.2f}, 0, {2.4f, 0.4f}, 5 / (2.4f * 0.4f), 0);
    for (float x : {-0.9f, 0.9f}) {
        b2Body* wheel = rawBox(w, b2_dynamicBody, {-12 + x, 0.7f}, 0, {0, 0.4f}, 1, 0, 1);
        b2WheelJointDef j;
        j.Initialize(chassis, wheel, wheel->GetPosition(), b2Vec2(0, 1));
        j.enableMotor = true;
        j.motorSpeed = -720 * kDeg2Rad;
        j.maxMotorTorque = 200;
        b2LinearStiffness(j.stiffness, j.damping, 4, 0.7f, chassis, wheel);
        w.CreateJoint(&j);
    }
}

// The same world made again in plain Box2D, in the order the engine made it: bodies, then fixtures in
// the order of their broad-phase proxies (which is the order they were made), then joints. Box2D's own
// group filter stands in for the engine's (each collision group a negative group index). The two
// worlds then step bit for bit alike until the engine's sweep first cuts the speed of the buggy's
// wheels as they reach a pile (step 115 of 250); with unswept wheels all 250 steps match.
void copyWorld(b2World& from, b2World& to) {
    std::vector<b2Body*> bodies;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end()); // Box2D puts the newest first
    std::map<const b2Body*, b2Body*> made;
    for (b2Body* b : bodies) {
        const b2BodyDef d = bench::bodyDefOf(*b);
        made[b] = to.CreateBody(&d);
    }
    // Every proxy, through a query over everything; their ids grew as they were made.
    struct AllProxies {
        std::vector<int32> ids;
        bool QueryCallback(int32 id) {
            ids.push_back(id);
            return true;
        }
    } all;
    const b2BroadPhase& broadPhase = from.GetContactManager().m_broadPhase;
    b2AABB everything;
    everything.lowerBound.Set(-1e9f, -1e9f);
    everything.upperBound.Set(1e9f, 1e9f);
    broadPhase.Query(&all, everything);
    std::sort(all.ids.begin(), all.ids.end());
    std::vector<b2Fixture*> fixtures;
    for (int32 id : all.ids) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(id));
        if (proxy->childIndex == 0) fixtures.push_back(proxy->fixture);
    }
    std::map<uint64_t, int16> groups; // the engine's 32-bit collision groups (or a figure's root)
    for (b2Fixture* f : fixtures) {
        b2FixtureDef d = bench::fixtureDefOf(*f);
        d.filter = b2Filter{}; // Box2D's own groups below stand in for the engine's filter
        d.userData = b2FixtureUserData{};
        const b2Filter& engine = f->GetFilterData();
        uint64_t group = uint32_t(uint16_t(engine.groupIndex)) << 16 | engine.maskBits;
        // --pairwise: the engine ignores each figure's pairs one by one; here a group per figure.
        if (group == 0 && gPairwise)
            if (auto* c =
                    static_cast<Collider2D*>(HandleTable::component(unpackHandle(f->GetUserData().pointer))))
                if (Object& root = c->object().root(); root.name() == "Figure")
                    group = uint64_t(root.handle().index) << 32;
        if (group != 0 && !groups.count(group)) groups[group] = int16(-1 - int(groups.size()));
        d.filter.groupIndex = group ? groups[group] : 0;
        made.at(f->GetBody())->CreateFixture(&d);
    }
    for (b2Body* b : bodies)
        if (b->GetType() == b2_dynamicBody) {
            b2MassData m;
            b->GetMassData(&m);
            made.at(b)->SetMassData(&m);
        }
    std::vector<b2Joint*> joints;
    for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) joints.push_back(j);
    std::reverse(joints.begin(), joints.end());
    for (b2Joint* j : joints) bench::copyJoint(*j, made.at(j->GetBodyA()), made.at(j->GetBodyB()), to);
}

// Bodies of the two worlds, in creation order, whose poses are not bit for bit the same.
int posesApart(b2World& x, b2World& y) {
    auto list = [](b2World& w) {
        std::vector<b2Body*> v;
        for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) v.push_back(b);
        return v;
    };
    auto a = list(x), b = list(y);
    if (a.size() != b.size()) return int(std::max(a.size(), b.size()));
    int apart = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const b2Transform &p = a[i]->GetTransform(), &q = b[i]->GetTransform();
        if (std::memcmp(&p, &q, sizeof p) != 0) ++apart;
    }
    return apart;
}

struct RawScene {
    b2World world{b2Vec2(0, -9.81f)};
    RawContacts contacts;
    // A copy of the engine's world.
    explicit RawScene(b2World& engine) {
        world.SetContinuousPhysics(engine.GetContinuousPhysics());
        world.SetAllowSleeping(engine.GetAllowSleeping());
        world.SetContactListener(&contacts);
        copyWorld(engine, world);
    }
    // Built on its own from the figure table (--own-order).
    explicit RawScene(int n) {
        world.SetContinuousPhysics(gToi);
        world.SetAllowSleeping(gSleep);
        world.SetContactListener(&contacts);
        rawBox(world, b2_staticBody, {2000, -0.5f}, 0, {6000, 1}, 0, 0);
        int16 group = 0;
        for (auto p : placements(n)) rawFigure(world, p, --group);
        rawVehicle(world);
    }
    void step() { world.Step(kDt, 8, 3); }
};

// ---- engine components ----

class SegmentHits : public Component {
  public:
    long begins = 0, ends = 0;
    void onContactBegin(const Contact2D&) override { ++begins; }
    void onContactEnd(const Contact2D&) override { ++ends; }
};

std::string figureJson() {
    std::string json = R"({"name": "Figure", "children": [)";
    for (int i = 0; i < kSegments; ++i) {
        const Segment& s = kFigure[i];
        char buf[768];
        std::string collider =
            s.size.x == 0 ? R"({"type": "CircleCollider2D", "radius": )" + std::to_string(s.size.y) + "}"
                          : R"({"type": "BoxCollider2D", "size": [)" + std::to_string(s.size.x) + "," +
                                std::to_string(s.size.y) + "]}";
        std::string joint;
        if (s.parent >= 0) {
            Vec2 anchor = s.joint - s.centre;
            std::snprintf(
                buf, sizeof buf,
                R"(, {"type": "HingeJoint2D", "connectedBody": {"ref": "%s", "component": "RigidBody2D"},
                 "anchor": [%f, %f], "useLimits": true, "lowerAngle": %f, "upperAngle": %f})",
                kFigure[s.parent].name, anchor.x, anchor.y, -kLimit, kLimit);
            joint = buf;
        }
        std::snprintf(buf, sizeof buf, R"(%s{"name": "%s", "position": [%f, %f], "components": [
            {"type": "RigidBody2D", "mass": 0, "continuous": %s}, %s%s, {"type": "SegmentHits"}]})",
                      i ? "," : "", s.name, s.centre.x, s.centre.y, gSweepSegments ? "true" : "false",
                      collider.c_str(), joint.c_str());
        json += buf;
    }
    return json + "]}";
}

const char* kVehicleJson = R"({"name": "Buggy", "position": [-12, 1.2], "components": [
    {"type": "RigidBody2D", "mass": 5}, {"type": "BoxCollider2D", "size": [2.4, 0.4]},
    {"type": "WheelJoint2D", "anchor": [-0.9, -0.5], "connectedBody": {"ref": "Rear", "component": "RigidBody2D"},
     "motor": {"motorSpeed": -720, "maxMotorTorque": 200}, "useMotor": true, "suspension": {"frequency": 4}},
    {"type": "WheelJoint2D", "anchor": [0.9, -0.5], "connectedBody": {"ref": "Front", "component": "RigidBody2D"},
     "motor": {"motorSpeed": -720, "maxMotorTorque": 200}, "useMotor": true, "suspension": {"frequency": 4}}],
  "children": [
    {"name": "Rear", "position": [-0.9, -0.5], "components": [
      {"type": "RigidBody2D", "mass": 0, "continuous": true}, {"type": "CircleCollider2D", "radius": 0.4, "friction": 1}]},
    {"name": "Front", "position": [0.9, -0.5], "components": [
      {"type": "RigidBody2D", "mass": 0, "continuous": true}, {"type": "CircleCollider2D", "radius": 0.4, "friction": 1}]}]})";

// Systems step in the order they were made: these two bracket the physics system inside the frame.
struct StepClock {
    std::chrono::steady_clock::time_point start;
    Times times;
};
StepClock gStepClock;
struct ClockStart : SceneSystem {
    using SceneSystem::SceneSystem;
    void physicsStep(float) override { gStepClock.start = std::chrono::steady_clock::now(); }
};
struct ClockStop : SceneSystem {
    using SceneSystem::SceneSystem;
    void physicsStep(float) override {
        auto d = std::chrono::steady_clock::now() - gStepClock.start;
        gStepClock.times.ms.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
};

struct EngineScene {
    LogCapture quiet;
    Runtime rt;
    explicit EngineScene(int n) {
        Registry::global().add<SegmentHits>("SegmentHits");
        rt.time().fixedDeltaTime = kDt;
        Scene& scene = rt.scene();
        scene.system<ClockStart>();
        Physics2D& physics = scene.system<Physics2D>();
        scene.system<ClockStop>();
        physics.setAllowSleeping(gSleep);
        physics.box2dWorld().SetContinuousPhysics(gToi);
        SceneFile::loadText(scene, R"({"name": "Ground", "position": [2000, -0.5], "components": [
            {"type": "BoxCollider2D", "size": [6000, 1]}]})",
                            "ground.json");
        Object& figure = rt.templates().add("bench/figure", figureJson());
        for (auto p : placements(n)) {
            Object& copy = scene.copy(figure, Vec3(p.at, 0), p.degrees);
            if (gPairwise) {
                auto colliders = copy.getAllInChildren<Collider2D>();
                for (size_t i = 0; i < colliders.size(); ++i)
                    for (size_t j = i + 1; j < colliders.size(); ++j)
                        physics.ignoreCollision(*colliders[i], *colliders[j]);
            } else {
                physics.ignoreCollisionsWithin(copy);
            }
        }
        Object& buggy = SceneFile::loadText(scene, kVehicleJson, "vehicle.json");
        // The wheel joints wait for the wheels' bodies, made after the chassis; switched off and on
        // they are made now, before the raw world is copied from this one.
        for (WheelJoint2D* j : buggy.getAll<WheelJoint2D>()) {
            j->setEnabled(false);
            j->setEnabled(true);
        }
    }
    void step() { rt.frame(kDt); }
    long begins() {
        long n = 0;
        for (SegmentHits* h : rt.scene().findAll<SegmentHits>()) n += h->begins;
        return n;
    }
};

// Both worlds step in turn, so a busy machine slows both alike.
void BM_Piles(benchmark::State& state) {
    int n = int(state.range(0));
    for (auto _ : state) {
        EngineScene engine(n);
        b2World& engineWorld = engine.rt.scene().system<Physics2D>().box2dWorld();
        std::unique_ptr<RawScene> rawMade =
            gOwnOrder ? std::make_unique<RawScene>(n) : std::make_unique<RawScene>(engineWorld);
        RawScene& raw = *rawMade;
        Times rawTimes, frameTimes;
        gStepClock.times.ms.clear();
        for (int i = 0; i < gSteps; ++i) {
            timeStep(rawTimes, [&] { raw.step(); });
            timeStep(frameTimes, [&] { engine.step(); });
        }
        Times& stepTimes = gStepClock.times;
        Result r{rawTimes.median(),
                 rawTimes.p95(),
                 stepTimes.median(),
                 stepTimes.p95(),
                 frameTimes.median(),
                 frameTimes.p95(),
                 rawTimes.from(kDropSteps).p95(),
                 stepTimes.from(kDropSteps).p95()};
        gResults[n] = r;
        state.counters["raw_median_ms"] = r.rawMedian;
        state.counters["raw_p95_ms"] = r.rawP95;
        state.counters["engine_median_ms"] = r.engineMedian;
        state.counters["engine_p95_ms"] = r.engineP95;
        state.counters["frame_median_ms"] = r.frameMedian;
        state.counters["ratio_median"] = r.engineMedian / r.rawMedian;
        state.counters["raw_begins"] = double(raw.contacts.begins);
        state.counters["engine_begins"] = double(engine.begins());
        state.counters["poses_apart"] = double(posesApart(raw.world, engineWorld));
        double total = 0;
        for (double m : stepTimes.ms) total += m;
        state.SetIterationTime(total / 1000);
    }
}

// engine = the physics system's step inside the frame (sync, Box2D, write-back, hooks);
// frame = the whole engine frame around it (the scene's passes over every component too).
void printSummary() {
    std::printf("\n%-5s %8s %8s | %8s %8s %6s %6s | %9s %6s | %9s %9s\n", "N", "raw med", "raw p95",
                "eng med", "eng p95", "ratio", "p95 r.", "frame med", "ratio", "raw p95 *", "eng p95 *");
    for (auto& [n, r] : gResults)
        std::printf("%-5d %8.3f %8.3f | %8.3f %8.3f %6.3f %6.3f | %9.3f %6.3f | %9.3f %9.3f\n", n,
                    r.rawMedian, r.rawP95, r.engineMedian, r.engineP95, r.engineMedian / r.rawMedian,
                    r.engineP95 / r.rawP95, r.frameMedian, r.frameMedian / r.rawMedian, r.rawPilesP95,
                    r.enginePilesP95);
    std::printf("(ms per step; * = after the first %zu steps, the figures awake in their piles)\n",
                kDropSteps);
}

} // namespace

BENCHMARK(BM_Piles)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Arg(500)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--steps=", 8) == 0)
            gSteps = std::max(20, std::atoi(argv[i] + 8));
        else if (std::strcmp(argv[i], "--sleep") == 0)
            gSleep = true;
        else if (std::strcmp(argv[i], "--pairwise") == 0)
            gPairwise = true;
        else if (std::strcmp(argv[i], "--sweep-segments") == 0)
            gSweepSegments = true;
        else if (std::strcmp(argv[i], "--toi") == 0)
            gToi = true;
        else if (std::strcmp(argv[i], "--own-order") == 0)
            gOwnOrder = true;
        else
            rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    return 0;
}
