#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {
class RigidBody2D;
}

namespace game {

// The scene's bodies, gathered again only when its objects or components change: a run's check is
// taken every frame, and walking every component for its bodies cost more than the rest of a
// headless frame.
struct WorldBodies {
    uint64_t version = 0; // the scene's structure version they were gathered at (0: never)
    std::vector<engine::RigidBody2D*> bodies;
};

// What a recording keeps of the world every so many frames: hashes of every body's state, each kind
// apart so that a mismatch can say what drifted, and the run's score counters as they are.
struct WorldCheck {
    long frame = 0; // frames of the run done when it was taken
    int bodies = 0;
    uint64_t positions = 0, angles = 0, velocities = 0, spins = 0;
    int impacts = 0, fractures = 0, severed = 0, score = 0;
    float flyTime = 0;

    static WorldCheck of(engine::Scene& scene, long frame);
    static WorldCheck of(engine::Scene& scene, long frame, WorldBodies& bodies);
    uint64_t hash() const;
    // "" when equal; otherwise what differs, in words ("impact points 12, recorded 14; body positions").
    std::string differences(const WorldCheck& recorded) const;
    bool operator==(const WorldCheck& o) const { return differences(o).empty(); }
};

// FNV-1a, 64 bits: small, stable across platforms and builds.
struct Fnv64 {
    uint64_t value = 0xcbf29ce484222325ull;
    void add(const void* data, size_t n);
    void add(const std::string& s) { add(s.data(), s.size()); }
    void addFloat(float f);
};

std::string hex64(uint64_t v);

} // namespace game
