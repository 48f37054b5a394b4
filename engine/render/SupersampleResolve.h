#pragma once
// Between the supersampled drawing surface and the frame: the box filter down, and the way back up
// for drawing over a processed picture.
#include "engine/render/ImageEffects.h"

namespace engine {

// Each frame pixel becomes the rounded mean of its n x n drawing pixels, per channel.
void averageDown(const PixelFrame& drawing, const PixelFrame& frame, int n);

// Each frame pixel fills its n x n drawing pixels, so that averaging down again gives it back.
void spreadUp(const PixelFrame& frame, const PixelFrame& drawing, int n);

} // namespace engine
