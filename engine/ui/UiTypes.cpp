/*
 * Maps the UI component classes to string names in the one shared registry, through a single
 * function that keeps no state; a new component class of this module needs its own add line here.
 */
#include "engine/core/Registry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenButton.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Registers this module's component types with Registry::global().
void registerUiTypes() {
    Registry& r = Registry::global();
    r.add<Canvas>("Canvas");
    r.add<UiRect>("UiRect");
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Button>("Button");
    r.add<Slider>("Slider");
    r.add<ScreenButton>("ScreenButton");
    r.add<Animator>("Animator");
}

} // namespace engine
