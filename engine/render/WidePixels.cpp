/*
 * Fills, blends and 2x2-averages runs of 32-bit pixels eight at a time. The blends and the average
 * widen bytes to 16-bit lanes, do their arithmetic there through the shared helpers, and pack the
 * result back to bytes; the fill just stores. Each loop stops at the last whole group of eight and
 * returns the index where the caller must go on. On a processor without AVX2 these instructions
 * fault, so detectWideVectors() has to be true before the wide forms are called. Builds without
 * them get stubs that do no pixels.
 */
#include "engine/render/WidePixels.h"

#include "engine/render/SoftwarePixels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define RAGRIDE_WIDE 1
// Allows AVX2 in the marked functions alone. The helpers need it too, as the compiler refuses to
// inline the intrinsics into a function without it.
#define WIDE __attribute__((target("avx2")))
#endif

namespace engine {

#if defined(RAGRIDE_WIDE)

bool detectWideVectors() {
    // Fills in the processor data that the next call reads, which matters because kWideVectors
    // calls this during static initialisation.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

WIDE int fillPixelsWide(uint32_t* pixels, int count, uint32_t argb) {
    const __m256i eight = _mm256_set1_epi32(int(argb));
    int i = 0;
    // The unaligned store lets a run start at any pixel. A count of 20 writes 16 pixels and
    // returns 16; below 8 nothing is written.
    for (; i + 8 <= count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i), eight);
    return i;
}

namespace {

// x / 255 for x <= 255 * 255 as (x + 1 + (x >> 8)) >> 8, exact in unsigned 16-bit lanes.
WIDE inline __m256i div255Lanes(__m256i x) {
    const __m256i one = _mm256_set1_epi16(1);
    // The largest input, 65025, sums to 65025 + 1 + 254 = 65280, which still fits the lane and
    // shifts down to 255.
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)), 8);
}

// The destination scaled by what it keeps, plus the source.
WIDE inline __m256i blendLanes(__m256i d, __m256i keep, __m256i source) {
    // Only the low 16 bits of the product are kept, so keep must not exceed 255. The source is
    // added unscaled.
    return _mm256_add_epi16(div255Lanes(_mm256_mullo_epi16(d, keep)), source);
}

// Eight fine pixels of each of two rows -> four output pixels, ordered 0 1 | 2 3 by the halves.
WIDE inline __m256i averageQuad(const uint32_t* t, const uint32_t* b) {
    const __m256i zero = _mm256_setzero_si256(), two = _mm256_set1_epi16(2);
    const __m256i t0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t));
    const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    const __m256i lo = _mm256_add_epi16(_mm256_unpacklo_epi8(t0, zero), _mm256_unpacklo_epi8(b0, zero));
    const __m256i hi = _mm256_add_epi16(_mm256_unpackhi_epi8(t0, zero), _mm256_unpackhi_epi8(b0, zero));
    // Regrouping puts pixels 0 2 | 4 6 beside 1 3 | 5 7, so one addition sums each horizontal
    // pair.
    const __m256i sum = _mm256_add_epi16(_mm256_unpacklo_epi64(lo, hi), _mm256_unpackhi_epi64(lo, hi));
    // Adding two rounds to nearest: 10, 11, 11, 11 sum to 43, and 45 >> 2 gives 11.
    return _mm256_srli_epi16(_mm256_add_epi16(sum, two), 2);
}


// Two pixels' worth of texels over two of pixels, in each half: see blendTexels.
WIDE inline __m256i blendTexelLanes(__m256i d, __m256i t) {
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(t, 0xff), 0xff);
    // Colour lanes are multiplied by the texel's alpha, the alpha lane by 255 so that it stays
    // whole. With alpha 128, colour 200 over 100 gives 100 + 49 = 149.
    const __m256i multiplier = _mm256_or_si256(_mm256_and_si256(alphaLanes, full), _mm256_andnot_si256(alphaLanes, alpha));
    return _mm256_add_epi16(div255Lanes(_mm256_mullo_epi16(t, multiplier)),
                            div255Lanes(_mm256_mullo_epi16(d, _mm256_sub_epi16(full, alpha))));
}

} // namespace

WIDE int blendTexelsWide(uint32_t* pixels, const uint32_t* texels, int count) {
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(pixels + i);
        const __m256i d = _mm256_loadu_si256(at), t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i));
        _mm256_storeu_si256(at, _mm256_packus_epi16(blendTexelLanes(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(t, zero)),
                                                    blendTexelLanes(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(t, zero))));
    }
    return i;
}

WIDE int blendPixelsWide(uint32_t* pixels, int count, const BlendSource& s) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keep = _mm256_set1_epi16(int16_t(s.keep));
    // Arguments run from the highest lane down, so blue lands in lane 0, matching ARGB pixels in
    // little-endian memory.
    const __m256i source = _mm256_set_epi16(int16_t(s.a), int16_t(s.r), int16_t(s.g), int16_t(s.b), int16_t(s.a),
                                            int16_t(s.r), int16_t(s.g), int16_t(s.b), int16_t(s.a), int16_t(s.r),
                                            int16_t(s.g), int16_t(s.b), int16_t(s.a), int16_t(s.r), int16_t(s.g),
                                            int16_t(s.b));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(pixels + i);
        const __m256i d = _mm256_loadu_si256(at);
        // Unpacking and packing both stay within each half, so the pixels come back in order.
        _mm256_storeu_si256(
            at, _mm256_packus_epi16(blendLanes(_mm256_unpacklo_epi8(d, zero), keep, source),
                                    blendLanes(_mm256_unpackhi_epi8(d, zero), keep, source)));
    }
    return i;
}

WIDE int averageRowPairsWide(const uint32_t* top, const uint32_t* bottom, uint32_t* out, int width) {
    int x = 0;
    // Each step reads 16 fine pixels from both rows, so these must hold at least twice the output
    // pixels handled.
    for (; x + 8 <= width; x += 8) {
        const __m256i first = averageQuad(top + 2 * x, bottom + 2 * x);
        const __m256i second = averageQuad(top + 2 * x + 8, bottom + 2 * x + 8);
        // The pack interleaves the halves (0 1 4 5 | 2 3 6 7): put the middle quarters back.
        const __m256i packed = _mm256_packus_epi16(first, second);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return x;
}

#else

bool detectWideVectors() { return false; }
// Returning 0 leaves the whole run, from its first pixel, to the caller's narrow loop.
int fillPixelsWide(uint32_t*, int, uint32_t) { return 0; }
int blendPixelsWide(uint32_t*, int, const BlendSource&) { return 0; }
int blendTexelsWide(uint32_t*, const uint32_t*, int) { return 0; }
int averageRowPairsWide(const uint32_t*, const uint32_t*, uint32_t*, int) { return 0; }

#endif

} // namespace engine
