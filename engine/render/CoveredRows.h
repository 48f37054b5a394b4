#pragma once
#include "engine/render/DrawList.h"

#include <optional>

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

// The camera's background: the first gradient before any effect, and the rows a clip of it must
// keep (its uncovered rows in whole canvas units, a unit more on each side to stay clear of the
// covering edges). Nothing when the list has no such gradient.
struct Background {
    size_t command = 0;
    RowBand keep;
};
std::optional<Background> findBackground(const DrawList& list, float width, float height);

} // namespace engine
