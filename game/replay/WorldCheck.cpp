/*
 * Condenses the state of a scene's bodies and its score into a small record that can be compared
 * with a recorded one. Floats are hashed by their bits, so even a rounding difference counts as
 * drift.
 */
#include "game/replay/WorldCheck.h"

#include <cstdio>
#include <cstring>

#include "engine/physics2d/RigidBody2D.h"
#include "game/core/IGameManager.h"

namespace game {

void Fnv64::add(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        // FNV-1a mixes the byte in before multiplying; the other order would give different hashes
        // and break comparison with stored ones.
        value ^= p[i];
        value *= 0x100000001b3ull;
    }
}

void Fnv64::addFloat(float f) {
    if (f == 0) f = 0; // -0 and +0 are the same state
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    add(&bits, sizeof bits);
}

std::string hex64(uint64_t v) {
    // Sixteen digits and the terminator. Leading zeros are kept, so 255 becomes 00000000000000ff.
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}

WorldCheck WorldCheck::of(engine::Scene& scene, long frame) {
    WorldBodies bodies;
    return of(scene, frame, bodies);
}

// `bodies` must stay with one scene, since only the version is compared and not the scene. Its raw
// pointers are used only while that version is unchanged.
WorldCheck WorldCheck::of(engine::Scene& scene, long frame, WorldBodies& bodies) {
    WorldCheck c;
    c.frame = frame;
    Fnv64 pos, ang, vel, spin;
    // Creation order is the same in every run of the same input, inactive bodies included.
    if (bodies.version != scene.structureVersion()) {
        bodies.bodies = scene.findAll<engine::RigidBody2D>(true);
        bodies.version = scene.structureVersion();
    }
    for (engine::RigidBody2D* body : bodies.bodies) {
        ++c.bodies;
        const engine::Vec2 p = body->position(), v = body->velocity();
        pos.addFloat(p.x);
        pos.addFloat(p.y);
        ang.addFloat(body->rotation());
        vel.addFloat(v.x);
        vel.addFloat(v.y);
        spin.addFloat(body->angularVelocity());
    }
    c.positions = pos.value;
    c.angles = ang.value;
    c.velocities = vel.value;
    c.spins = spin.value;
    // Without a manager the counters stay 0.
    if (auto* m = scene.find<IGameManager>()) {
        c.impacts = m->scoreUdary;
        c.fractures = m->scorePerelomy;
        c.severed = m->scoreBodyParts;
        c.score = m->curentScore;
        c.flyTime = m->flyTime;
    }
    return c;
}

// The order of the fields is part of the result. `frame` is left out here and in differences(), so
// equal worlds taken at different frames count as equal.
uint64_t WorldCheck::hash() const {
    Fnv64 h;
    for (uint64_t v : {positions, angles, velocities, spins}) h.add(&v, sizeof v);
    for (int v : {bodies, impacts, fractures, severed, score}) h.add(&v, sizeof v);
    h.addFloat(flyTime);
    return h.value;
}

// operator== rests on this text being empty, so a new field takes part in equality only once it is
// compared here.
std::string WorldCheck::differences(const WorldCheck& r) const {
    std::string out;
    auto say = [&out](const std::string& s) { out += (out.empty() ? "" : "; ") + s; };
    auto number = [&](const char* what, auto now, auto was) {
        if (now != was)
            say(std::string(what) + " " + std::to_string(now) + ", recorded " + std::to_string(was));
    };
    number("bodies", bodies, r.bodies);
    number("impact points", impacts, r.impacts);
    number("fracture points", fractures, r.fractures);
    number("severed parts", severed, r.severed);
    number("run score", score, r.score);
    if (flyTime != r.flyTime)
        say("flight time " + std::to_string(flyTime) + " s, recorded " + std::to_string(r.flyTime) + " s");
    // A hash shows only that something changed, so these entries carry no numbers.
    if (positions != r.positions) say("body positions");
    if (angles != r.angles) say("body angles");
    if (velocities != r.velocities) say("body velocities");
    if (spins != r.spins) say("body spins");
    return out;
}

} // namespace game
