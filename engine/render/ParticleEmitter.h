#pragma once
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

template <class T> class FieldList;

// Round particles thrown out along the object's up direction. A fixed pool of `maxParticles` is
// reused; when it is full, new particles are skipped. Simulated in game time, so they freeze at
// time scale 0. The random sequence is fixed per emitter, so runs repeat exactly.
class ParticleEmitter : public Renderer {
  public:
    bool emit = true;      // continuous emission at `rate`
    float rate = 10;       // particles per second while emitting
    int burst = 0;         // particles thrown at once when the emitter starts or plays
    float lifetime = 1;    // seconds
    float startSpeed = 2;  // world units per second
    float speedSpread = 0; // fraction: each speed varies by up to this much either way
    float spread = 30;     // degrees: full width of the cone around the object's up direction
    Vec2 gravity{0, 0};    // acceleration, world units per second squared
    Color startColor;      // at birth, shading linearly to endColor at death
    Color endColor{1, 1, 1, 0};
    float startSize = 0.2f; // diameter, world units, shrinking or growing linearly to endSize
    float endSize = 0.05f;
    int maxParticles = 100;
    // Otherwise particles move with the object after they are born.
    bool worldSpace = true;
    uint32_t seed = 0; // 0: derived from the emitter's place in the scene

    static void fields(FieldList<ParticleEmitter>& f);

    void onStart() override;
    void onFrame() override;
    void draw(RenderContext& context) override;

    // Starts emitting and throws a burst.
    void play();
    // Stops emitting; particles in the air live out their lives.
    void stop();
    void emitNow(int count);
    void clear();
    int aliveCount() const;
    // Where the living particles are: world positions, or local ones when not worldSpace.
    std::vector<Vec2> particlePositions() const;
    bool isAlive() const { return emit || aliveCount() > 0; }

  private:
    struct Particle {
        Vec2 position, velocity; // world, or the object's local space when not worldSpace
        float age = 0, life = 0;
        bool alive = false;
    };
    float random01();
    void spawnOne();

    std::vector<Particle> pool_;
    size_t liveEnd_ = 0; // no particle at or after this slot is alive: a spent effect costs no walk
    float pending_ = 0; // fractional particles owed by the rate
    uint32_t state_ = 0;
};

} // namespace engine
