/*
 * Runs wrapText over a table of texts and widths. The measure passed in counts characters, so no
 * font is needed and widths read as characters per line.
 */
#include <gtest/gtest.h>

#include "engine/ui/TextWrap.h"

using namespace engine;

namespace {

// One unit per character, whatever its byte length.
float characters(std::string_view s) {
    float n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

TEST(UiTextWrap, BreaksAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Spaces at a break are dropped, a newline always breaks, width 0 turns wrapping off, and
    // empty text still yields one line.
    const Case cases[] = {
        {"Play the game", 8, {"Play the", "game"}},
        {"Play the game", 13, {"Play the game"}},
        {"ab   cd", 3, {"ab", "cd"}},
        {"Играть сейчас", 7, {"Играть", "сейчас"}},
        {"开始游戏吧", 2, {"开始", "游戏", "吧"}},
        {"Go 开始", 4, {"Go 开", "始"}},
        {"Supercalifragilistic", 8, {"Supercal", "ifragili", "stic"}},
        {"one\ntwo three", 20, {"one", "two three"}},
        {"no wrap at all here", 0, {"no wrap at all here"}},
        {"", 10, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapText(c.text, c.width, characters), c.lines) << c.text;
}

} // namespace
