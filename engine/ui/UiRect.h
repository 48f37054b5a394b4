#pragma once
#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T> class FieldList;
class Canvas;
struct CanvasMetrics;

// Where a UI element is: its rect's size and the mapping from the rect's own frame (origin at its
// bottom-left corner, y up) to canvas units.
struct UiPlacement {
    Vec2 size{0, 0};
    glm::mat3 toCanvas{1.0f};

    Vec2 canvasPoint(Vec2 local) const;
    Vec2 localPoint(Vec2 canvas) const;
    bool contains(Vec2 canvas) const;
    // Drawn size in canvas units (scale included, rotation not).
    Vec2 canvasSize() const;
    float rotationDegrees() const;
};

// An anchored rectangle inside its parent's rect (or the canvas). Anchors are fractions of the parent
// rect, (0, 0) its bottom-left corner; equal anchors pin a point, unequal ones stretch. The rect's
// size is the anchor span plus sizeDelta; anchoredPosition places the pivot relative to the anchor
// point. All lengths are canvas units. The object's transform adds to this: its local x/y offset the
// pivot, its z rotation and x/y scale turn and scale the rect about the pivot, and children follow.
class UiRect : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    static void fields(FieldList<UiRect>& f);

    // Extra scale about the pivot for a pressed look; not content.
    void setPressScale(float s) { pressScale_ = s; }
    float pressScale() const { return pressScale_; }

    // Axis-aligned bounds in screen pixels (x, y of the top-left corner, then width, height).
    glm::vec4 screenRect() const;

  private:
    float pressScale_ = 1;
};

// The canvas an object is drawn on: the nearest one at or above it.
Canvas* canvasOf(const Object& object);
// Layout of an object inside its canvas, computed from the parent chain. An object without a UiRect
// fills its parent's rect; objects without a canvas above them get an empty placement.
UiPlacement placementOf(const Object& object, const CanvasMetrics& metrics);
// One step of the chain: the object's placement inside its parent's.
UiPlacement placeIn(const Object& object, const UiPlacement& parent);
// Same, with the screen size of the object's scene UI.
UiPlacement placementOf(const Object& object);
CanvasMetrics metricsOf(const Object& object);

} // namespace engine
