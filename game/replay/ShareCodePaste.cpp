/*
 * Turns a click on the object's button into a started run: the clipboard text is read and checked
 * as a share code, then its set-up is stored and the match scene loaded. Each refusal ends in a
 * log line and a short note, with the current scene left running.
 */
#include "game/replay/ShareCodePaste.h"

#include "engine/platform/Clipboard.h"
#include "engine/ui/Button.h"
#include "game/localization/WordOr.h"
#include "game/replay/SharedSetup.h"

namespace game {

namespace {
constexpr int kMatchScene = 2;
}

void ShareCodePaste::fields(engine::FieldList<ShareCodePaste>& f) { f.ref("_note", &ShareCodePaste::_note); }

void ShareCodePaste::onStart() {
    if (auto* button = object().get<engine::Button>()) {
        // The listener tests its Ref at each click and does nothing once it no longer resolves.
        engine::Ref<ShareCodePaste> self = this;
        button->addListener([self] {
            if (ShareCodePaste* p = self.get()) p->paste();
        });
    }
}

void ShareCodePaste::paste() {
    std::string why;
    const std::string text = engine::clipboardText(&why);
    if (text.empty()) {
        engine::logWarn("share code: ", why);
        return say("code-none", "Copy a code first");
    }
    start(text);
}

bool ShareCodePaste::start(const std::string& text) {
    const SharedSetup shared = readShareCode(text);
    if (!shared.setup) {
        engine::logWarn("share code refused: ", shared.refusal);
        say("code-refused", "Code refused");
        return false;
    }
    // Must come before loadScene, because the pose is applied by a callback on that load.
    prepareSharedRun(runtime(), *shared.setup);
    runtime().loadScene(kMatchScene);
    return true;
}

void ShareCodePaste::say(const std::string& key, const std::string& fallback) {
    if (engine::Text* note = _note.get()) note->text = wordOr(key, fallback);
}

} // namespace game
