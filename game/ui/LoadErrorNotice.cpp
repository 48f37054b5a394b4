/*
 * Puts a load failure on the menu screen. afterFrame waits until the menu scene runs with an error
 * pending, then showLoadError builds a panel and a label under one of the menu's canvases. The
 * reference to that panel is the only state, and it doubles as the mark that the notice is already
 * up.
 */
#include "game/ui/LoadErrorNotice.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/localization/WordOr.h"

namespace game {

void LoadErrorNotice::afterFrame(engine::Runtime& rt) {
    if (rt.sceneIndex() != engine::Runtime::kMenuScene || rt.sceneError().empty()) return;
    // Once per return to the menu: the notice goes with that menu scene.
    if (shown_) return;
    // Without a canvas this stays null, so the next frame tries again.
    shown_ = showLoadError(rt.scene(), rt.sceneError());
}

engine::Object* showLoadError(engine::Scene& menu, const std::string& message) {
    engine::Canvas* canvas = nullptr;
    // Picks the canvas with the lowest sorting order; on a tie the first one found stays.
    for (engine::Canvas* c : menu.findAll<engine::Canvas>())
        if (!canvas || c->sortingOrder < canvas->sortingOrder) canvas = c; // under the fades
    if (!canvas) return nullptr;
    engine::Object& panel = menu.createObject("LoadError", &canvas->object());
    auto& rect = panel.add<engine::UiRect>();
    rect.anchorMin = {0.5f, 1};
    rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, -20};
    rect.sizeDelta = {1800, 220};
    auto& back = panel.add<engine::Image>();
    back.shape.name = "rounded";
    back.color = {0.55f, 0.1f, 0.1f, 0.92f};
    back.raycastTarget = false; // the menu under it still takes taps
    engine::Object& label = menu.createObject("Message", &panel);
    auto& labelRect = label.add<engine::UiRect>();
    labelRect.anchorMin = {0, 0};
    labelRect.anchorMax = {1, 1};
    // The label spans the panel less a margin: 1800 by 220 becomes 1740 by 190.
    labelRect.sizeDelta = {-60, -30};
    auto& text = label.add<engine::Text>();
    text.fontSize = 30;
    text.text = wordOr("load-failed", "This could not be loaded:") + "\n" + message;
    return &panel;
}

} // namespace game
