/*
 * Builds sine clips and measures sample vectors for level, peak and pitch, all at one fixed sample
 * rate. The measurements treat their input as a single channel, so stereo output has to go through
 * leftChannel first.
 */
#pragma once
// Measurements on rendered or synthesised sound, shared by the audio tests.
#include "engine/audio/SoundClip.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace audiotest {

constexpr float rate = 44100.0f;

inline std::shared_ptr<engine::SoundClip> sineClip(float hz, float seconds, float amplitude = 0.5f,
                                                   const std::string& name = "sine") {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude *
               static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return std::make_shared<engine::SoundClip>(name, std::move(s));
}

inline std::vector<float> leftChannel(const std::vector<float>& interleaved) {
    std::vector<float> left;
    for (size_t i = 0; i < interleaved.size(); i += 2) left.push_back(interleaved[i]);
    return left;
}

// Measures the half-open range from..to, with the end cut to the vector's size. An empty range
// gives 0 instead of dividing by zero.
inline float rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    if (from >= to) return 0.0f;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / double(to - from)));
}

inline float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// Upward zero crossings per second: the frequency of a clean tone.
inline float zeroCrossingHz(const std::vector<float>& s) {
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
    // Needs at least one sample. For example, 220 crossings in 22050 samples give 440 Hz.
    return crossings * rate / static_cast<float>(s.size());
}

// The frequency whose period best repeats the signal, searched between lowHz and highHz.
inline float autocorrelationHz(const std::vector<float>& s, float lowHz, float highHz) {
    // A higher pitch means a shorter lag, so the bounds swap: 40 to 120 Hz searches lags 367 to
    // 1102.
    const size_t minLag = static_cast<size_t>(rate / highHz), maxLag = static_cast<size_t>(rate / lowHz);
    double best = -1;
    size_t bestLag = minLag;
    for (size_t lag = minLag; lag <= maxLag && lag < s.size(); ++lag) {
        double dot = 0, energy = 0;
        for (size_t i = 0; i + lag < s.size(); ++i) {
            dot += double(s[i]) * s[i + lag];
            energy += double(s[i]) * s[i] + double(s[i + lag]) * s[i + lag];
        }
        // Dividing by the energy of both overlapping parts makes an exact repeat score 1 at any
        // lag, though longer lags compare fewer samples.
        const double score = energy > 0 ? 2 * dot / energy : 0;
        // Strictly greater, so the shortest lag wins a tie.
        if (score > best) best = score, bestLag = lag;
    }
    return rate / static_cast<float>(bestLag);
}

} // namespace audiotest
