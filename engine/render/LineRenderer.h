#pragma once
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

template <class T> class FieldList;

// A thick line through its points, with round joins and caps.
class LineRenderer : public Renderer {
  public:
    std::vector<Vec3> points;
    // Otherwise the points are in the object's local space and the width scales with it.
    bool useWorldSpace = true;
    float width = 0.1f; // world units (local units when not in world space)
    bool loop = false;  // joins the last point back to the first
    Color color;

    static void fields(FieldList<LineRenderer>& f);
    void draw(RenderContext& context) override;

    int positionCount() const { return int(points.size()); }
    // New points start at the origin.
    void setPositionCount(int count);
    // Out-of-range indices are ignored, with a logged error.
    void setPosition(int index, Vec3 position);
    Vec3 position(int index) const;

  private:
    std::vector<Vec2> screen_;
};

} // namespace engine
