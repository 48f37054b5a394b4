#include "engine/ui/SdlUiPainter.h"

#include "engine/render/Draw2D.h"
#include "engine/render/TextCache.h"
#include "engine/ui/UiFontMetrics.h"

namespace engine {

void SdlUiPainter::fillPolygon(const std::vector<Vec2>& outline, Color color) {
    draw_.fillPolygon(outline, color);
}

float SdlUiPainter::textWidth(std::string_view text, int pixelSize) {
    return metrics_.width(draw_.renderer(), text, pixelSize);
}

float SdlUiPainter::lineHeight(int pixelSize) { return metrics_.lineHeight(draw_.renderer(), pixelSize); }

void SdlUiPainter::drawText(std::string_view text, int pixelSize, Color color, Vec2 topLeft) {
    text_.draw(text, pixelSize, color, topLeft);
}

} // namespace engine
