#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics2d/Contact2D.h"
#include "engine/physics2d/PairCounts2D.h"

namespace engine {

// The world's contact listener. Box2D reports fixture pairs; this keeps, per pair of colliders, how
// many of their fixture pairs touch, and records a begin when the first starts and an end when the
// last stops. It only records: hooks run later, when the world may change freely. Records are flat
// and their storage is reused, so a busy pile costs no allocation per contact per step.
class ContactRecorder2D : public b2ContactListener {
  public:
    struct Event {
        bool begin = true;
        bool sensor = false;
        uint8_t pointCount = 0;
        Handle a, b; // colliders of fixture A and fixture B
        Vec2 normal{0, 0}; // from A toward B
        Vec2 velocityA{0, 0}, velocityB{0, 0};
        Vec2 points[b2_maxManifoldPoints];
        float separations[b2_maxManifoldPoints] = {};
        // The world points, each with `normal` (the side's own direction).
        ContactPoints2D pointsAlong(Vec2 normal) const;
    };
    struct SensorPair {
        Handle a, b;
    };

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Events since the last call, in the order Box2D reported them; valid until the next call. Events
    // a hook causes meanwhile (a body destroyed) gather for the next call.
    const std::vector<Event>& takeEvents();
    // Trigger pairs touching now; valid until the next call.
    const std::vector<SensorPair>& sensorPairs();
    // Visits the other side of every trigger pair touching `collider`.
    template <class F> void forEachSensorPartner(Handle collider, F&& visit) const;

  private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct KeyHash {
        size_t operator()(const Key& k) const { return k.first * 0x9e3779b97f4a7c15ull ^ k.second; }
    };
    struct PairState {
        int touching = 0;
        Handle a, b;
    };
    static Key keyOf(Handle a, Handle b);
    PairCounts2D contacts_;
    // Walked in its own order for the stay hooks, so it keeps the container it had.
    std::unordered_map<Key, PairState, KeyHash> sensors_;
    std::vector<Event> events_;
    std::vector<Event> taken_;
    std::vector<SensorPair> touchingSensors_;
};

template <class F> void ContactRecorder2D::forEachSensorPartner(Handle collider, F&& visit) const {
    for (auto& [key, state] : sensors_) {
        if (state.a == collider)
            visit(state.b);
        else if (state.b == collider)
            visit(state.a);
    }
}

} // namespace engine
