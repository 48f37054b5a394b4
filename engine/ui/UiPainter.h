#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Picture.h"

namespace engine {

// Where the UI draws, in logical screen pixels (origin top-left, y down). The SDL one draws with the
// render module; tests record the calls.
class UiPainter {
  public:
    virtual ~UiPainter() = default;
    // A simple polygon, either winding, convex or not.
    virtual void fillPolygon(const std::vector<Vec2>& outline, Color color) = 0;
    // The same with its triangulation already made (indices into `outline`); painters that
    // triangulate by themselves may ignore it.
    virtual void fillTriangulated(const std::vector<Vec2>& outline, const std::vector<int>& /*triangles*/,
                                  Color color) {
        fillPolygon(outline, color);
    }
    virtual float textWidth(std::string_view text, int pixelSize) = 0;
    virtual float lineHeight(int pixelSize) = 0;
    virtual void drawText(std::string_view text, int pixelSize, Color color, Vec2 topLeft) = 0;
    // The picture's shown part mapped onto `corners` (bottom-left, bottom-right, top-right, top-left).
    virtual void drawPicture(const Picture&, const std::array<Vec2, 4>& /*corners*/, Color /*tint*/) {}
};

} // namespace engine
