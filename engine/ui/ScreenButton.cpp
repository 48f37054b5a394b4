/*
 * Turns pointers pressing a control into a held virtual button on the scene's input. The first
 * pointer down sets the hold; the last one up, or disabling the component, releases it unless
 * another control still holds the same name.
 */
#include "engine/ui/ScreenButton.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void ScreenButton::fields(FieldList<ScreenButton>& f) { f.add("button", &ScreenButton::button); }

void ScreenButton::onCreate() { scene().system<UiSystem>(); }

void ScreenButton::onDisable() {
    if (holding()) release();
}

void ScreenButton::onPointerDown(const PointerEvent& e) {
    if (button.empty()) return;
    if (!holding()) {
        // Fixed at the first press, so the release matches it even if the button field changes in
        // between.
        heldName_ = button;
        scene().input().setHeld(InputSource::Screen, heldName_, true);
    }
    pointers_.insert(e.pointerId);
}

void ScreenButton::onPointerUp(const PointerEvent& e) {
    // The erase result filters out pointers that were not recorded here, such as a press made
    // while the name was empty.
    if (pointers_.erase(e.pointerId) && !holding()) release();
}

void ScreenButton::release() {
    pointers_.clear();
    for (ScreenButton* other : scene().findAll<ScreenButton>(true))
        if (other != this && other->holding() && other->heldName_ == heldName_) return;
    scene().input().setHeld(InputSource::Screen, heldName_, false);
}

} // namespace engine
