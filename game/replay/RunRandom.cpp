#include "game/replay/RunRandom.h"

#include <memory>

#include "engine/core/Scene.h"

namespace game {

namespace {
// splitmix64: one multiply-xorshift per draw, well mixed even from seeds 0, 1, 2.
uint64_t mix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
} // namespace

RunRandom& RunRandom::of(engine::Runtime& runtime) {
    if (auto* r = runtime.service<RunRandom>()) return *r;
    RunRandom& r = runtime.setService(std::make_unique<RunRandom>(0, runtime.sceneIndex()));
    // The service lives as long as the runtime that keeps this hook.
    runtime.sceneLoaded.push_back([&r, &runtime](engine::Scene&) { r.restart(runtime.sceneIndex()); });
    return r;
}

void RunRandom::setSeed(engine::Runtime& runtime, uint64_t seed) {
    RunRandom& r = of(runtime);
    r.seed_ = seed;
    r.restart(runtime.sceneIndex());
}

RunRandom::RunRandom(uint64_t seed, int sceneIndex) : seed_(seed) { restart(sceneIndex); }

void RunRandom::restart(int sceneIndex) {
    state_ = seed_ ^ (uint64_t(uint32_t(sceneIndex + 1)) << 40);
    mix(state_);
}

uint32_t RunRandom::next() { return uint32_t(mix(state_) >> 32); }

uint32_t RunRandom::below(uint32_t n) {
    if (n == 0) return 0;
    const uint32_t limit = uint32_t(-n) % n; // draws under this would favour the low values
    for (;;) {
        const uint32_t v = next();
        if (v >= limit) return v % n;
    }
}

int RunRandom::between(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + int(below(uint32_t(hi - lo) + 1));
}

} // namespace game
