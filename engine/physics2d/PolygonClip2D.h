#pragma once
#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box; an open side stays at infinity.
struct ClipBox2D {
    static constexpr float kOpen = std::numeric_limits<float>::infinity();
    float x0 = -kOpen, y0 = -kOpen, x1 = kOpen, y1 = kOpen;
};

// The parts of a simple counter-clockwise polygon inside `box`, each a counter-clockwise loop.
// Points on the box's sides are computed once per crossing edge, so neighbouring boxes cut from the
// same polygon share their seam points exactly.
std::vector<std::vector<Vec2>> clipToBox(const std::vector<Vec2>& polygon, const ClipBox2D& box);

// The polygon cut by the vertical lines x = cuts[1] .. cuts[n-2] (cuts ascending; the first and last
// bound the polygon): for each slab between neighbouring cuts, its loops as clipToBox gives them.
std::vector<std::vector<std::vector<Vec2>>> cutIntoSlabs(const std::vector<Vec2>& polygon,
                                                         const std::vector<float>& cuts);

} // namespace engine
