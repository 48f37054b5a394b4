#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

using UiPolygon = std::vector<Vec2>;

enum class FillMethod { Horizontal, Radial };

// Shape names an Image accepts: "box", "rounded", "circle", "arrow" (pointing right; turn it with
// the object's rotation) stretch over the rect; "icon-*" keep their proportions, centred in it.
const std::vector<std::string>& uiShapeNames();
bool isUiShape(const std::string& name);

// Outlines of a shape filling a rect of `size` (origin bottom-left, y up). Simple polygons, either
// convex or not; an unknown name gives a box.
std::vector<UiPolygon> uiShapeOutlines(const std::string& name, Vec2 size, float cornerRadius);

// The part of the outlines that a fill amount (0..1) shows: horizontal from the left edge, radial
// clockwise from the top around the rect's centre.
std::vector<UiPolygon> uiApplyFill(const std::vector<UiPolygon>& outlines, Vec2 size, FillMethod method,
                                   float amount);

// A shape's visible outlines (as uiApplyFill gives them) with each one's triangulation (indices
// into it), remade only when a part of the key changes: triangulating every frame was a quarter
// of drawing a screen of UI.
struct UiShapeMesh {
    std::vector<UiPolygon> outlines;
    std::vector<std::vector<int>> triangles;
};
class UiShapeCache {
  public:
    const UiShapeMesh& get(const std::string& name, Vec2 size, float cornerRadius, FillMethod method,
                           float amount);

  private:
    bool built_ = false;
    std::string name_;
    Vec2 size_{0, 0};
    float cornerRadius_ = 0, amount_ = 0;
    FillMethod method_ = FillMethod::Horizontal;
    UiShapeMesh mesh_;
};

// Sutherland-Hodgman: the part of `subject` inside the convex polygon `clip` (either winding).
UiPolygon clipToConvex(const UiPolygon& subject, const UiPolygon& clip);

} // namespace engine
