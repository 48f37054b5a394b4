/*
 * Reads the message locale from the environment and tests whether a locale string names Russian.
 */
#include "engine/platform/SystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace engine {

std::string systemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // A variable set to an empty string counts as unset and the search goes on.
        if (v && *v) return v;
    }
    return "";
}

bool isRussianLocale(const std::string& locale) {
    if (locale.size() < 2) return false;
    // The casts matter: `tolower` is undefined for negative char values.
    if (std::tolower(static_cast<unsigned char>(locale[0])) != 'r' ||
        std::tolower(static_cast<unsigned char>(locale[1])) != 'u')
        return false;
    // "ru", "ru_RU", "ru-RU", "ru.UTF-8", "ru@..."; not "rup" or "run".
    return locale.size() == 2 || !std::isalpha(static_cast<unsigned char>(locale[2]));
}

} // namespace engine
