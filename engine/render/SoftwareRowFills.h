#pragma once
// The software canvas's axis-aligned drawing, done row by row: clearing, vertical gradients and
// image copies (text, pictures). Rectangles are in whole output pixels and may reach past the
// clip, which cuts them without moving what is sampled.
#include "engine/render/SoftwareRasterizer.h"

#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_rect.h>

namespace engine {

// Every pixel of the frame, clip or not: letterbox bars included.
void clearFrame(const PixelFrame& frame, uint32_t argb);

// Each row of `area` takes one colour: the strip's texel (column 0) the row lands on when the strip
// is stretched over the area, or without a strip the mix of `top` and `bottom` at the row's middle.
void fillGradientRows(const RasterTarget& target, SDL_Rect area, const RasterTexture* strip, SDL_Color top,
                      SDL_Color bottom, bool blend);

// The whole image stretched over `area` (nearest texel), each texel multiplied by `modulation`.
void copyImage(const RasterTarget& target, SDL_Rect area, const RasterTexture& image, SDL_Color modulation,
               bool blend);

} // namespace engine
