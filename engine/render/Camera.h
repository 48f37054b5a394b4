#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/OffscreenCanvas.h"

namespace engine {

template <class T> class FieldList;
class Scene;

// The mapping between world units and the logical canvas for one orthographic view. Screen points
// are logical canvas pixels, origin top left, y down (as touches are); world y points up.
struct CameraView {
    Vec2 centre{0, 0};
    float halfHeight = 5; // world units from the centre to the top edge

    float pixelsPerUnit() const { return float(kLogicalHeight) / (2 * halfHeight); }
    Vec2 worldToScreen(Vec2 world) const {
        float k = pixelsPerUnit();
        return {kLogicalWidth * 0.5f + (world.x - centre.x) * k,
                kLogicalHeight * 0.5f - (world.y - centre.y) * k};
    }
    Vec2 screenToWorld(Vec2 screen) const {
        float k = pixelsPerUnit();
        return {centre.x + (screen.x - kLogicalWidth * 0.5f) / k,
                centre.y - (screen.y - kLogicalHeight * 0.5f) / k};
    }
    float halfWidth() const { return halfHeight * float(kLogicalWidth) / float(kLogicalHeight); }
};

// An orthographic camera looking along -z from its object's position. The camera of a scene is the
// one on the active object tagged "MainCamera" (else the first active camera). Rotation is ignored.
class Camera : public Component {
  public:
    float orthographicSize = 5; // half the visible height, world units
    Color backgroundColor{0.5f, 0.72f, 0.91f, 1};
    // With some opacity, the background shades from backgroundColor at the top to this at the bottom.
    Color horizonColor{0, 0, 0, 0};

    static void fields(FieldList<Camera>& f);

    // Null when the scene has no active, enabled camera.
    static Camera* main(const Scene& scene);

    CameraView view() const;
    // z is kept as given, as the game passes positions through unchanged apart from x and y.
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
};

} // namespace engine
