/*
 * Turns a widget and its placement into painter calls in screen pixels. An image becomes a picture
 * on four mapped corners or a series of triangulated outlines; text is wrapped, aligned and drawn
 * line by line. Points go from the rect's frame to the canvas through the placement, then to the
 * screen through the metrics.
 */
#include "engine/ui/UiPaint.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextWrap.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiRect.h"

namespace engine {

void paintImage(const Image& image, const UiPlacement& placement, const CanvasMetrics& metrics,
                UiPainter& painter) {
    Color color = image.drawnColor();
    if (color.a <= 0 || placement.size.x <= 0 || placement.size.y <= 0) return;
    if (image.picture) {
        Vec2 s = placement.size;
        std::array<Vec2, 4> corners = {metrics.toScreen(placement.canvasPoint({0, 0})),
                                       metrics.toScreen(placement.canvasPoint({s.x, 0})),
                                       metrics.toScreen(placement.canvasPoint({s.x, s.y})),
                                       metrics.toScreen(placement.canvasPoint({0, s.y}))};
        painter.drawPicture(*image.picture, corners, color);
        return;
    }
    // Placement and screen mapping are affine, so the local triangulation holds on screen.
    const UiShapeMesh& mesh = image.shapeMesh(placement.size);
    UiPolygon polygon;
    for (size_t i = 0; i < mesh.outlines.size(); ++i) {
        polygon.clear();
        for (Vec2 v : mesh.outlines[i]) polygon.push_back(metrics.toScreen(placement.canvasPoint(v)));
        painter.fillTriangulated(polygon, mesh.triangles[i], color);
    }
}

void paintText(const Text& text, const UiPlacement& placement, const CanvasMetrics& metrics,
               UiPainter& painter) {
    if (text.text.empty() || text.color.a <= 0) return;
    Vec2 canvasSize = placement.canvasSize();
    Vec2 drawnSize = canvasSize * metrics.scale; // screen pixels
    // Scaling of the object and its parents enlarges the font too: a rect 50 high drawn 100 high
    // gives 2, so font size 20 at metrics scale 1.5 is drawn at 60 pixels.
    float sizeScale = placement.size.y > 0 ? canvasSize.y / placement.size.y : 1;
    int pixelSize = int(std::lround(text.fontSize * metrics.scale * sizeScale));
    if (pixelSize <= 0) return;

    std::vector<std::string> lines =
        wrapText(text.text, text.wrap ? drawnSize.x : 0,
                 [&](std::string_view s) { return painter.textWidth(s, pixelSize); });
    float lineHeight = painter.lineHeight(pixelSize);
    float blockHeight = lineHeight * float(lines.size());

    Vec2 centre = metrics.toScreen(placement.canvasPoint(placement.size * 0.5f));
    // Rotation about the centre leaves the centre in place, so the upright text box is built
    // around that point.
    Vec2 topLeft = centre - drawnSize * 0.5f;
    float y = topLeft.y;
    // With 100 pixels of height and a 40 pixel block, Middle starts 30 down and Bottom 60. A block
    // taller than the rect makes these negative and spills upwards.
    if (text.verticalAlignment == TextVerticalAlign::Middle) y += (drawnSize.y - blockHeight) * 0.5f;
    if (text.verticalAlignment == TextVerticalAlign::Bottom) y += drawnSize.y - blockHeight;
    for (const std::string& line : lines) {
        float x = topLeft.x;
        if (text.alignment != TextAlign::Left) {
            float free = drawnSize.x - painter.textWidth(line, pixelSize);
            x += text.alignment == TextAlign::Center ? free * 0.5f : free;
        }
        // An empty line draws nothing but still moves y on. Rounding applies to the drawn position
        // alone, so fractions of the line height do not build up as an error.
        if (!line.empty()) painter.drawText(line, pixelSize, text.color, {std::round(x), std::round(y)});
        y += lineHeight;
    }
}

} // namespace engine
