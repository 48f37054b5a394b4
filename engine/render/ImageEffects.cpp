#include "engine/render/ImageEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

bool VignetteFilter::shadeFour(const Tap* taps, int x, int y, int w, int h, uint32_t* out) const {
#if defined(__SSE2__)
    static_assert(sizeof(Tap) == 4 && offsetof(Tap, keep) == 0 && offsetof(Tap, dx) == 2);
    __m128i t;
    std::memcpy(&t, taps, sizeof t);
    const __m128i shiftMask = _mm_set1_epi32(int(0xffff0000u));
    const __m128i shifts = _mm_and_si128(t, shiftMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(shifts, _mm_shuffle_epi32(shifts, 0))) != 0xffff) return false;
    const int dx = taps[0].dx, dy = taps[0].dy;
    const int reach = std::abs(dx);
    if (x < reach || x + 4 + reach > w || y + dy < 0 || y + dy >= h || y - dy < 0 || y - dy >= h)
        return false;
    // Red from one side, blue from the other, green and alpha from the pixel itself.
    __m128i red, here, blue;
    std::memcpy(&red, &source_[size_t(y + dy) * size_t(w) + size_t(x + dx)], sizeof red);
    std::memcpy(&here, &source_[size_t(y) * size_t(w) + size_t(x)], sizeof here);
    std::memcpy(&blue, &source_[size_t(y - dy) * size_t(w) + size_t(x - dx)], sizeof blue);
    const __m128i p = _mm_or_si128(_mm_or_si128(_mm_and_si128(red, _mm_set1_epi32(0x00ff0000)),
                                                _mm_and_si128(here, _mm_set1_epi32(int(0xff00ff00u)))),
                                   _mm_and_si128(blue, _mm_set1_epi32(0x000000ff)));
    // Per pixel its keep for blue, green and red, 256 for alpha: (v * k + 128) >> 8 keeps alpha whole.
    const __m128i keeps = _mm_andnot_si128(shiftMask, t);
    const __m128i k16 = _mm_packs_epi32(keeps, keeps);
    const __m128i pairs = _mm_unpacklo_epi16(k16, k16);
    const __m128i alpha = _mm_set_epi16(256, 0, 0, 0, 256, 0, 0, 0);
    const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i kLow = _mm_or_si128(_mm_and_si128(_mm_unpacklo_epi32(pairs, pairs), colour), alpha);
    const __m128i kHigh = _mm_or_si128(_mm_and_si128(_mm_unpackhi_epi32(pairs, pairs), colour), alpha);
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i low =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), kLow), half), 8);
    const __m128i high =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), kHigh), half), 8);
    const __m128i result = _mm_packus_epi16(low, high);
    std::memcpy(out, &result, sizeof result);
    return true;
#else
    (void)taps, (void)x, (void)y, (void)w, (void)h, (void)out;
    return false;
#endif
}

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
                // Four pixels whose taps share one fringe shift inside the picture: all at once.
                if (x + 4 <= to && shadeFour(taps + x, x, y, w, h, out + x)) {
                    x += 3;
                    continue;
                }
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
