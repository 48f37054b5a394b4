#include <map>
#include <random>

#include <gtest/gtest.h>

#include "engine/physics2d/PairCounts2D.h"

using engine::PairCounts2D;

// Pairs beginning and ending at random, many more than the first table holds, against a plain map:
// growing, ended slots reused and passed over on the way to later pairs all show up here.
TEST(PairCounts2D, CountsMatchAPlainMapThroughGrowthAndChurn) {
    PairCounts2D table;
    std::map<std::pair<uint64_t, uint64_t>, int> expected;
    std::mt19937 rng(3);
    std::uniform_int_distribution<uint64_t> id(1, 300);
    for (int i = 0; i < 200000; ++i) {
        uint64_t x = id(rng), y = x + id(rng);
        int& count = expected[{x, y}];
        if (rng() % 2) {
            ASSERT_EQ(table.add(x, y), count) << i;
            ++count;
        } else {
            ASSERT_EQ(table.remove(x, y), count > 0 ? count - 1 : -1) << i;
            if (count > 0) --count;
        }
    }
    size_t live = 0;
    for (auto& [key, count] : expected) live += count > 0;
    EXPECT_EQ(table.size(), live);
    EXPECT_EQ(table.remove(1000, 2000), -1) << "never added";
}
