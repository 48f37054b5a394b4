#include "engine/render/ImageEffects.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Colour-fringe shift at the corners, as a fraction of the distance from the centre.
constexpr float kFringe = 0.006f;
// Width of the soft band between untouched and black, in units of the centre-to-corner distance.
constexpr float kBand = 0.9f;
// Where the band ends (full dark) at intensity 0, beyond the corners so nothing is black yet.
constexpr float kOpenEdge = 1.3f;

float smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

uint32_t channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xffu; }

} // namespace

void applyVignette(PixelFrame frame, float intensity, std::vector<uint32_t>& scratch) {
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    if (intensity <= 0 || frame.width <= 0 || frame.height <= 0) return;
    // The dark edge moves in from beyond the corners (0) to the centre (1); the overall strength
    // reaches full at 0.5, so small intensities stay a gentle frame. The fringe fades in quickly
    // rather than popping up at full size when the effect turns on.
    const float edge = (1 - intensity) * kOpenEdge;
    const float strength = std::min(1.0f, 2 * intensity);
    const float fringe = kFringe * std::min(1.0f, 5 * intensity);

    // Both the darkening and the fringe depend only on the squared distance from the centre
    // (0 there, 1 in the corners), so they are tabulated once per call instead of per pixel.
    constexpr int kSteps = 4096;
    std::array<uint16_t, kSteps + 1> keep; // brightness kept, 256 = all
    std::array<float, kSteps + 1> spread;  // fringe shift as a fraction of the offset from the centre
    for (int i = 0; i <= kSteps; ++i) {
        float d = std::sqrt(float(i) / kSteps);
        keep[i] = uint16_t(std::lround(256 * (1 - strength * smoothstep(edge - kBand, edge, d))));
        spread[i] = fringe * d;
    }
    const float cx = frame.width * 0.5f, cy = frame.height * 0.5f;
    auto squared = [](float offset, float half) { return 0.5f * (offset / half) * (offset / half); };

    scratch.resize(size_t(frame.width) * size_t(frame.height));
    for (int y = 0; y < frame.height; ++y)
        std::copy_n(&frame.at(0, y), frame.width, scratch.begin() + long(y) * frame.width);
    const int maxX = frame.width - 1, maxY = frame.height - 1;
    auto sample = [&](float x, float y) {
        return scratch[size_t(std::clamp(int(y), 0, maxY)) * size_t(frame.width) +
                       size_t(std::clamp(int(x), 0, maxX))];
    };
    auto scale = [](uint32_t v, uint32_t k) { return (v * k + 128) >> 8; };

    for (int y = 0; y < frame.height; ++y) {
        const float py = float(y) + 0.5f - cy, rowTerm = squared(py, cy);
        const uint32_t* here = scratch.data() + size_t(y) * size_t(frame.width);
        for (int x = 0; x < frame.width; ++x) {
            const float px = float(x) + 0.5f - cx;
            int step = std::min(kSteps, int((squared(px, cx) + rowTerm) * kSteps + 0.5f));
            uint32_t k = keep[step];
            float f = spread[step];
            uint32_t r, b;
            if (std::fabs(px * f) < 0.5f && std::fabs(py * f) < 0.5f) {
                if (k == 256) continue; // untouched near the centre
                r = channel(here[x], 16), b = channel(here[x], 0);
            } else {
                // Red comes from a little farther out, blue from a little farther in.
                r = channel(sample(float(x) + 0.5f + px * f, float(y) + 0.5f + py * f), 16);
                b = channel(sample(float(x) + 0.5f - px * f, float(y) + 0.5f - py * f), 0);
            }
            uint32_t g = channel(here[x], 8);
            frame.at(x, y) = (here[x] & 0xff000000u) | scale(r, k) << 16 | scale(g, k) << 8 | scale(b, k);
        }
    }
}

void applyGrayscale(PixelFrame frame, float rampOffset) {
    const int shift = int(std::lround(std::clamp(rampOffset, -2.0f, 2.0f) * 255));
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            uint32_t& p = frame.at(x, y);
            int luma = int((77 * channel(p, 16) + 150 * channel(p, 8) + 29 * channel(p, 0) + 128) >> 8);
            auto v = uint32_t(std::clamp(luma + shift, 0, 255));
            p = (p & 0xff000000u) | v << 16 | v << 8 | v;
        }
    }
}

} // namespace engine
