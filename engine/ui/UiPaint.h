#pragma once

namespace engine {

class Image;
class Text;
class UiPainter;
struct UiPlacement;
struct CanvasMetrics;

// Draw one widget at its placement. Text follows the rect's position and scale, not its rotation.
void paintImage(const Image& image, const UiPlacement& placement, const CanvasMetrics& metrics,
                UiPainter& painter);
void paintText(const Text& text, const UiPlacement& placement, const CanvasMetrics& metrics,
               UiPainter& painter);

} // namespace engine
