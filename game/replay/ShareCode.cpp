/*
 * Packs a run's set-up into a 16-character code that can be typed by hand, and reads it back.
 * Eight bytes of data and a two-byte checksum make 80 bits, written as 16 digits of five bits
 * each. parseShareCode() undoes encode() and checks length, checksum and format in that order;
 * shareCodeRefusal() then tells whether this game has the level and vehicle.
 */
#include "game/replay/ShareCode.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace game {

namespace {

// A digit's position is its value, so the order is part of the format: A is 10 and Z is 31.
constexpr const char* kDigits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ"; // no I, L, O, U
constexpr size_t kBytes = 10, kChars = 16;

// CRC-16/CCITT: catches every single mistyped character and every swap of two neighbours.
uint16_t crc16(const uint8_t* p, size_t n) {
    uint16_t crc = 0xffff;
    for (size_t i = 0; i < n; ++i) {
        crc ^= uint16_t(p[i] << 8);
        for (int b = 0; b < 8; ++b) crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

int digitValue(char c) {
    c = char(std::toupper(static_cast<unsigned char>(c)));
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    for (int i = 0; i < 32; ++i)
        if (kDigits[i] == c) return i;
    return -1;
}

} // namespace

std::string ShareCode::encode(const RunSetup& s, int format) {
    std::array<uint8_t, kBytes> b{};
    // Only the low 32 bits of the seed fit in the code.
    const uint32_t seed = uint32_t(s.seed);
    b[0] = uint8_t(std::clamp(format, 0, 255));
    b[1] = uint8_t(std::clamp(s.level, 0, 255));
    b[2] = uint8_t(std::clamp(s.vehicle, 0, 255));
    // Two values share this byte: pose 3 and figures 5 give 0x35.
    b[3] = uint8_t((std::clamp(s.pose, 0, 15) << 4) | std::clamp(s.figures, 0, 15));
    for (int i = 0; i < 4; ++i) b[size_t(4 + i)] = uint8_t(seed >> (8 * (3 - i)));
    const uint16_t crc = crc16(b.data(), 8);
    b[8] = uint8_t(crc >> 8);
    b[9] = uint8_t(crc);
    std::string out;
    // 80 bits, five at a time, most significant first.
    for (size_t c = 0; c < kChars; ++c) {
        int v = 0;
        for (int k = 0; k < 5; ++k) {
            // Digits straddle bytes: digit 1 takes the last three bits of byte 0 and the first two
            // of byte 1, so format 1 with level 2 begins "04".
            const size_t bit = c * 5 + size_t(k);
            v = (v << 1) | ((b[bit / 8] >> (7 - bit % 8)) & 1);
        }
        if (c && c % 4 == 0) out += '-';
        out += kDigits[v];
    }
    return out;
}

ShareCodeParse parseShareCode(const std::string& text) {
    ShareCodeParse out;
    std::string chars;
    for (char c : text) {
        if (c == '-' || c == ' ' || c == '\t') continue;
        if (digitValue(c) < 0) {
            out.error = "not a share code: \"" + std::string(1, c) + "\" is none of its letters and digits";
            return out;
        }
        chars += c;
        // One character too many is enough to fail the length test below, so the rest of a long
        // text is not read.
        if (chars.size() > kChars) break;
    }
    if (chars.size() != kChars) {
        out.error = "not a share code: it has 16 letters and digits (like ABCD-EFGH-JKMN-PQRS)";
        return out;
    }
    std::array<uint8_t, kBytes> b{};
    for (size_t c = 0; c < kChars; ++c) {
        const int v = digitValue(chars[c]);
        for (int k = 0; k < 5; ++k)
            if ((v >> (4 - k)) & 1) {
                const size_t bit = c * 5 + size_t(k);
                b[bit / 8] = uint8_t(b[bit / 8] | (1 << (7 - bit % 8)));
            }
    }
    // Tested before the format, so that a typing slip in the first digits is not reported as a
    // newer version.
    if (crc16(b.data(), 8) != uint16_t((b[8] << 8) | b[9])) {
        out.error = "mistyped share code: its checksum does not match";
        return out;
    }
    if (b[0] > ShareCode::kFormat) {
        out.error = "share code from a newer version of the game (format " + std::to_string(b[0]) + ", this build reads " +
                    std::to_string(ShareCode::kFormat) + ")";
        return out;
    }
    if (b[0] < 1) {
        out.error = "unknown share code format 0";
        return out;
    }
    RunSetup s;
    s.level = b[1];
    s.vehicle = b[2];
    s.pose = b[3] >> 4;
    s.figures = b[3] & 15;
    s.seed = (uint32_t(b[4]) << 24) | (uint32_t(b[5]) << 16) | (uint32_t(b[6]) << 8) | b[7];
    out.setup = s;
    return out;
}

// Levels and vehicles count from 0 in the code but from 1 in the messages: with three vehicles, 3
// is refused as "vehicle 4".
std::string shareCodeRefusal(const RunSetup& s, const std::vector<int>& menuLevels, int vehicles) {
    if (std::find(menuLevels.begin(), menuLevels.end(), s.level) == menuLevels.end())
        return "the share code's level " + std::to_string(s.level + 1) + " is not one of this game's levels";
    if (s.vehicle >= vehicles)
        return "the share code's vehicle " + std::to_string(s.vehicle + 1) + " is not one of this game's vehicles";
    return "";
}

} // namespace game
