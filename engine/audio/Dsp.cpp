/*
 * Building blocks for synthesised sound: noise, filters and oscillators that work sample by
 * sample, curves for pitch and level, and passes over a finished buffer. Filters and oscillators
 * carry state from call to call, so each object should serve one stream in order. Changing a
 * cutoff replaces coefficients but keeps that state, so a filter can be swept while it runs.
 */
#include "engine/audio/Dsp.h"

#include <algorithm>
#include <cmath>

namespace engine::dsp {

// Xorshift generator; a state of 0 would stay 0 for good. The divisor is 2^23, so a shifted state
// of 0 gives -1 and 8388608 gives 0.
float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
}

namespace {
// The clamp keeps the angle above 0 and below half a turn, where its sine is positive and the
// filter formulas hold.
float angular(float hz) { return 2.0f * pi * std::clamp(hz, 10.0f, 0.45f * sampleRate) / sampleRate; }
} // namespace

void Biquad::set(float b0, float b1, float b2, float a0, float a1, float a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::lowPass(float hz, float q) {
    const float w = angular(hz), c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highPass(float hz, float q) {
    const float w = angular(hz), c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandPass(float hz, float q) {
    const float w = angular(hz), c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::process(float x) {
    const float y = b0_ * x + z1_;
    // Needs z2_ from the previous sample, so it must run before the next line overwrites it.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

void OnePoleLowPass::setCutoff(float hz) { a_ = 1.0f - std::exp(-angular(hz)); }

float OnePoleLowPass::process(float x) {
    y_ += a_ * (x - y_);
    return y_;
}

float Saw::next(float hz) {
    const float dt = std::clamp(hz / sampleRate, 0.0f, 0.5f);
    float value = 2.0f * phase_ - 1.0f;
    // polyBLEP: smooths the step so that the harmonics above Nyquist do not fold back.
    if (phase_ < dt) {
        // At phase 0 the raw value is -1 and this adds 1, giving 0, the middle of the jump. With
        // dt at 0 neither branch runs, so nothing is divided by 0.
        const float t = phase_ / dt;
        value -= t + t - t * t - 1.0f;
    } else if (phase_ > 1.0f - dt) {
        const float t = (phase_ - 1.0f) / dt;
        value -= t * t + t + t + 1.0f;
    }
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return value;
}

float Sine::next(float hz) {
    const float value = std::sin(2.0f * pi * phase_);
    phase_ += hz / sampleRate;
    phase_ -= std::floor(phase_);
    return value;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Moves by equal ratios, as pitch is heard: from 100 to 400, halfway is 200. Both ends must be
// above 0.
float glide(float from, float to, float t) { return from * std::pow(to / from, std::clamp(t, 0.0f, 1.0f)); }

// Rises in a straight line to 1, then falls to about 0.37 after each further decay time. An attack
// of 0 starts at 1.
float attackDecay(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

void fadeEdges(std::vector<float>& samples, float fadeInSeconds, float fadeOutSeconds) {
    const size_t n = samples.size();
    const size_t in = std::min(n, static_cast<size_t>(fadeInSeconds * sampleRate));
    const size_t out = std::min(n, static_cast<size_t>(fadeOutSeconds * sampleRate));
    // The first sample becomes 0, as does the last in the loop below; where short buffers make the
    // fades overlap, both factors apply.
    for (size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(i) / out;
}

void normalize(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples) largest = std::max(largest, std::abs(s));
    // Silence is left alone, which avoids dividing by 0.
    if (largest <= 0.0f) return;
    for (float& s : samples) s *= peak / largest;
}

} // namespace engine::dsp
