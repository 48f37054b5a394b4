/*
 * Looks up Key in the shared LocalizationManager and writes the word into the label. When the
 * label, manager or word is missing, RefreshString returns early and changes nothing.
 */
#include "game/localization/LocaleString.h"

#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"

namespace game {

void LocaleString::fields(engine::FieldList<LocaleString>& f) {
    f.add("Key", &LocaleString::Key).method("RefreshString", &LocaleString::RefreshString);
}

void LocaleString::RefreshString() {
    auto* label = object().getInChildren<engine::Text>(true);
    if (!label) return;
    // The manager sets instance in its onCreate, so it must exist before this runs.
    LocalizationManager* manager = LocalizationManager::instance.get();
    if (!manager) {
        engine::logWarn(object().path(), ": LocaleString.Key \"", Key,
                        "\": no LocalizationManager in the scene; the label keeps its text");
        return;
    }
    auto word = manager->GetWord(Key);
    // Tests whether a word was found, not whether it has text: an empty word still replaces the
    // label's text.
    if (!word) {
        engine::logWarn(manager->languageFile, ": no ", manager->lang, " word for key \"", Key, "\" (label ",
                        object().path(), "); the label keeps its text");
        return;
    }
    label->setText(*word);
}

} // namespace game
