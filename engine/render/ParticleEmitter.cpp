/*
 * Simulates and draws a fixed-size pool of particles. Starting seeds the random state and may
 * release a burst; each frame then ages and moves the living particles before releasing the new
 * ones that are due, and drawing blends colour and size by age. Slots are reused once their
 * particle dies, and liveEnd_ marks one past the highest slot in use so that the frame update can
 * stop early. Spawning, clearing and updating all have to keep that mark right.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ColorOps.h"
#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace engine {

void ParticleEmitter::fields(FieldList<ParticleEmitter>& f) {
    f.base<Renderer>()
        .add("emit", &ParticleEmitter::emit)
        .add("rate", &ParticleEmitter::rate)
        .add("burst", &ParticleEmitter::burst)
        .add("lifetime", &ParticleEmitter::lifetime)
        .add("startSpeed", &ParticleEmitter::startSpeed)
        .add("speedSpread", &ParticleEmitter::speedSpread)
        .add("spread", &ParticleEmitter::spread)
        .add("gravity", &ParticleEmitter::gravity)
        .add("startColor", &ParticleEmitter::startColor)
        .add("endColor", &ParticleEmitter::endColor)
        .add("startSize", &ParticleEmitter::startSize)
        .add("endSize", &ParticleEmitter::endSize)
        .add("maxParticles", &ParticleEmitter::maxParticles)
        .add("worldSpace", &ParticleEmitter::worldSpace)
        .add("seed", &ParticleEmitter::seed);
    f.method("Play", &ParticleEmitter::play).method("Stop", &ParticleEmitter::stop);
}

float ParticleEmitter::random01() {
    // xorshift32: tiny, fast and the same on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return float(state_ >> 8) / float(1u << 24);
}

void ParticleEmitter::onStart() {
    if (seed) {
        state_ = seed;
    } else {
        // Where the emitter is and starts from is the same in every run, and differs between the
        // copies of one effect, so their particles do not fly in step.
        Vec2 at = transform().position2();
        uint32_t bits[2];
        // Takes the raw bits of both coordinates, so even a tiny difference in position changes
        // the seed. The separate multipliers keep x and y from cancelling out when they are equal.
        std::memcpy(bits, &at, sizeof bits);
        state_ = uint32_t(std::hash<std::string>{}(object().path())) ^ (bits[0] * 0x85ebca6bu) ^
                 (bits[1] * 0xc2b2ae35u);
    }
    // Xorshift cannot leave zero: every later number would be zero too.
    if (state_ == 0) state_ = 1;
    if (emit) emitNow(burst);
}

// Each call releases another burst, even when the emitter is already running.
void ParticleEmitter::play() {
    emit = true;
    emitNow(burst);
}

// Particles already in flight live out their time; clear() removes them at once.
void ParticleEmitter::stop() { emit = false; }

void ParticleEmitter::clear() {
    for (Particle& p : pool_) p.alive = false;
    pending_ = 0;
    liveEnd_ = 0;
}

int ParticleEmitter::aliveCount() const {
    return int(std::count_if(pool_.begin(), pool_.end(), [](const Particle& p) { return p.alive; }));
}

std::vector<Vec2> ParticleEmitter::particlePositions() const {
    std::vector<Vec2> out;
    for (const Particle& p : pool_)
        if (p.alive) out.push_back(p.position);
    return out;
}

void ParticleEmitter::emitNow(int count) {
    for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleEmitter::spawnOne() {
    if (state_ == 0) state_ = seed ? seed : 1; // emitting before the first frame
    // The pool follows maxParticles at each spawn. Lowering it cuts off the last slots, living
    // particles included, so liveEnd_ has to be pulled back as well.
    pool_.resize(size_t(std::max(maxParticles, 0)));
    liveEnd_ = std::min(liveEnd_, pool_.size());
    // Taking the lowest free slot keeps the used range short. When the pool is full the new
    // particle is dropped and the old ones stay.
    auto free = std::find_if(pool_.begin(), pool_.end(), [](const Particle& p) { return !p.alive; });
    if (free == pool_.end()) return;
    liveEnd_ = std::max(liveEnd_, size_t(free - pool_.begin()) + 1);
    // Spread is the full angle, centred on up: 1 gives -0.5 to 0.5. A startSpeed of 4 with
    // speedSpread 0.25 gives speeds from 3 to 5. Angle is drawn before speed, and swapping them
    // would change the effect a given seed produces.
    float angle = (random01() - 0.5f) * spread;
    float speed = startSpeed * (1 + (random01() * 2 - 1) * speedSpread);
    Vec2 up = worldSpace ? Vec2(transform().up()) : Vec2(0, 1);
    // Normalizing a zero vector would put NaN into the velocity.
    if (glm::length(up) > 0) up = glm::normalize(up);
    Particle& p = *free;
    p.position = worldSpace ? transform().position2() : Vec2(0);
    p.velocity = rotate(up, angle) * speed;
    p.age = 0;
    // The floor keeps draw() from dividing by zero when lifetime is 0.
    p.life = std::max(lifetime, 1e-3f);
    p.alive = true;
}

void ParticleEmitter::onFrame() {
    float dt = time().deltaTime;
    if (dt <= 0) return;
    size_t end = 0;
    for (size_t i = 0; i < liveEnd_; ++i) {
        Particle& p = pool_[i];
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.alive = false;
            continue;
        }
        // Velocity changes first, so the move already includes this frame's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        end = i + 1;
    }
    // Shrinks the mark to the last survivor, so dead slots at the end are not visited again.
    liveEnd_ = end;
    if (!emit || rate <= 0) return;
    // The fraction carries over between frames: a rate of 10 at 0.25 s is 2.5, so two particles
    // now and 0.5 kept, then three next time. Emitting after the update means new particles start
    // at age 0.
    pending_ += rate * dt;
    int due = int(pending_);
    pending_ -= float(due);
    emitNow(due);
}

void ParticleEmitter::draw(RenderContext& context) {
    const glm::mat4 m = transform().worldMatrix();
    float ppu = context.view.pixelsPerUnit();
    for (const Particle& p : pool_) {
        if (!p.alive) continue;
        float t = p.age / p.life;
        Color c = lerp(startColor, endColor, t);
        // Sizes are diameters: halfway from 0.4 to 0.2 is 0.3, a radius of 0.15 units. The
        // object's own scale does not affect it, even in local space.
        float radius = (startSize + (endSize - startSize) * t) * 0.5f * ppu;
        if (c.a <= 0 || radius <= 0) continue;
        Vec2 at = worldSpace ? context.toScreen(p.position) : context.toScreen(m, p.position);
        context.draw.fillCircle(at, radius, c);
    }
}

} // namespace engine
