#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Width of a piece of text in pixels, as the font draws it.
using TextWidthFn = std::function<float(std::string_view)>;

// Breaks UTF-8 text into lines no wider than maxWidth: at spaces, between Chinese and Japanese
// characters (which have no spaces), and inside a word only when the word alone is too wide.
// Newlines always break. Spaces at a break are dropped. maxWidth <= 0 only splits at newlines.
std::vector<std::string> wrapText(std::string_view text, float maxWidth, const TextWidthFn& width);

} // namespace engine
