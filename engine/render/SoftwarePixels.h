#pragma once
// Pixel arithmetic shared by the software canvas's triangle filler and row fills: ARGB8888,
// channels as bytes, "over" blending with straight (not premultiplied) source alpha.
#include "engine/render/ImageEffects.h"

#include <cstdint>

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

// Multiplies each channel by a modulation colour (255 keeps it).
inline uint32_t modulate(uint32_t argb, uint32_t ma, uint32_t mr, uint32_t mg, uint32_t mb) {
    return packArgb(div255((argb >> 24) * ma), div255(((argb >> 16) & 0xff) * mr),
                    div255(((argb >> 8) & 0xff) * mg), div255((argb & 0xff) * mb));
}

} // namespace engine
