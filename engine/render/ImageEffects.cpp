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

void VignetteFilter::prepare(int width, int height, float intensity) {
    if (width == width_ && height == height_ && intensity == intensity_) return;
    if (width != width_ || height != height_) {
        // Distances from the centre (0 there, 1 in the corners) depend on the size only; fades
        // change the intensity every frame.
        distance_.resize(size_t(width) * size_t(height));
        const float cx = float(width) * 0.5f, cy = float(height) * 0.5f;
        for (int y = 0; y < height; ++y) {
            const float py = (float(y) + 0.5f - cy) / cy;
            for (int x = 0; x < width; ++x) {
                const float px = (float(x) + 0.5f - cx) / cx;
                distance_[size_t(y) * size_t(width) + size_t(x)] = std::sqrt(0.5f * (px * px + py * py));
            }
        }
    }
    width_ = width, height_ = height, intensity_ = intensity;
    // The dark edge moves in from beyond the corners (0) to the centre (1); the overall strength
    // reaches full at 0.5, so small intensities stay a gentle frame. The fringe fades in quickly
    // rather than popping up at full size when the effect turns on.
    const float edge = (1 - intensity) * kOpenEdge;
    const float strength = std::min(1.0f, 2 * intensity);
    const float fringe = kFringe * std::min(1.0f, 5 * intensity);
    const float cx = float(width) * 0.5f, cy = float(height) * 0.5f;
    taps_.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const float py = float(y) + 0.5f - cy;
        for (int x = 0; x < width; ++x) {
            const float px = float(x) + 0.5f - cx;
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const float d = distance_[i];
            const float shift = fringe * d;
            auto offset = [shift](float p) {
                return int8_t(std::clamp(std::floor(0.5f + p * shift), -127.0f, 127.0f));
            };
            taps_[i] = {uint16_t(std::lround(256 * (1 - strength * smoothstep(edge - kBand, edge, d)))),
                        offset(px), offset(py)};
        }
    }
    // Each row's longest run of taps that change nothing, which apply() steps over.
    untouched_.resize(size_t(height));
    for (int y = 0; y < height; ++y) {
        const Tap* row = &taps_[size_t(y) * size_t(width)];
        std::pair<int, int> best{0, 0};
        for (int x = 0; x < width;) {
            if (!row[x].identity()) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && row[end].identity()) ++end;
            if (end - x > best.second - best.first) best = {x, end};
            x = end;
        }
        untouched_[size_t(y)] = best;
    }
}

void VignetteFilter::apply(PixelFrame frame, float intensity) {
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    if (intensity <= 0 || frame.width <= 0 || frame.height <= 0) return;
    prepare(frame.width, frame.height, intensity);
    const int w = frame.width, h = frame.height;
    source_.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) std::copy_n(&frame.at(0, y), w, source_.begin() + long(y) * w);
    auto sample = [&](int x, int y) {
        return source_[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))];
    };
    auto scale = [](uint32_t v, uint32_t k) { return (v * k + 128) >> 8; };
    for (int y = 0; y < h; ++y) {
        const Tap* taps = &taps_[size_t(y) * size_t(w)];
        const uint32_t* here = &source_[size_t(y) * size_t(w)];
        uint32_t* out = &frame.at(0, y);
        auto run = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                const Tap t = taps[x];
                if (t.identity()) continue;
                uint32_t k = t.keep;
                uint32_t r = channel(t.dx || t.dy ? sample(x + t.dx, y + t.dy) : here[x], 16);
                uint32_t b = channel(t.dx || t.dy ? sample(x - t.dx, y - t.dy) : here[x], 0);
                out[x] = (here[x] & 0xff000000u) | scale(r, k) << 16 | scale(channel(here[x], 8), k) << 8 |
                         scale(b, k);
            }
        };
        const auto [skipFrom, skipTo] = untouched_[size_t(y)];
        run(0, skipFrom);
        run(skipTo, w);
    }
}

void VignetteFilter::darkening(std::vector<uint32_t>& out, int width, int height, float intensity) {
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    out.assign(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0xffffffffu);
    if (intensity <= 0 || out.empty()) return;
    prepare(width, height, intensity);
    for (size_t i = 0; i < out.size(); ++i) {
        uint32_t k = std::min<uint32_t>(taps_[i].keep, 255);
        out[i] = 0xff000000u | k << 16 | k << 8 | k;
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
