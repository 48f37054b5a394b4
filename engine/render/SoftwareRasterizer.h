#pragma once
#include "engine/render/SoftwarePixels.h"

#include <cstdint>

namespace engine {

// A triangle corner in whole output pixels, with its colour and (when textured) its texel.
struct RasterVertex {
    int x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    int u = 0, v = 0; // texel coordinates, 0..texture size
};

// ARGB8888 texels, read nearest.
struct RasterTexture {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0; // pitch in pixels
};

// Fills the pixels whose centres lie inside the triangle (ties go to its top and left edges, so
// triangles sharing an edge cover each of its pixels once), clipped to the target. Colours and
// texels are interpolated linearly, stepped along each row; the vertex colour multiplies the
// texel. `blend`: source alpha over what is there, else the pixels are overwritten.
void fillTriangle(const RasterTarget& target, const RasterVertex& v0, const RasterVertex& v1,
                  const RasterVertex& v2, const RasterTexture* texture, bool blend);

} // namespace engine
