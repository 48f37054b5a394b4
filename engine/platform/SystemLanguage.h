#pragma once
#include <string>

namespace engine {

// The desktop's message language as desktop programs read it: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG ("ru_RU.UTF-8"); empty when none is set.
std::string systemLocale();

// True for a locale or language code naming Russian: "ru", "ru_RU.UTF-8", "RU".
bool isRussianLocale(const std::string& locale);

} // namespace engine
