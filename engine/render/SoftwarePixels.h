#pragma once
// Pixel arithmetic shared by the software canvas's triangle filler and row fills: ARGB8888,
// channels as bytes, "over" blending with straight (not premultiplied) source alpha.
#include "engine/render/ImageEffects.h"
#include "engine/render/WidePixels.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// Where drawing may land: a frame and the rectangle inside it that is not clipped away.
struct RasterTarget {
    PixelFrame frame;
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0; // right and bottom exclusive
    uint32_t* row(int y) const { return frame.pixels + size_t(y) * size_t(frame.pitch); }
};

// Rounds down like an integer division by 255, for the products of two bytes (the compiler's own
// division by a constant is a multiply too, but this keeps the loops free of 64-bit lanes).
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

inline uint32_t packArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// A source colour ready to blend over many pixels: its channels already multiplied by its alpha.
struct BlendSource {
    uint32_t a, r, g, b, keep; // keep = 255 - a: how much of the destination stays
    BlendSource(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue)
        : a(alpha), r(div255(red * alpha)), g(div255(green * alpha)), b(div255(blue * alpha)), keep(255 - alpha) {}
};

inline uint32_t blendOver(uint32_t dst, const BlendSource& s) {
    const uint32_t da = dst >> 24, dr = (dst >> 16) & 0xff, dg = (dst >> 8) & 0xff, db = dst & 0xff;
    return packArgb(s.a + div255(s.keep * da), s.r + div255(s.keep * dr), s.g + div255(s.keep * dg),
                    s.b + div255(s.keep * db));
}

inline uint32_t blendOver(uint32_t dst, uint32_t srcArgb) {
    const uint32_t a = srcArgb >> 24;
    if (a == 255) return srcArgb;
    if (a == 0) return dst;
    return blendOver(dst, BlendSource(a, (srcArgb >> 16) & 0xff, (srcArgb >> 8) & 0xff, srcArgb & 0xff));
}

#if defined(__SSE2__)
// x / 255 for x <= 255 * 255 as (x + 1 + (x >> 8)) >> 8, exact in unsigned 16-bit lanes.
inline __m128i div255Lanes(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}
#endif

// One colour over a run of pixels, eight or four at a time (the compiler keeps std::fill scalar here).
inline void fillPixels(uint32_t* pixels, int count, uint32_t argb) {
    int i = count >= 8 && kWideVectors ? fillPixelsWide(pixels, count, argb) : 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(int(argb));
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
#endif
    for (; i < count; ++i) pixels[i] = argb;
}

// One translucent colour over a run of pixels; the same bytes as blendOver pixel by pixel.
inline void blendPixels(uint32_t* pixels, int count, const BlendSource& s) {
    int i = count >= 8 && kWideVectors ? blendPixelsWide(pixels, count, s) : 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi16(int16_t(s.keep));
    const __m128i source = _mm_set_epi16(int16_t(s.a), int16_t(s.r), int16_t(s.g), int16_t(s.b), int16_t(s.a),
                                         int16_t(s.r), int16_t(s.g), int16_t(s.b));
    auto scaled = [&](__m128i d) { return _mm_add_epi16(div255Lanes(_mm_mullo_epi16(d, keep)), source); };
    for (; i + 4 <= count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i d = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_packus_epi16(scaled(_mm_unpacklo_epi8(d, zero)), scaled(_mm_unpackhi_epi8(d, zero))));
    }
#endif
    for (; i < count; ++i) pixels[i] = blendOver(pixels[i], s);
}

// Texels with their own alpha over a run of pixels; the same bytes as blendOver pixel by pixel (its
// shortcuts for alpha 0 and 255 are what the general sum gives there too, so no lane branches).
inline void blendTexels(uint32_t* pixels, const uint32_t* texels, int count) {
    int i = count >= 8 && kWideVectors ? blendTexelsWide(pixels, texels, count) : 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    // The alpha lane is multiplied by 255 (it stays the texel's alpha), the colour lanes by alpha.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    auto two = [&](__m128i d, __m128i t) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xff), 0xff);
        const __m128i multiplier = _mm_or_si128(_mm_and_si128(alphaLanes, full), _mm_andnot_si128(alphaLanes, alpha));
        return _mm_add_epi16(div255Lanes(_mm_mullo_epi16(t, multiplier)),
                             div255Lanes(_mm_mullo_epi16(d, _mm_sub_epi16(full, alpha))));
    };
    for (; i + 4 <= count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i d = _mm_loadu_si128(at), t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        _mm_storeu_si128(at, _mm_packus_epi16(two(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(t, zero)),
                                              two(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(t, zero))));
    }
#endif
    for (; i < count; ++i) pixels[i] = blendOver(pixels[i], texels[i]);
}

// Multiplies each channel by a modulation colour (255 keeps it).
inline uint32_t modulate(uint32_t argb, uint32_t ma, uint32_t mr, uint32_t mg, uint32_t mb) {
    return packArgb(div255((argb >> 24) * ma), div255(((argb >> 16) & 0xff) * mr),
                    div255(((argb >> 8) & 0xff) * mg), div255((argb & 0xff) * mb));
}

} // namespace engine
