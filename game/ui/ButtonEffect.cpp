/*
 * Scales the object's rect down on pointer press and back on release. The engine's pointer events
 * are passed on to the versions without arguments, which can also be called by name.
 */
#include "game/ui/ButtonEffect.h"

#include "engine/ui/Button.h"

namespace game {

void ButtonEffect::fields(engine::FieldList<ButtonEffect>& f) {
    f.ref("r_tform", &ButtonEffect::r_tform);
    // The casts pick the overloads without arguments; the bare names would be ambiguous.
    f.method("onPointerDown", static_cast<void (ButtonEffect::*)()>(&ButtonEffect::onPointerDown))
        .method("onPointerUp", static_cast<void (ButtonEffect::*)()>(&ButtonEffect::onPointerUp));
}

void ButtonEffect::onStart() {
    r_tform = object().get<engine::UiRect>();
    if (auto* button = object().get<engine::Button>()) button->pressedScale = kPressed;
}

void ButtonEffect::onPointerDown(const engine::PointerEvent&) { onPointerDown(); }
void ButtonEffect::onPointerUp(const engine::PointerEvent&) { onPointerUp(); }

void ButtonEffect::onPointerDown() {
    if (r_tform) r_tform->setPressScale(kPressed);
}

void ButtonEffect::onPointerUp() {
    if (r_tform) r_tform->setPressScale(1);
}

} // namespace game
