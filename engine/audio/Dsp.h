#pragma once
#include <cstdint>
#include <vector>

// Building blocks of the synthesiser. Everything is deterministic: the same seed gives the same
// samples on every machine (no std distributions, whose output the standard leaves open).
namespace engine::dsp {

constexpr float sampleRate = 44100.0f;
constexpr float pi = 3.14159265358979f;

// White noise in [-1, 1).
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next();

  private:
    std::uint32_t state_;
};

// RBJ biquad, transposed direct form II; retuning keeps the state, so sweeps stay smooth.
class Biquad {
  public:
    void lowPass(float hz, float q);
    void highPass(float hz, float q);
    // Peak gain 1 at the centre.
    void bandPass(float hz, float q);
    float process(float x);

  private:
    void set(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

class OnePoleLowPass {
  public:
    void setCutoff(float hz);
    float process(float x);

  private:
    float a_ = 1, y_ = 0;
};

// Band-limited (polyBLEP) sawtooth with a free-running phase.
class Saw {
  public:
    float next(float hz);

  private:
    float phase_ = 0;
};

// A sine whose frequency may glide without phase jumps.
class Sine {
  public:
    explicit Sine(float phase = 0) : phase_(phase) {}
    float next(float hz);

  private:
    float phase_;
};

float lerp(float a, float b, float t);
// Exponential glide from `from` to `to` as t goes 0..1 (pitch moves evenly in octaves).
float glide(float from, float to, float t);
// Rises linearly over `attack` seconds, then decays by e every `decay` seconds.
float attackDecay(float t, float attack, float decay);

// Short ramps at both ends so that a one-shot starts and stops without a click.
void fadeEdges(std::vector<float>& samples, float fadeInSeconds, float fadeOutSeconds);
// Scales to the given peak; silence stays silence.
void normalize(std::vector<float>& samples, float peak);

} // namespace engine::dsp
