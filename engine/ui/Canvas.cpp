/*
 * Ties a canvas to the scene's UI system: creation requests that system, and drawOverlay() wraps
 * the render context in a painter that lives for one call. metrics() derives the pixel scale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/ui/SdlUiPainter.h"
#include "engine/ui/UiFontMetrics.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::fields(FieldList<Canvas>& f) {
    f.add("referenceResolution", &Canvas::referenceResolution)
        .range(1, 1e5)
        .add("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::onCreate() { scene().system<UiSystem>(); }

void Canvas::drawOverlay(RenderContext& context) {
    SdlUiPainter painter(context.draw, context.text, UiFontMetrics::of(runtime()));
    scene().system<UiSystem>().paint(*this, painter);
}

CanvasMetrics Canvas::metrics(Vec2 screenSize) const {
    CanvasMetrics m;
    m.screenSize = screenSize;
    Vec2 ref = glm::max(referenceResolution, Vec2(1, 1));
    // A 2400x1080 screen against 1920x1080 gives min(1.25, 1) = 1, hence 2400x1080 canvas units.
    // The lower bound keeps the division below finite on a zero-sized screen.
    m.scale = std::max(std::min(screenSize.x / ref.x, screenSize.y / ref.y), 1e-6f);
    m.size = screenSize / m.scale;
    return m;
}

} // namespace engine
