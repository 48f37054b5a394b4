#pragma once
#include "engine/render/DrawList.h"

namespace engine {

// Canvas rows [top, bottom) that no opaque rectangle across the whole canvas width, drawn after
// command `from` and before the next effect, paints over. Where the CPU rasterises, a background
// that a level's sky hides would otherwise be filled for nothing. Only bands touching the top or
// the bottom are cut, bands that meet join; top >= bottom when everything is covered. The edges are
// the rectangles' own: keep a pixel's margin when clipping to them.
struct RowBand {
    float top = 0, bottom = 0;
};
RowBand uncoveredRows(const DrawList& list, size_t from, float width, float height);

} // namespace engine
