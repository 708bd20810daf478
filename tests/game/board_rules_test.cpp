// The pure board rules on colour grids: tables, thresholds, timings, flood fill order, compaction,
// column closing and the pair test.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "board/BoardRules.h"

namespace {

using Colours = std::array<std::array<int, 10>, 11>;

Colours emptyGrid() {
    Colours g;
    for (auto& row : g) row.fill(-1);
    return g;
}

auto colourOf = [](int v) { return v; };

TEST(BoardRules, GroupScores) {
    struct Case {
        int n, score;
    } cases[] = {{0, 0},      {1, 0},      {2, 20},      {3, 45},  {10, 500}, {49, 12005},
                 {50, 12500}, {51, 12500}, {109, 12500}, {110, 0}, {-1, 0},   {111, 0}};
    for (auto c : cases) EXPECT_EQ(board::groupScore(c.n), c.score) << "n = " << c.n;
    int table[111];
    board::fillGroupScores(table);
    for (int n = 0; n < 111; ++n) EXPECT_EQ(table[n], board::groupScore(n));
}

TEST(BoardRules, EndBonusAndRoundTargets) {
    const int bonus[11] = {2000, 1980, 1920, 1820, 1680, 1500, 1280, 1020, 720, 380, 0};
    for (int n = 0; n <= 10; ++n) EXPECT_EQ(board::endBonus(n), bonus[n]) << n;
    EXPECT_EQ(board::endBonus(12), 0);

    struct Case {
        int round, target;
    } targets[] = {{0, 0},        {1, 1000},     {3, 6000},    {5, 11500},   {27, 95000},
                   {28, 100000},  {66, 290000},  {67, 300000}, {80, 430000}, {81, 450000},
                   {90, 1000000}, {99, 9900000}, {100, 0},     {-1, 0}};
    for (auto c : targets) EXPECT_EQ(board::roundTarget(c.round), c.target) << "round " << c.round;
    int table[100];
    board::fillRoundTargets(table);
    for (int r = 1; r < 100; ++r) EXPECT_GT(table[r], table[r - 1]) << "targets rise at round " << r;
}

TEST(BoardRules, SkillThresholds) {
    const int smallest[7] = {0, 15, 14, 13, 12, 11, 10};
    for (int level = 0; level <= 6; ++level) {
        EXPECT_EQ(board::skillSmallestGroup(level), smallest[level]) << level;
        if (level == 0) {
            EXPECT_FALSE(board::skillFires(0, 110));
            continue;
        }
        EXPECT_FALSE(board::skillFires(level, smallest[level] - 1)) << level;
        EXPECT_TRUE(board::skillFires(level, smallest[level])) << level;
    }
}

TEST(BoardRules, PopSoundsAndDelays) {
    EXPECT_EQ(board::popSound(0), "sounds/pang01.mp3");
    EXPECT_EQ(board::popSound(7), "sounds/pang08.mp3");
    EXPECT_EQ(board::popSound(13), "sounds/pang14.mp3");
    EXPECT_EQ(board::popSound(14), "sounds/pang15.mp3");
    EXPECT_EQ(board::popSound(60), "sounds/pang15.mp3");
    // The pop index survives the float arithmetic of popCount x 0.1.
    for (int k = 0; k < 110; ++k) EXPECT_EQ(board::popIndex(float(k) * 0.1f), k);
    EXPECT_FLOAT_EQ(board::endDelayFor(1), 0.25f);
    EXPECT_FLOAT_EQ(board::endDelayFor(9), 2.25f);
    EXPECT_FLOAT_EQ(board::endDelayFor(10), 2.5f);
    EXPECT_FLOAT_EQ(board::endDelayFor(40), 2.5f);
}

TEST(BoardRules, RollTiming) {
    // 3 ducks, 45 points in 0.5 s: 0.0111 s a tick is too fast, so one point every 0.016 s.
    auto three = board::rollTiming(0.5f, 45);
    EXPECT_EQ(three.step, 1);
    EXPECT_FLOAT_EQ(three.secondsPerTick, 0.016f);
    // 30 ducks, 4500 points in 3.2 s: steps of 22.
    auto thirty = board::rollTiming(3.2f, 4500);
    EXPECT_EQ(thirty.step, 22);
    EXPECT_FLOAT_EQ(thirty.secondsPerTick, 0.016f);
    // Slow enough rolls keep step 1 and their own tick.
    auto slow = board::rollTiming(0.8f, 20);
    EXPECT_EQ(slow.step, 1);
    EXPECT_FLOAT_EQ(slow.secondsPerTick, 0.04f);
}

TEST(BoardRules, FloodOrderOfAnLShapedGroup) {
    Colours g = emptyGrid();
    // Corner at (1, 1); arm up (2, 1), (3, 1); arm right (1, 2). A lone same colour at (5, 5).
    for (auto [r, c] : {std::pair{1, 1}, {2, 1}, {3, 1}, {1, 2}, {5, 5}}) g[r][c] = board::Yellow;
    g[0][1] = board::Red;  // other colours around
    g[1][0] = board::Blue;
    auto order = board::floodGroup(g, 1, 1, board::Yellow, colourOf);
    std::vector<std::pair<int, int>> expected{{1, 1}, {2, 1}, {3, 1}, {1, 2}};
    EXPECT_EQ(order, expected);
    // From the arm's end the walk goes down first.
    auto fromTop = board::floodGroup(g, 3, 1, board::Yellow, colourOf);
    std::vector<std::pair<int, int>> expectedTop{{3, 1}, {2, 1}, {1, 1}, {1, 2}};
    EXPECT_EQ(fromTop, expectedTop);
    EXPECT_EQ(board::floodGroup(g, 5, 5, board::Yellow, colourOf).size(), 1u);
    EXPECT_TRUE(board::floodGroup(g, 4, 4, board::Yellow, colourOf).empty());
    EXPECT_TRUE(board::floodGroup(g, 11, 0, board::Yellow, colourOf).empty());
}

TEST(BoardRules, FloodFillsAWholeBoard) {
    Colours g;
    for (auto& row : g) row.fill(board::Green);
    EXPECT_EQ(board::floodGroup(g, 0, 0, board::Green, colourOf).size(), 110u);
}

TEST(BoardRules, CompactionKeepsOrder) {
    Colours g = emptyGrid();
    g[0][4] = board::Red;
    g[3][4] = board::Blue;
    g[7][4] = board::Green;
    for (int r = 0; r < 11; ++r) g[r][9] = r % board::kColours;  // a full column stays as it is
    g[10][0] = board::White;                                     // a lone top duck goes to the bottom
    Colours before = g;
    board::compactColumns(g, -1);
    EXPECT_EQ(g[0][4], board::Red);
    EXPECT_EQ(g[1][4], board::Blue);
    EXPECT_EQ(g[2][4], board::Green);
    for (int r = 3; r < 11; ++r) EXPECT_EQ(g[r][4], -1);
    for (int r = 0; r < 11; ++r) EXPECT_EQ(g[r][9], before[r][9]);
    EXPECT_EQ(g[0][0], board::White);
    EXPECT_EQ(g[10][0], -1);
}

TEST(BoardRules, ClosingEmptyColumns) {
    struct Case {
        const char* name;
        std::vector<int> filled;    // columns holding a duck in row 0 (its colour is the column index)
        std::vector<int> expected;  // row 0 after closing, left to right
    } cases[] = {
        {"two empty side by side", {0, 1, 4, 5, 6, 7, 8, 9}, {0, 1, 4, 5, 6, 7, 8, 9, -1, -1}},
        {"empty leftmost", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9, -1}},
        {"empty rightmost", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8, -1}},
        {"alternate columns", {1, 3, 5, 7, 9}, {1, 3, 5, 7, 9, -1, -1, -1, -1, -1}},
        {"only the last", {9}, {9, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const auto& k : cases) {
        Colours g = emptyGrid();
        for (int c : k.filled) g[0][c] = c;
        board::closeEmptyColumns(g, -1);
        std::vector<int> row0(g[0].begin(), g[0].end());
        EXPECT_EQ(row0, k.expected) << k.name;
    }
}

TEST(BoardRules, PairTest) {
    Colours g = emptyGrid();
    EXPECT_FALSE(board::hasPair(g, colourOf));
    g[0][0] = board::Red;
    g[0][2] = board::Red;  // same colour, not neighbours
    g[1][1] = board::Red;  // diagonal only
    EXPECT_FALSE(board::hasPair(g, colourOf));
    g[10][9] = board::Blue;
    g[9][9] = board::Blue;  // vertical pair in the top right corner
    EXPECT_TRUE(board::hasPair(g, colourOf));
    g[9][9] = -1;
    g[10][8] = board::Blue;  // horizontal pair in the top row
    EXPECT_TRUE(board::hasPair(g, colourOf));
}

}  // namespace

TEST(BoardRules, ScoresSaturateInsteadOfOverflowing) {
    EXPECT_EQ(board::addScore(100, 20), 120);
    EXPECT_EQ(board::addScore(INT_MAX - 10, 2000), INT_MAX);
    EXPECT_EQ(board::addScore(INT_MIN, -5), INT_MIN);
    EXPECT_EQ(board::addScore(INT_MIN, 2000), INT_MIN + 2000);
}
