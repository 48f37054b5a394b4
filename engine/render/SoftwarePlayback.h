#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/SoftwarePixels.h"

#include <cstddef>

namespace engine {

// How logical canvas units land on the frame's pixels: scaled, then moved into the letterboxed
// picture, which is also where drawing is clipped (clearing fills the whole frame).
struct CanvasMapping {
    float scaleX = 1, scaleY = 1;
    SDL_Rect picture{}; // in pixels
};

// Plays a DrawList on plain pixels with the software rasteriser: commands from index `from` up to
// the next effect command, whose index it returns (or the number of commands); effects are the
// caller's. Vertices are cut to whole pixels toward zero and texture coordinates to whole texels,
// as SDL's software renderer did, so shapes snapped to the pixel grid land where they were.
size_t playSoftware(const DrawList& list, size_t from, const PixelFrame& frame, const CanvasMapping& mapping);

} // namespace engine
