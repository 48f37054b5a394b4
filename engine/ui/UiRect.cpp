/*
 * Works out where UI objects lie by climbing to their canvas and composing one placement per
 * parent on the way back down. A placement pairs a size with a matrix from the rect's own frame to
 * canvas units, and CanvasMetrics carries canvas points on to the screen. Results are not kept
 * here, so each query walks the chain again and sees the current transforms.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

glm::mat3 translation(Vec2 t) {
    glm::mat3 m(1.0f);
    // glm matrices are stored by column, so the offset goes in the third one, where a point's
    // final 1 picks it up.
    m[2] = glm::vec3(t, 1);
    return m;
}

glm::mat3 rotation(float degrees) {
    float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    glm::mat3 m(1.0f);
    m[0] = {c, s, 0};
    m[1] = {-s, c, 0};
    return m;
}

glm::mat3 scaling(Vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

} // namespace

UiPlacement placeIn(const Object& object, const UiPlacement& parent) {
    // Without a UiRect an object stretches over its parent's rect.
    const UiRect* r = object.get<UiRect>();
    Vec2 anchorMin = r ? r->anchorMin : Vec2(0, 0), anchorMax = r ? r->anchorMax : Vec2(1, 1);
    Vec2 pivot = r ? r->pivot : Vec2(0.5f, 0.5f);
    Vec2 offset = r ? r->anchoredPosition : Vec2(0, 0), sizeDelta = r ? r->sizeDelta : Vec2(0, 0);
    float pressScale = r ? r->pressScale() : 1.0f;
    const Transform& t = object.transform();

    Vec2 lo = anchorMin * parent.size, hi = anchorMax * parent.size;
    UiPlacement p;
    p.size = hi - lo + sizeDelta;
    // The pivot is taken as a fraction of the anchor span, before sizeDelta. With a parent 200
    // wide, anchors 0.25 and 0.75, pivot 0.5, offset 10 and sizeDelta 20, the span is 50 to 150,
    // the pivot lands at 110 and the 120 wide rect covers 50 to 170.
    Vec2 pivotPoint = lo + (hi - lo) * pivot + offset + Vec2(t.localPosition());
    Vec2 scale = Vec2(t.localScale()) * pressScale;
    // Read from right to left: the pivot is moved to the origin, the rect is scaled and turned
    // there, then set at its pivot point in the parent. In another order, scale or rotation would
    // shift the pivot.
    p.toCanvas = parent.toCanvas * translation(pivotPoint) * rotation(t.localRotationZ()) * scaling(scale) *
                 translation(-pivot * p.size);
    return p;
}

namespace {

// The canvas must be at or above the object, because the climb dereferences parent() until it
// meets the canvas; placementOf ensures this through canvasOf.
UiPlacement placeBelow(const Object& object, const Canvas& canvas, const CanvasMetrics& metrics) {
    if (&object == &canvas.object()) {
        // The canvas object's own UiRect and transform play no part: its frame is the whole canvas
        // with an identity matrix.
        UiPlacement root;
        root.size = metrics.size;
        return root;
    }
    return placeIn(object, placeBelow(*object.parent(), canvas, metrics));
}

} // namespace

Vec2 UiPlacement::canvasPoint(Vec2 local) const { return Vec2(toCanvas * glm::vec3(local, 1)); }

Vec2 UiPlacement::localPoint(Vec2 canvas) const {
    return Vec2(glm::inverse(toCanvas) * glm::vec3(canvas, 1));
}

bool UiPlacement::contains(Vec2 canvas) const {
    // A rect scaled to nothing has no inverse for localPoint to use, so it contains no point.
    if (std::abs(glm::determinant(toCanvas)) < 1e-12f) return false;
    Vec2 l = localPoint(canvas);
    return l.x >= 0 && l.y >= 0 && l.x <= size.x && l.y <= size.y;
}

Vec2 UiPlacement::canvasSize() const {
    // Each column is one of the rect's axes in canvas units, so its length is the scale along that
    // axis whichever way it points.
    return {glm::length(Vec2(toCanvas[0])) * size.x, glm::length(Vec2(toCanvas[1])) * size.y};
}

float UiPlacement::rotationDegrees() const { return std::atan2(toCanvas[0][1], toCanvas[0][0]) * kRad2Deg; }

void UiRect::fields(FieldList<UiRect>& f) {
    f.add("anchorMin", &UiRect::anchorMin)
        .add("anchorMax", &UiRect::anchorMax)
        .add("pivot", &UiRect::pivot)
        .add("anchoredPosition", &UiRect::anchoredPosition)
        .add("sizeDelta", &UiRect::sizeDelta);
}

glm::vec4 UiRect::screenRect() const {
    CanvasMetrics m = metricsOf(object());
    UiPlacement p = placementOf(object(), m);
    Vec2 lo(1e30f), hi(-1e30f);
    // Once the rect is rotated, each corner may be an extreme, so all four are mapped before
    // taking the bounds.
    for (Vec2 corner : {Vec2(0, 0), Vec2(p.size.x, 0), Vec2(0, p.size.y), p.size}) {
        Vec2 s = m.toScreen(p.canvasPoint(corner));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Canvas* canvasOf(const Object& object) { return object.getInParent<Canvas>(); }

UiPlacement placementOf(const Object& object, const CanvasMetrics& metrics) {
    const Canvas* canvas = canvasOf(object);
    if (!canvas) return {Vec2(0, 0), glm::mat3(1.0f)};
    return placeBelow(object, *canvas, metrics);
}

CanvasMetrics metricsOf(const Object& object) {
    const Canvas* canvas = canvasOf(object);
    Vec2 screen = object.scene().system<UiSystem>().screenSize();
    return canvas ? canvas->metrics(screen) : CanvasMetrics{screen, 1, screen};
}

UiPlacement placementOf(const Object& object) { return placementOf(object, metricsOf(object)); }

} // namespace engine
