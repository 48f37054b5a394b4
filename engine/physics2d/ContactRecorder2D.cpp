#include "engine/physics2d/ContactRecorder2D.h"

#include "engine/physics2d/Box2DConvert.h"

namespace engine {

ContactRecorder2D::Key ContactRecorder2D::keyOf(Handle a, Handle b) {
    uint64_t x = packHandle(a), y = packHandle(b);
    return x < y ? Key{x, y} : Key{y, x};
}

void ContactRecorder2D::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Handle a = unpackHandle(fa->GetUserData().pointer), b = unpackHandle(fb->GetUserData().pointer);
    bool sensor = fa->IsSensor() || fb->IsSensor();
    auto& pairs = sensor ? sensors_ : contacts_;
    PairState& state = pairs[keyOf(a, b)];
    if (state.touching++ > 0) return;
    state.a = a;
    state.b = b;

    Event e;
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
        int n = contact->GetManifold()->pointCount;
        for (int i = 0; i < n; ++i)
            e.points.push_back({fromB2(world.points[i]), e.normal, world.separations[i]});
    }
    events_.push_back(std::move(e));
}

void ContactRecorder2D::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Handle a = unpackHandle(fa->GetUserData().pointer), b = unpackHandle(fb->GetUserData().pointer);
    bool sensor = fa->IsSensor() || fb->IsSensor();
    auto& pairs = sensor ? sensors_ : contacts_;
    auto it = pairs.find(keyOf(a, b));
    if (it == pairs.end() || --it->second.touching > 0) return;
    pairs.erase(it);
    Event e;
    e.begin = false;
    e.sensor = sensor;
    e.a = a;
    e.b = b;
    events_.push_back(std::move(e));
}

std::vector<ContactRecorder2D::Event> ContactRecorder2D::takeEvents() {
    std::vector<Event> out;
    out.swap(events_);
    return out;
}

std::vector<ContactRecorder2D::SensorPair> ContactRecorder2D::sensorPairs() const {
    std::vector<SensorPair> out;
    out.reserve(sensors_.size());
    for (auto& [key, state] : sensors_) out.push_back({state.a, state.b});
    return out;
}

} // namespace engine
