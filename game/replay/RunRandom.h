#pragma once
#include <cstdint>

#include "engine/runtime/Runtime.h"

namespace game {

// The one source of chance for a run: every random draw of the game (which cry, how a copy turns)
// comes from here, so a run with the same seed and input draws the same values, on any platform.
// It starts over from the seed at every scene load, so what the menu drew never shifts a match.
class RunRandom : public engine::Service {
  public:
    // The runtime's generator, made on first use with seed 0.
    static RunRandom& of(engine::Runtime& runtime);
    // The seed for this and every later scene; restarts the sequence for the current scene.
    static void setSeed(engine::Runtime& runtime, uint64_t seed);

    explicit RunRandom(uint64_t seed, int sceneIndex);
    uint64_t seed() const { return seed_; }
    void restart(int sceneIndex);

    uint32_t next();
    // Uniform over [0, n); 0 for n = 0. Rejection keeps it free of modulo bias.
    uint32_t below(uint32_t n);
    // Uniform over [lo, hi].
    int between(int lo, int hi);

  private:
    uint64_t seed_;
    uint64_t state_ = 0;
};

} // namespace game
