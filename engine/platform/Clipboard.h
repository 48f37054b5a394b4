#pragma once
#include <string>

namespace engine {

// Puts text on the system clipboard (SDL's, which needs the window's video system). Returns false,
// with the reason in `why`, where there is none (headless runs).
bool copyToClipboard(const std::string& text, std::string* why = nullptr);
// The clipboard's text; empty, with the reason in `why`, where there is none or it holds no text.
std::string clipboardText(std::string* why = nullptr);

} // namespace engine
