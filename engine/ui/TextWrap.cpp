/*
 * Splits text at newlines, cuts each line into pieces that must stay together, then fills output
 * lines greedily, measuring each candidate line with the caller's width function. Words too wide
 * for a line of their own are divided between characters. Sequence lengths come from the lead byte
 * and are cut to the bytes left, so truncated UTF-8 cannot read past the end.
 */
#include "engine/ui/TextWrap.h"

namespace engine {

namespace {

// Length of the UTF-8 sequence starting with byte b; stray continuation bytes count alone.
size_t sequenceLength(unsigned char b) {
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

// Expects one non-empty sequence and picks the bit layout by its length, without checking the
// continuation bytes. E4 B8 AD gives 0x4000 | 0xE00 | 0x2D = U+4E2D.
char32_t decode(std::string_view s) {
    auto b = [&](size_t i) { return char32_t(static_cast<unsigned char>(s[i])); };
    switch (s.size()) {
    case 2:
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4:
        return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default:
        return b(0);
    }
}

// Characters that may break on either side.
bool breaksFreely(char32_t c) {
    // The ideographic full stop U+3002 is in the first range, so a line may begin with it.
    // Characters above U+FFFF are in none of them and join words.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// Pieces that stay together: a word, a run of spaces, or one freely breaking character.
struct Piece {
    std::string_view text;
    bool space;
};

// The views point into the line, so its text must outlive the result. Joined in order, the pieces
// give back the whole line.
std::vector<Piece> pieces(std::string_view line) {
    std::vector<Piece> out;
    size_t i = 0;
    while (i < line.size()) {
        size_t start = i;
        size_t n = std::min(sequenceLength(static_cast<unsigned char>(line[i])), line.size() - i);
        char32_t c = decode(line.substr(i, n));
        if (c == ' ') {
            while (i < line.size() && line[i] == ' ') ++i;
            out.push_back({line.substr(start, i - start), true});
            continue;
        }
        if (breaksFreely(c)) {
            out.push_back({line.substr(i, n), false});
            i += n;
            continue;
        }
        // The first character has already failed both tests, so this loop takes at least one and
        // the outer loop advances.
        while (i < line.size()) {
            size_t m = std::min(sequenceLength(static_cast<unsigned char>(line[i])), line.size() - i);
            char32_t d = decode(line.substr(i, m));
            if (d == ' ' || breaksFreely(d)) break;
            i += m;
        }
        out.push_back({line.substr(start, i - start), false});
    }
    return out;
}

// Splits a word wider than the line at character boundaries.
void breakLongWord(std::string_view word, float maxWidth, const TextWidthFn& width,
                   std::vector<std::string>& out, std::string& line) {
    size_t i = 0;
    while (i < word.size()) {
        size_t n = std::min(sequenceLength(static_cast<unsigned char>(word[i])), word.size() - i);
        std::string candidate = line + std::string(word.substr(i, n));
        // An empty line accepts a character of any width; otherwise one wider than maxWidth would
        // loop forever. After a break the same character is tried again. At 10 per character and a
        // limit of 30, "abcdefgh" emits "abc" and "def" and leaves "gh" in line for the text that
        // follows.
        if (!line.empty() && width(candidate) > maxWidth) {
            out.push_back(line);
            line.clear();
            continue;
        }
        line = candidate;
        i += n;
    }
}

void wrapLine(std::string_view text, float maxWidth, const TextWidthFn& width,
              std::vector<std::string>& out) {
    std::string line;
    std::string pendingSpace;
    for (const Piece& p : pieces(text)) {
        if (p.space) {
            // Spaces are held back until a word follows on the same line, which drops them at the
            // start, at the end and at a break.
            if (!line.empty()) pendingSpace = p.text;
            continue;
        }
        // The whole candidate is measured rather than adding up piece widths. At width 1 per
        // character and a limit of 5, "aa bb cc" keeps "aa bb", then 8 > 5 moves "cc" to a new
        // line.
        std::string candidate = line + pendingSpace + std::string(p.text);
        if (line.empty() || width(candidate) <= maxWidth) {
            if (line.empty() && width(p.text) > maxWidth) {
                breakLongWord(p.text, maxWidth, width, out, line);
            } else {
                line = candidate;
            }
        } else {
            out.push_back(line);
            line.clear();
            if (width(p.text) > maxWidth)
                breakLongWord(p.text, maxWidth, width, out, line);
            else
                line = std::string(p.text);
        }
        pendingSpace.clear();
    }
    // Added even when empty, so a blank line in the text keeps its height.
    out.push_back(line);
}

} // namespace

std::vector<std::string> wrapText(std::string_view text, float maxWidth, const TextWidthFn& width) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        // Without a width limit the line is copied as it is, spaces included.
        if (maxWidth <= 0)
            out.emplace_back(line);
        else
            wrapLine(line, maxWidth, width, out);
        // Tested after adding the line, so empty text yields one empty line and "a\n" yields "a"
        // and an empty one.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

} // namespace engine
