/*
 * Turns pointer presses into clicks and keeps the button's tint and scale in step with its state.
 * The set pointers_ holds the ids that went down here and are not yet up; pressed, onPointerUp and
 * applyLook depend on it. A valid release goes through click, which runs code listeners first and
 * content bindings second.
 */
#include "engine/ui/Button.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Button::fields(FieldList<Button>& f) {
    f.add("interactable", &Button::interactable)
        .add("normalColor", &Button::normalColor)
        .add("pressedColor", &Button::pressedColor)
        .add("disabledColor", &Button::disabledColor)
        .add("pressedScale", &Button::pressedScale)
        .ref("targetGraphic", &Button::targetGraphic)
        .add("onClick", &Button::onClick)
        .method("SetInteractable", &Button::setInteractable);
}

void Button::onCreate() { scene().system<UiSystem>(); }
void Button::onEnable() { applyLook(); }

void Button::onDisable() {
    // Forgetting held pointers means that their later release finds nothing to erase and cannot
    // click.
    pointers_.clear();
    applyLook();
}

// Repeated each frame because the public fields can be changed without going through
// setInteractable.
void Button::onFrame() { applyLook(); }

void Button::removeAllListeners() {
    listeners_.clear();
    onClick.clear();
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    listeners_.fire();
    fireBindings(onClick, {}, object(), "onClick");
    return true;
}

void Button::setInteractable(bool on) {
    interactable = on;
    if (!on) pointers_.clear();
    applyLook();
}

void Button::onPointerDown(const PointerEvent& e) {
    if (!interactable) return;
    pointers_.insert(e.pointerId);
    applyLook();
}

void Button::onPointerUp(const PointerEvent& e) {
    if (!pointers_.erase(e.pointerId)) return;
    // The look is updated before the listeners run. With two pointers down, releasing one over the
    // button clicks while the other keeps it pressed.
    applyLook();
    if (e.over) click();
}

Image* Button::graphic() const {
    if (Image* i = targetGraphic.get()) return i;
    return get<Image>();
}

void Button::applyLook() {
    bool live = isActiveAndEnabled();
    bool down = live && interactable && pressed();
    // Inactive comes before disabled, and disabled before pressed.
    if (Image* g = graphic())
        g->setTint(!live ? Color{} : !interactable ? disabledColor : down ? pressedColor : normalColor);
    if (UiRect* r = get<UiRect>()) r->setPressScale(down ? pressedScale : 1.0f);
}

} // namespace engine
