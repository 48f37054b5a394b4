/*
 * Checks that a run's set-up survives being turned into a share code and parsed back, and that bad
 * text or an unplayable set-up is refused with a telling message. Parsing and playability are
 * separate steps: the first works on the text alone, the second compares a set-up with the levels
 * and vehicles on offer.
 */
#include <cctype>

#include <gtest/gtest.h>

#include "game/replay/ShareCode.h"

namespace {

game::RunSetup setup(int level, int vehicle, int pose, int figures, uint64_t seed) {
    game::RunSetup s;
    s.level = level;
    s.vehicle = vehicle;
    s.pose = pose;
    s.figures = figures;
    s.seed = seed;
    return s;
}

TEST(ShareCode, RoundTripsEverySetUpAndReadsWhatPeopleType) {
    for (const game::RunSetup& s : {setup(0, 0, 0, 0, 0), setup(4, 3, 2, 4, 123456789), setup(255, 9, 15, 15, 0xffffffffu)}) {
        const std::string code = game::ShareCode::encode(s);
        // Sixteen characters in groups of four with three dashes make 19, so the first dash sits
        // at index 4.
        ASSERT_EQ(code.size(), 19u) << code;
        EXPECT_EQ(code[4], '-');
        game::ShareCodeParse p = game::parseShareCode(code);
        ASSERT_TRUE(p.setup) << code << ": " << p.error;
        EXPECT_EQ(p.setup->level, s.level);
        EXPECT_EQ(p.setup->vehicle, s.vehicle);
        EXPECT_EQ(p.setup->pose, s.pose);
        EXPECT_EQ(p.setup->figures, s.figures);
        EXPECT_EQ(p.setup->seed, s.seed);
        // Lower case, without dashes, with spaces.
        std::string typed;
        for (char c : code)
            if (c != '-') typed += char(std::tolower(static_cast<unsigned char>(c)));
        // Index 8 is the middle of the sixteen characters left once the dashes are gone.
        typed.insert(8, "  ");
        EXPECT_TRUE(game::parseShareCode(typed).setup) << typed;
    }
}

TEST(ShareCode, BadCodesAreRefusedSayingWhy) {
    const std::string good = game::ShareCode::encode(setup(1, 2, 1, 0, 77));
    std::string typo = good;
    // Index 6 lies in the second group, past the dash. The choice between A and B ensures that the
    // character really changes.
    typo[6] = typo[6] == 'A' ? 'B' : 'A';
    std::string swapped = good;
    // If the first two characters are equal, the swap changes nothing and the code stays valid;
    // the table below then uses a fixed code instead.
    std::swap(swapped[0], swapped[1]);
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "16 letters and digits"},
        {"short", good.substr(0, 10), "16 letters and digits"},
        {"long", good + "7", "16 letters and digits"},
        {"foreign letters", "HELLO-WORLD-!!!!-1234", "none of its letters"},
        {"U is not a digit", "UUUU-UUUU-UUUU-UUUU", "none of its letters"},
        {"one typo", typo, "checksum"},
        {"two swapped", swapped == good ? "0000-0000-0000-0001" : swapped, "checksum"},
        {"newer format", game::ShareCode::encode(setup(1, 2, 1, 0, 77), 2), "newer version"},
    };
    for (const Case& c : cases) {
        game::ShareCodeParse p = game::parseShareCode(c.text);
        EXPECT_FALSE(p.setup) << c.what;
        EXPECT_NE(p.error.find(c.says), std::string::npos) << c.what << ": " << p.error;
    }
    // A set-up this game cannot play.
    EXPECT_NE(game::shareCodeRefusal(setup(7, 0, 0, 0, 0), {0, 1, 2}, 4).find("level 8"), std::string::npos);
    // Numbers count from 0 inside and from 1 in messages, so vehicle 4 is reported as "vehicle 5".
    // With four vehicles, 3 is the last one accepted, as the next line checks.
    EXPECT_NE(game::shareCodeRefusal(setup(1, 4, 0, 0, 0), {0, 1, 2}, 4).find("vehicle 5"), std::string::npos);
    EXPECT_EQ(game::shareCodeRefusal(setup(1, 3, 0, 0, 0), {0, 1, 2}, 4), "");
}

} // namespace
