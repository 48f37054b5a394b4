/*
 * Turns Box2D's callbacks per fixture pair into one begin and one end per pair of colliders.
 * BeginContact and EndContact count under a shared key, sensors in sensors_ and solid contacts in
 * contacts_, and append to events_ only when a pair's count leaves zero or returns to it.
 * takeEvents hands that batch over, and sensorPairs lists the trigger pairs still touching.
 */
#include "engine/physics2d/ContactRecorder2D.h"

#include "engine/physics2d/Box2DConvert.h"

namespace engine {

// Sorts the packed handles so that either fixture order finds the same count: 7 and 3 give {3, 7},
// as do 3 and 7.
ContactRecorder2D::Key ContactRecorder2D::keyOf(Handle a, Handle b) {
    uint64_t x = packHandle(a), y = packHandle(b);
    return x < y ? Key{x, y} : Key{y, x};
}

ContactPoints2D ContactRecorder2D::Event::pointsAlong(Vec2 towardSelf) const {
    ContactPoints2D out;
    for (int i = 0; i < pointCount; ++i) out.push_back({points[i], towardSelf, separations[i]});
    return out;
}

void ContactRecorder2D::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Handle a = unpackHandle(fa->GetUserData().pointer), b = unpackHandle(fb->GetUserData().pointer);
    bool sensor = fa->IsSensor() || fb->IsSensor();
    const Key key = keyOf(a, b);
    if (sensor) {
        PairState& state = sensors_[key];
        if (state.touching++ > 0) return;
        state.a = a;
        state.b = b;
    } else if (contacts_.add(key.first, key.second) > 0) {
        return;
    }

    Event& e = events_.emplace_back();
    e.begin = true;
    e.sensor = sensor;
    e.a = a;
    e.b = b;
    // Inside Step this runs before the solver, so these are the velocities the bodies arrived with.
    e.velocityA = fromB2(fa->GetBody()->GetLinearVelocity());
    e.velocityB = fromB2(fb->GetBody()->GetLinearVelocity());
    if (!sensor) {
        b2WorldManifold world;
        contact->GetWorldManifold(&world);
        e.normal = fromB2(world.normal);
        e.pointCount = uint8_t(contact->GetManifold()->pointCount);
        for (int i = 0; i < e.pointCount; ++i) {
            e.points[i] = fromB2(world.points[i]);
            e.separations[i] = world.separations[i];
        }
    }
}

void ContactRecorder2D::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Handle a = unpackHandle(fa->GetUserData().pointer), b = unpackHandle(fb->GetUserData().pointer);
    bool sensor = fa->IsSensor() || fb->IsSensor();
    const Key key = keyOf(a, b);
    if (sensor) {
        auto it = sensors_.find(key);
        // With two fixture pairs touching, the first end takes the count from 2 to 1 and returns;
        // the second reaches 0 and records the end.
        if (it == sensors_.end() || --it->second.touching > 0) return;
        sensors_.erase(it);
    } else if (contacts_.remove(key.first, key.second) != 0) {
        return;
    }
    Event& e = events_.emplace_back();
    e.begin = false;
    e.sensor = sensor;
    e.a = a;
    e.b = b;
}

const std::vector<ContactRecorder2D::Event>& ContactRecorder2D::takeEvents() {
    taken_.clear();
    // events_ gets the emptied buffer back, so events added while the caller walks taken_ leave
    // that walk undisturbed.
    taken_.swap(events_);
    return taken_;
}

const std::vector<ContactRecorder2D::SensorPair>& ContactRecorder2D::sensorPairs() {
    touchingSensors_.clear();
    for (auto& [key, state] : sensors_) touchingSensors_.push_back({state.a, state.b});
    return touchingSensors_;
}

} // namespace engine
