#pragma once
#include <SDL2/SDL_render.h>

#include <span>
#include <vector>

namespace engine {

// SDL_RenderGeometry rejects texture coordinates outside 0..1, so a repeating texture is drawn
// by cutting every triangle along the integer lines of texture space and moving each piece's
// coordinates into the unit square. Positions and colours are interpolated along the cuts, which
// is exact because both are affine over a triangle. Appends to `out` as an unindexed list.
void appendUnitTiled(std::span<const SDL_Vertex> vertices, std::span<const int> triangles,
                     std::vector<SDL_Vertex>& out);

} // namespace engine
