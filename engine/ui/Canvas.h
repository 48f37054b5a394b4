#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

template <class T> class FieldList;

// How a canvas maps onto the screen. Canvas units are reference pixels, origin bottom-left, y up;
// screen pixels are those of the logical drawing canvas, origin top-left, y down (touches use them).
struct CanvasMetrics {
    Vec2 screenSize{0, 0};
    float scale = 1; // screen pixels per canvas unit
    Vec2 size{0, 0}; // the whole screen in canvas units

    Vec2 toScreen(Vec2 canvas) const { return {canvas.x * scale, screenSize.y - canvas.y * scale}; }
    Vec2 toCanvas(Vec2 screen) const { return {screen.x / scale, (screenSize.y - screen.y) / scale}; }
};

// Root of a screen UI: everything below it is laid out in its rect, which is always the whole screen.
// The reference resolution fits inside the screen (the smaller of the two ratios), so on a 16:9
// screen the canvas is exactly the reference size and on any other one the extra room goes to the
// longer side, where edge-anchored rects follow the edges. Canvases draw over the world's picture
// (after its image effects) in sorting order.
class Canvas : public Component, public ScreenOverlay {
  public:
    Vec2 referenceResolution{1920, 1080};
    // Higher draws later and so receives the pointer first.
    int sortingOrder = 0;

    static void fields(FieldList<Canvas>& f);
    void onCreate() override;

    CanvasMetrics metrics(Vec2 screenSize) const;

    int overlayOrder() const override { return sortingOrder; }
    void drawOverlay(RenderContext& context) override;
};

} // namespace engine
