#pragma once
#include <SDL2/SDL_rect.h>

#include <cstdint>
#include <vector>

namespace engine {

// The parts of a multiplying mask (ARGB8888, row-major) worth drawing: the tiles holding a pixel
// other than white, each row's neighbouring tiles joined into one rectangle. Multiplying by white
// changes nothing, so the rest can be left out; a tile also counts when a pixel next to it is not
// white, so filtering a scaled mask reads the same texels as before. Where the rasteriser runs on
// the CPU this keeps a gentle vignette from touching every pixel of the frame.
std::vector<SDL_Rect> maskTiles(const std::vector<uint32_t>& mask, int width, int height, int tileSize);

} // namespace engine
