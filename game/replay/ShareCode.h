#pragma once
#include <optional>
#include <string>

#include "game/replay/PlannedRun.h"

namespace game {

// A short code for a set-up (level, vehicle, pose, unlocked figures, seed) that a player can pass
// on: 16 letters and digits in four groups (ABCD-EFGH-JKMN-PQRS), of a versioned 80-bit payload with
// a 16-bit checksum. Read case-blind, with dashes and spaces ignored and O, I, L taken for 0, 1, 1.
// The seed travels as its low 32 bits.
struct ShareCode {
    static constexpr int kFormat = 1;
    // `format` other than kFormat only to make codes of other versions (tests).
    static std::string encode(const RunSetup& setup, int format = kFormat);
};

struct ShareCodeParse {
    std::optional<RunSetup> setup;
    std::string error; // why it was refused, when setup is empty
};
// Never throws, for any text.
ShareCodeParse parseShareCode(const std::string& text);

// "" when the set-up can be played here: the level is one the menu starts and the vehicle exists.
std::string shareCodeRefusal(const RunSetup& setup, const std::vector<int>& menuLevels, int vehicles);

} // namespace game
