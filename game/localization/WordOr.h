#pragma once
#include <string>

#include "game/localization/LocalizationManager.h"

namespace game {

// A text the code writes, in the player's language: the word for `key`, or `fallback` where there is
// no manager or the language file has no such word.
inline std::string wordOr(const std::string& key, std::string fallback) {
    if (const LocalizationManager* words = LocalizationManager::instance.get())
        if (auto word = words->GetWord(key)) return *word;
    return fallback;
}

} // namespace game
