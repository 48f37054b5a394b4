/*
 * Converts pictures between a frame and a drawing surface n times as large on each side. Going
 * down, n == 2 has its own path, where vector code does the start of each row and a scalar loop
 * finishes it; other factors sum each n x n block channel by channel. Going up, pixels are simply
 * repeated. The frame's size drives the loops in both directions, so the drawing must be at least
 * n times as wide and as high.
 */
#include "engine/render/SupersampleResolve.h"
#include "engine/render/WidePixels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// `pitch` counts pixels here, not bytes, since it is added to a 32-bit pixel pointer.
const uint32_t* rowOf(const PixelFrame& f, int y) { return f.pixels + size_t(y) * size_t(f.pitch); }
uint32_t* rowOf(PixelFrame& f, int y) { return f.pixels + size_t(y) * size_t(f.pitch); }

// Two channels at a time: each 16-bit lane holds a sum of four bytes.
uint32_t average4(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3) {
    // Four bytes add up to at most 1020, so a channel's sum cannot carry into its neighbour 16
    // bits higher.
    uint32_t redBlue = (p0 & 0xff00ffu) + (p1 & 0xff00ffu) + (p2 & 0xff00ffu) + (p3 & 0xff00ffu);
    uint32_t alphaGreen =
        ((p0 >> 8) & 0xff00ffu) + ((p1 >> 8) & 0xff00ffu) + ((p2 >> 8) & 0xff00ffu) + ((p3 >> 8) & 0xff00ffu);
    // Adding 2 to each lane before the shift rounds to nearest, halves up: a sum of 5 gives 1, a
    // sum of 6 gives 2. The mask then drops the bits that the upper lane shifted down into the
    // lower one.
    redBlue = ((redBlue + 0x20002u) >> 2) & 0xff00ffu;
    alphaGreen = ((alphaGreen + 0x20002u) >> 2) & 0xff00ffu;
    return alphaGreen << 8 | redBlue;
}

// One output row from two drawing rows; returns how many output pixels it did (the rest is the
// caller's), four at a time in 16-bit lanes.
int averageRowPairs(const uint32_t* top, const uint32_t* bottom, uint32_t* out, int width) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
    // The wide version's return value is where the four-pixel loop resumes.
    int x = kWideVectors ? averageRowPairsWide(top, bottom, out, width) : 0;
    // Each step reads eight pixels from both source rows, so the bound keeps reads within 2 *
    // width.
    for (; x + 4 <= width; x += 4) {
        const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * x));
        const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * x + 4));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * x));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * x + 4));
        // Column sums of source pixels 0,1 / 2,3 / 4,5 / 6,7.
        const __m128i s01 = _mm_add_epi16(_mm_unpacklo_epi8(t0, zero), _mm_unpacklo_epi8(b0, zero));
        const __m128i s23 = _mm_add_epi16(_mm_unpackhi_epi8(t0, zero), _mm_unpackhi_epi8(b0, zero));
        const __m128i s45 = _mm_add_epi16(_mm_unpacklo_epi8(t1, zero), _mm_unpacklo_epi8(b1, zero));
        const __m128i s67 = _mm_add_epi16(_mm_unpackhi_epi8(t1, zero), _mm_unpackhi_epi8(b1, zero));
        // Pairs side by side: output pixels 0,1 and 2,3.
        __m128i q01 = _mm_add_epi16(_mm_unpacklo_epi64(s01, s23), _mm_unpackhi_epi64(s01, s23));
        __m128i q23 = _mm_add_epi16(_mm_unpacklo_epi64(s45, s67), _mm_unpackhi_epi64(s45, s67));
        // The same rounding as in `average4`, so a pixel comes out equal whether this loop or the
        // scalar one handles it.
        q01 = _mm_srli_epi16(_mm_add_epi16(q01, two), 2);
        q23 = _mm_srli_epi16(_mm_add_epi16(q23, two), 2);
        // Each lane is at most 255 by now, so the saturating pack changes no value.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(q01, q23));
    }
    return x;
#else
    (void)top, (void)bottom, (void)out, (void)width;
    // Zero pixels done leaves the whole row to the caller's scalar loop.
    return 0;
#endif
}

} // namespace

void averageDown(const PixelFrame& drawing, const PixelFrame& frame, int n) {
    // A non-const copy of the descriptor selects the writable `rowOf`; it still points at the
    // frame's own pixels.
    PixelFrame to = frame;
    // Adding half the count before dividing rounds to nearest. For n = 3 the count is 9 and half
    // is 4: a sum of 13 gives 17 / 9 = 1, a sum of 14 gives 18 / 9 = 2.
    const uint32_t count = uint32_t(n * n), half = count / 2;
    for (int y = 0; y < to.height; ++y) {
        uint32_t* out = rowOf(to, y);
        if (n == 2) {
            const uint32_t* top = rowOf(drawing, 2 * y);
            const uint32_t* bottom = rowOf(drawing, 2 * y + 1);
            for (int x = averageRowPairs(top, bottom, out, to.width); x < to.width; ++x)
                out[x] = average4(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]);
            continue;
        }
        for (int x = 0; x < to.width; ++x) {
            uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int dy = 0; dy < n; ++dy) {
                const uint32_t* in = rowOf(drawing, y * n + dy) + x * n;
                for (int dx = 0; dx < n; ++dx) {
                    uint32_t p = in[dx];
                    a += p >> 24, r += (p >> 16) & 0xff, g += (p >> 8) & 0xff, b += p & 0xff;
                }
            }
            // Division binds tighter than the shifts, so each mean is finished, and at most 255,
            // before it moves to its byte.
            out[x] = (a + half) / count << 24 | (r + half) / count << 16 | (g + half) / count << 8 |
                     (b + half) / count;
        }
    }
}

void spreadUp(const PixelFrame& frame, const PixelFrame& drawing, int n) {
    PixelFrame to = drawing;
    for (int y = 0; y < frame.height; ++y) {
        const uint32_t* in = rowOf(frame, y);
        uint32_t* first = rowOf(to, y * n);
        for (int x = 0; x < frame.width; ++x)
            for (int dx = 0; dx < n; ++dx) first[x * n + dx] = in[x];
        // The other n - 1 rows are copies of the first, which must therefore be complete by now.
        for (int dy = 1; dy < n; ++dy) std::copy_n(first, size_t(frame.width) * size_t(n), rowOf(to, y * n + dy));
    }
}

} // namespace engine
