#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics2d/Contact2D.h"

namespace engine {

// The world's contact listener. Box2D reports fixture pairs; this keeps, per pair of colliders, how
// many of their fixture pairs touch, and records a begin when the first starts and an end when the
// last stops. It only records: hooks run later, when the world may change freely.
class ContactRecorder2D : public b2ContactListener {
  public:
    struct Event {
        bool begin = true;
        bool sensor = false;
        Handle a, b; // colliders of fixture A and fixture B
        std::vector<ContactPoint2D> points;
        Vec2 normal{0, 0}; // from A toward B
        Vec2 velocityA{0, 0}, velocityB{0, 0};
    };
    struct SensorPair {
        Handle a, b;
    };

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Events since the last call, in the order Box2D reported them.
    std::vector<Event> takeEvents();
    // Trigger pairs touching now.
    std::vector<SensorPair> sensorPairs() const;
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
    std::unordered_map<Key, PairState, KeyHash> contacts_;
    std::unordered_map<Key, PairState, KeyHash> sensors_;
    std::vector<Event> events_;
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
