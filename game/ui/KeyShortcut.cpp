/*
 * Polls the key each frame and passes a press on to the button of the same object.
 */
#include "game/ui/KeyShortcut.h"

#include "engine/ui/Button.h"

namespace game {

void KeyShortcut::fields(engine::FieldList<KeyShortcut>& f) {
    f.add("key", &KeyShortcut::key).ref("_unless", &KeyShortcut::_unless);
}

// Enabled in frame 10, it listens from frame 11.
void KeyShortcut::onEnable() { _armedFrom = runtime().frameIndex() + 1; }

void KeyShortcut::onFrame() {
    if (key.empty() || runtime().frameIndex() < _armedFrom || !runtime().input().keyPressed(key)) return;
    if (_unless && _unless->activeInHierarchy()) return;
    if (auto* button = get<engine::Button>()) button->click();
}

} // namespace game
