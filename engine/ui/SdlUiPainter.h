#pragma once
#include "engine/ui/UiPainter.h"

namespace engine {

class Draw2D;
class TextCache;
class UiFontMetrics;

// Paints on the render module's tools: shapes with Draw2D, text with its TextCache, both in the
// renderer's logical units. Holds them for one drawing pass only.
class SdlUiPainter : public UiPainter {
  public:
    SdlUiPainter(Draw2D& draw, TextCache& text, UiFontMetrics& metrics)
        : draw_(draw), text_(text), metrics_(metrics) {}

    void fillPolygon(const std::vector<Vec2>& outline, Color color) override;
    void fillTriangulated(const std::vector<Vec2>& outline, const std::vector<int>& triangles,
                          Color color) override;
    float textWidth(std::string_view text, int pixelSize) override;
    float lineHeight(int pixelSize) override;
    void drawText(std::string_view text, int pixelSize, Color color, Vec2 topLeft) override;
    void drawPicture(const Picture& picture, const std::array<Vec2, 4>& corners, Color tint) override;

  private:
    Draw2D& draw_;
    TextCache& text_;
    UiFontMetrics& metrics_;
};

} // namespace engine
