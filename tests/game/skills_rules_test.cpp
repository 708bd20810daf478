// Skill effects by attribute level, the red bomb's victims, the most common colour and the blue pick.
#include <gtest/gtest.h>

#include <array>

#include "board/BoardRules.h"
#include "gameplay/SkillRules.h"

namespace {

using ColourGrid = std::array<std::array<int, board::kColumns>, board::kRows>;

ColourGrid filled(int colour) {
    ColourGrid g;
    for (auto& row : g) row.fill(colour);
    return g;
}
int same(int c) {
    return c;
}

TEST(SkillLevels, SmallestFiringGroupByLevel) {
    const int smallest[7] = {0, 15, 14, 13, 12, 11, 10};
    for (int level = 0; level <= 6; ++level) {
        EXPECT_EQ(board::skillSmallestGroup(level), smallest[level]) << level;
        if (level == 0) {
            EXPECT_FALSE(board::skillFires(level, 109));
            continue;
        }
        EXPECT_TRUE(board::skillFires(level, smallest[level])) << level;
        EXPECT_FALSE(board::skillFires(level, smallest[level] - 1)) << level;
    }
}

TEST(SkillLevels, YellowDoublesThenTreblesAndWhiteBonusByLevel) {
    const int score15 = board::groupScore(15);
    ASSERT_EQ(score15, 1125);
    EXPECT_EQ(score15 + skills::yellowExtra(2, score15), 2250);
    EXPECT_EQ(score15 + skills::yellowExtra(3, score15), 2250);
    EXPECT_EQ(score15 + skills::yellowExtra(4, score15), 3375);
    EXPECT_EQ(score15 + skills::yellowExtra(6, score15), 3375);

    struct Case {
        int level, bonus, picture;
    } cases[] = {{1, 1000, 0}, {2, 1100, 1}, {3, 1200, 2}, {4, 1300, 3}, {5, 1400, 4},
                 {6, 1500, 5}, {0, 1000, 0}, {7, 1000, 0}, {-3, 1000, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(skills::whiteBonus(c.level), c.bonus) << c.level;
        EXPECT_EQ(skills::whitePicture(c.level), c.picture) << c.level;
    }
}

TEST(RedBomb, VictimsAreNonRedNeighboursOnceEachInVisitOrder) {
    // Two red ducks side by side in row 1, columns 4 and 5; blue around, one red diagonal neighbour.
    ColourGrid g = filled(-1);
    for (int r = 0; r <= 2; ++r)
        for (int c = 3; c <= 6; ++c) g[r][c] = board::Blue;
    g[1][4] = g[1][5] = board::Red;
    g[2][6] = board::Red;  // red: never a victim
    std::vector<skills::Cell> victims = skills::bombVictimCells(g, {{1, 4}, {1, 5}}, same);
    // Around (1,4): left (1,3), right is red, lower left (0,3), below (0,4), above (2,4), upper left
    // (2,3), lower right (0,5), upper right (2,5). Around (1,5): right (1,6), lower right (0,6); the
    // upper right is red; the rest are listed already.
    std::vector<skills::Cell> expected = {{1, 3}, {0, 3}, {0, 4}, {2, 4}, {2, 3},
                                          {0, 5}, {2, 5}, {1, 6}, {0, 6}};
    EXPECT_EQ(victims, expected);
}

TEST(RedBomb, EdgesAndEmptyCellsAreSkipped) {
    ColourGrid g = filled(-1);
    g[0][0] = board::Red;
    g[0][1] = board::White;
    g[1][1] = board::Yellow;
    std::vector<skills::Cell> victims = skills::bombVictimCells(g, {{0, 0}}, same);
    std::vector<skills::Cell> expected = {{0, 1}, {1, 1}};
    EXPECT_EQ(victims, expected);

    // A bomb of twenty victims still exists on a board full of other colours; it scores as 16.
    ColourGrid full = filled(board::Green);
    std::vector<skills::Cell> group;
    for (int c = 0; c < 10; ++c) {
        full[5][c] = board::Red;
        group.emplace_back(5, c);
    }
    EXPECT_EQ(skills::bombVictimCells(full, group, same).size(), 20u);
}

TEST(MaxColour, HighestCountAndTieToLowerIndex) {
    EXPECT_EQ(skills::maxColour({3, 7, 7, 2, 1}), 1);
    EXPECT_EQ(skills::maxColour({0, 0, 0, 5, 5}), 3);  // green ties with white: green
    EXPECT_EQ(skills::maxColour({0, 0, 0, 0, 1}), 4);
    EXPECT_EQ(skills::maxColour({0, 0, 0, 0, 0}), 0);

    ColourGrid g = filled(-1);
    g[0] = {3, 3, 4, 4, 0, -1, -1, -1, -1, -1};
    EXPECT_EQ(skills::maxColourOf(g, same), 3);
    EXPECT_EQ(skills::maxColourOf(filled(-1), same), 0);
}

TEST(BluePick, DrawsWithoutRepeatsOrTakesAllWhenShort) {
    // A scripted rand: indices taken from the candidates still left.
    std::vector<int> script = {2, 0, 7, 1};
    size_t at = 0;
    auto rand = [&] { return script[at++]; };
    // Candidates 0..4; picks: 2 -> [0,1,3,4]; 0 -> [1,3,4]; 7 % 3 = 1 -> 3, leaving [1,4]; 1 -> 4.
    std::vector<int> picked = skills::pickCandidates(5, 4, rand);
    EXPECT_EQ(picked, (std::vector<int>{2, 0, 3, 4}));
    EXPECT_EQ(at, 4u);

    at = 0;
    std::vector<int> all = skills::pickCandidates(5, 9, rand);
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(at, 0u);  // short of candidates: no draw at all
    EXPECT_TRUE(skills::pickCandidates(0, 3, rand).empty());
}

}  // namespace
