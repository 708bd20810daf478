#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using engine::Random;

namespace {

std::vector<int> draws(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(Random::next());
    return v;
}

// Leaves the process-wide source as the next test expects to find it: no fixed seed.
class RandomTest : public ::testing::Test {
  protected:
    void TearDown() override { Random::clearFixedSeed(); }
};

}  // namespace

TEST_F(RandomTest, ASeedGivesTheSameSequenceAndOtherSeedsDiffer) {
    Random::seed(42);
    auto a = draws(50);
    Random::seed(42);
    EXPECT_EQ(draws(50), a);
    Random::seed(43);
    EXPECT_NE(draws(50), a);
}

// Recorded sessions and scripted regressions replay only while the generator stays the same: these
// are its first outputs for seed 1, pinned.
TEST_F(RandomTest, SequenceForAKnownSeedIsPinned) {
    Random::seed(1);
    EXPECT_EQ(draws(3), (std::vector<int>{706385599, 895549723, 62156454}));
}

TEST_F(RandomTest, ResultsCoverTheRangeAndSmallModuliAreEven) {
    Random::seed(7);
    bool sawHigh = false, sawLow = false;
    std::array<int, 5> byFive{};
    std::array<int, 64> bySixtyFour{};
    int alternations = 0, last = -1;
    const int n = 64000;
    for (int i = 0; i < n; ++i) {
        int v = Random::next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, Random::kMax);
        sawHigh |= v > Random::kMax / 4 * 3;
        sawLow |= v < Random::kMax / 4;
        ++byFive[size_t(v % 5)];
        ++bySixtyFour[size_t(v % 64)];
        if (last >= 0 && (v & 1) != last) ++alternations;
        last = v & 1;
    }
    EXPECT_TRUE(sawHigh);
    EXPECT_TRUE(sawLow);
    // The board draws colours with % 5 and positions with % 64 and % 110: low bits must be as good
    // as high ones (a bare LCG's lowest bit just alternates).
    for (int c : byFive) EXPECT_NEAR(c, n / 5, n / 5 / 10);
    for (int c : bySixtyFour) EXPECT_NEAR(c, n / 64, n / 64 / 4);
    EXPECT_NEAR(alternations, n / 2, n / 20);
}

TEST_F(RandomTest, FixedSeedMakesEveryClockSeedingTakeTheNextSeed) {
    std::vector<std::vector<int>> expected;
    for (uint32_t s : {100u, 101u, 102u}) {
        Random::seed(s);
        expected.push_back(draws(10));
    }

    Random::setFixedSeed(100);
    EXPECT_TRUE(Random::hasFixedSeed());
    // Draws before the first clock seeding come from the fixed seed too.
    EXPECT_EQ(draws(10), expected[0]);
    for (size_t i = 0; i < expected.size(); ++i) {
        Random::seedFromClock();
        EXPECT_EQ(draws(10), expected[i]) << "seeding " << i;
    }

    // Setting the fixed seed again restarts the sequence of seeds.
    Random::setFixedSeed(100);
    Random::seedFromClock();
    EXPECT_EQ(draws(10), expected[0]);

    Random::clearFixedSeed();
    EXPECT_FALSE(Random::hasFixedSeed());
}
