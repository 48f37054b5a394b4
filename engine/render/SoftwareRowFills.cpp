/*
 * Fills rectangles of a pixel frame row by row: a solid clear, a vertical gradient and an image
 * copy, scaled if need be. The gradient and the copy first cut their area to the clip, then work
 * out colours and texels from the uncut area's origin. A picture drawn in several bands therefore
 * gets the same pixels as one drawn whole. Rows of one colour go through fillRow, which picks
 * between overwriting and blending.
 */
#include "engine/render/SoftwareRowFills.h"

#include <algorithm>

namespace engine {

namespace {

// The part of `area` inside the clip; empty when right <= left or bottom <= top.
struct Span {
    int left, top, right, bottom;
    Span(const RasterTarget& t, SDL_Rect area)
        : left(std::max(area.x, t.clipLeft)), top(std::max(area.y, t.clipTop)),
          right(std::min(area.x + area.w, t.clipRight)), bottom(std::min(area.y + area.h, t.clipBottom)) {}
    // Callers test this before dividing by the area's size: a span that is not empty proves that
    // the area's width and height are above zero.
    bool empty() const { return left >= right || top >= bottom; }
};

// Nearest sampling of `source` texels over `target` pixels in 16.16 steps, from the middle of the
// first texel's share: the same texel for the same pixel however the area is clipped.
struct NearestSteps {
    uint32_t step, first;
    // For 2 texels over 4 pixels the step is 32768 and the first position 16384, so the pixels
    // read texels 0, 0, 1, 1; with 2 pixels skipped it starts at 81920, again texel 1. Positions
    // fit in 32 bits for sources below 65536 texels.
    NearestSteps(int source, int target, int skipped)
        : step(uint32_t((uint64_t(uint32_t(source)) << 16) / uint64_t(uint32_t(target)))),
          first(step / 2 + uint32_t(skipped) * step) {}
};

// Without blending the colour is written as it is, alpha included. When blending, full alpha takes
// the same plain fill and zero alpha leaves the row untouched.
void fillRow(uint32_t* row, int left, int right, uint32_t argb, bool blend) {
    const uint32_t alpha = argb >> 24;
    if (!blend || alpha == 255) {
        fillPixels(row + left, right - left, argb);
    } else if (alpha > 0) {
        const BlendSource source(alpha, (argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff);
        blendPixels(row + left, right - left, source);
    }
}

// Takes the colour at the row's middle, so neither end is reached exactly: 0 to 100 over 4 rows
// gives 12, 37, 62, 87. rows must be above zero.
uint8_t mix(uint8_t from, uint8_t to, int row, int rows) {
    return uint8_t(from + ((int(to) - int(from)) * (2 * row + 1)) / (2 * rows));
}

} // namespace

void clearFrame(const PixelFrame& frame, uint32_t argb) {
    for (int y = 0; y < frame.height; ++y) {
        uint32_t* row = frame.pixels + size_t(y) * size_t(frame.pitch);
        fillPixels(row, frame.width, argb);
    }
}

void fillGradientRows(const RasterTarget& target, SDL_Rect area, const RasterTexture* strip, SDL_Color top,
                      SDL_Color bottom, bool blend) {
    const Span span(target, area);
    if (span.empty()) return;
    const NearestSteps rows(strip ? strip->height : 1, area.h, span.top - area.y);
    uint32_t position = rows.first;
    for (int y = span.top; y < span.bottom; ++y, position += rows.step) {
        uint32_t argb;
        if (strip) {
            // Only the first texel of each strip row is read, and the two colours are ignored when
            // there is a strip.
            argb = strip->pixels[std::min(int(position >> 16), strip->height - 1) * strip->pitch];
        } else {
            const int r = y - area.y;
            argb = packArgb(mix(top.a, bottom.a, r, area.h), mix(top.r, bottom.r, r, area.h),
                            mix(top.g, bottom.g, r, area.h), mix(top.b, bottom.b, r, area.h));
        }
        fillRow(target.row(y), span.left, span.right, argb, blend);
    }
}

void copyImage(const RasterTarget& target, SDL_Rect area, const RasterTexture& image, SDL_Color modulation,
               bool blend) {
    const Span span(target, area);
    // An image without texels must stop here, or the clamp to its last row would give index -1.
    if (span.empty() || image.width <= 0 || image.height <= 0) return;
    const NearestSteps rows(image.height, area.h, span.top - area.y);
    const NearestSteps columns(image.width, area.w, span.left - area.x);
    const bool plain = modulation.r == 255 && modulation.g == 255 && modulation.b == 255 && modulation.a == 255;
    // Concerns the width only; rows still go through the stepper, so an image stretched in height
    // alone can use the whole-row path below.
    const bool unscaled = area.w == image.width;
    uint32_t position = rows.first;
    for (int y = span.top; y < span.bottom; ++y, position += rows.step) {
        const uint32_t* source = image.pixels + std::min(int(position >> 16), image.height - 1) * image.pitch;
        uint32_t* row = target.row(y);
        if (unscaled && plain) {
            if (blend)
                blendTexels(row + span.left, source + (span.left - area.x), span.right - span.left);
            else
                std::copy(source + (span.left - area.x), source + (span.right - area.x), row + span.left);
            continue;
        }
        uint32_t column = columns.first;
        for (int x = span.left; x < span.right; ++x, column += columns.step) {
            // At equal widths the texel index is simply the distance from the area's left edge,
            // which counts correctly even when that edge is clipped away.
            uint32_t texel = source[unscaled ? x - area.x : std::min(int(column >> 16), image.width - 1)];
            if (!plain) texel = modulate(texel, modulation.a, modulation.r, modulation.g, modulation.b);
            row[x] = blend ? blendOver(row[x], texel) : texel;
        }
    }
}

} // namespace engine
