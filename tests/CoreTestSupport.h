/*
 * Supplies components that make the engine's behaviour visible to a test. Probe and EarlyProbe
 * append their lifecycle hooks to one shared list, so the order of calls across objects can be
 * compared, while Gauge and its nested Spring give the field loader numbers, vectors and bounds to
 * work on. registerProbes() has to run before a scene names these types. The list lasts as long as
 * the process, and nothing here empties it between tests.
 */
#pragma once
// Small probe components shared by the engine core tests.
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace coretest {

// Every hook call, as "name:hook", in order.
std::vector<std::string>& events();

class Probe : public engine::Component {
  public:
    std::string label;
    engine::Ref<engine::Object> target;
    engine::Ref<Probe> peer;
    std::vector<engine::Ref<engine::Object>> list;
    int steps = 0;
    int frames = 0;
    static void fields(engine::FieldList<Probe>& f) {
        f.add("label", &Probe::label)
            .ref("target", &Probe::target)
            .ref("peer", &Probe::peer)
            .add("list", &Probe::list);
        f.method("Poke", &Probe::Poke);
    }
    void Poke(int n) { events().push_back(label + ":poke" + std::to_string(n)); }
    void onCreate() override { events().push_back(label + ":create"); }
    void onEnable() override { events().push_back(label + ":enable"); }
    void onDisable() override { events().push_back(label + ":disable"); }
    void onStart() override { events().push_back(label + ":start"); }
    // Frames and physics steps are counted, not logged, which keeps the event list to lifecycle
    // hooks and pokes.
    void onFrame() override { ++frames; }
    void onPhysicsStep() override { ++steps; }
    void onDestroy() override { events().push_back(label + ":destroy"); }
};

// Runs before Probe in every hook kind.
class EarlyProbe : public Probe {
  public:
    static void fields(engine::FieldList<EarlyProbe>& f) {
        // Takes over Probe's fields, so both types accept the same JSON.
        f.base<Probe>();
        f.order(-50);
    }
};

// A value type inside a component, declared like a component's fields.
struct Spring {
    float stiffness = 1;
    int coils = 0;
    static void fields(engine::ValueFields<Spring>& f) {
        f.add("stiffness", &Spring::stiffness).alias("k").range(0, 100);
        f.add("coils", &Spring::coils);
    }
};

// Numbers of each kind, some with declared bounds.
class Gauge : public engine::Component {
  public:
    int count = 0;
    uint8_t small = 0;
    float size = 1;
    engine::Vec2 offset;
    engine::Color tint;
    std::vector<float> marks;
    Spring spring;
    engine::Curve ease;
    static void fields(engine::FieldList<Gauge>& f) {
        f.add("spring", &Gauge::spring).add("ease", &Gauge::ease);
        // A bound belongs to the field added just before it: size, offset and marks have one,
        // while count, small and tint do not.
        f.add("count", &Gauge::count)
            .add("small", &Gauge::small)
            .add("size", &Gauge::size)
            .range(0.01, 100)
            .add("offset", &Gauge::offset)
            .range(-1000, 1000)
            .add("tint", &Gauge::tint)
            .add("marks", &Gauge::marks)
            .atLeast(0);
    }
};

void registerProbes();

} // namespace coretest
