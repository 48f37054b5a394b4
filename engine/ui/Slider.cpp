/*
 * Maps a pointer's position along the slider's rect to a value and shows that value by moving the
 * anchors of the fill and handle rects. Pointer input goes through setValue(), which constrains
 * the value, updates the visuals and then notifies listeners and bindings if it changed. One
 * pointer at a time owns the drag.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Slider::fields(FieldList<Slider>& f) {
    f.add("minValue", &Slider::minValue)
        .add("maxValue", &Slider::maxValue)
        .add("value", &Slider::value)
        .add("wholeNumbers", &Slider::wholeNumbers)
        .add("interactable", &Slider::interactable)
        .ref("fillRect", &Slider::fillRect)
        .ref("handleRect", &Slider::handleRect)
        .add("onValueChanged", &Slider::onValueChanged)
        .method("SetValue", &Slider::setValue);
}

void Slider::onCreate() { scene().system<UiSystem>(); }

// Content may give the value before the range, so it is constrained only once everything is set.
void Slider::onStart() {
    value = constrain(value);
    updateVisuals();
}

// Refreshed each frame because value and the range are public and can change without a setter.
void Slider::onFrame() { updateVisuals(); }

float Slider::constrain(float v) const {
    // The ends may be given in reverse, but std::clamp needs them ordered.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Rounding can leave the range, so the result is clamped to the whole numbers inside it: with
    // 0.5..3.5, 3.5 rounds to 4 and comes back to 3.
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::setValueWithoutNotify(float v) {
    value = constrain(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    float before = value;
    setValueWithoutNotify(v);
    // Compared after constraining, so dragging within one whole-number step notifies nobody.
    if (value == before) return;
    listeners_.fire(value);
    // Code listeners have already run. The field is read again here, so if one of them changed the
    // value, the bindings get the newer one.
    fireBindings(onValueChanged, value, object(), "onValueChanged");
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero on an empty range. A reversed range works below: from 10 to 0, a
    // value of 2 gives -8 / -10 = 0.8.
    if (maxValue == minValue) return 0;
    return clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::removeAllListeners() {
    listeners_.clear();
    onValueChanged.clear();
}

void Slider::setFromPointer(const PointerEvent& e) {
    UiPlacement p = placementOf(object());
    // A rect without width has no position to map, so the value stays as it is.
    if (p.size.x <= 0) return;
    float t = clamp01(p.localPoint(e.canvasPosition).x / p.size.x);
    setValue(minValue + (maxValue - minValue) * t);
}

void Slider::onPointerDown(const PointerEvent& e) {
    // -1 means no drag, so pointer ids must not be negative. A second finger is ignored until the
    // first lifts.
    if (!interactable || dragging_ >= 0) return;
    dragging_ = e.pointerId;
    setFromPointer(e);
}

void Slider::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId == dragging_ && interactable) setFromPointer(e);
}

void Slider::onPointerUp(const PointerEvent& e) {
    // Does not test interactable, so a slider switched off during a drag still lets go of its
    // pointer.
    if (e.pointerId == dragging_) dragging_ = -1;
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (UiRect* fill = fillRect.get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (UiRect* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

} // namespace engine
