// The fixed content and growth curve of the game: rounds per level, the two extra missions of each
// level, experience per role level, gold additions and the shared-colour block of each round.
#include "state/ProgressionTables.h"

#include <algorithm>
#include <iterator>

namespace gamestate {
namespace {

// Rows are maps 1..5, columns levels 1..20.
constexpr int kSmallLevelCounts[5][20] = {
    {2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25},
    {5, 6, 7, 8, 8, 8, 9, 9, 9, 10, 10, 11, 12, 15, 18, 20, 22, 25, 25, 25},
    {8, 10, 12, 15, 20, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25},
    {25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25},
    {25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25},
};

constexpr int kMissionTwoTypes[5][20] = {
    {1, 2, 3, 4, 0, 15, 16, 3, 4, 0, 17, 2, 3, 4, 0, 1, 2, 3, 4, 0},
    {1, 2, 21, 15, 5, 3, 1, 15, 0, 5, 16, 16, 15, 4, 2, 15, 15, 15, 15, 15},
    {3, 4, 2, 1, 0, 1, 2, 3, 4, 0, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15},
    {0, 1, 2, 3, 4, 0, 16, 16, 16, 16, 16, 17, 17, 17, 17, 17, 17, 17, 17, 17},
    {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17},
};

constexpr int kMissionTwoNumbers[5][20] = {
    {3, 5, 7, 8, 8, 5, 1, 9, 9, 9, 1, 10, 10, 10, 12, 13, 15, 15, 15, 15},
    {16, 16, 2, 16, 5, 17, 18, 20, 19, 1, 3, 5, 25, 21, 22, 42, 45, 50, 55, 60},
    {25, 28, 30, 32, 35, 38, 35, 36, 37, 38, 50, 55, 60, 65, 70, 70, 72, 75, 80, 85},
    {30, 31, 32, 33, 35, 36, 8, 9, 10, 11, 12, 5, 6, 7, 8, 9, 10, 11, 12, 13},
    {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25},
};

constexpr int kMissionThreeTypes[5][20] = {
    {3, 4, 5, 18, 5, 5, 5, 0, 1, 2, 3, 4, 15, 17, 5, 5, 5, 5, 5, 5},
    {2, 19, 20, 21, 17, 4, 5, 5, 5, 17, 7, 3, 7, 1, 17, 7, 8, 8, 8, 8},
    {16, 16, 16, 16, 16, 16, 17, 17, 17, 17, 8, 8, 8, 8, 8, 9, 9, 9, 9, 9},
    {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
    {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
};

// -1 marks the mission kind 7 levels of map 2 (levels 11 and 13) whose target is not a count.
constexpr int kMissionThreeNumbers[5][20] = {
    {3, 5, 15, 3, 10, 9, 8, 7, 8, 9, 9, 9, 25, 1, 6, 5, 4, 3, 2, 1},
    {16, 3, 2, 2, 1, 17, 3, 2, 1, 1, -1, 20, -1, 21, 3, 1, 1, 1, 1, 1},
    {2, 3, 4, 5, 6, 8, 3, 5, 6, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {3, 3, 3, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 8},
    {8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9, 10, 10, 10, 10, 10, 11, 12, 13, 15},
};

// Rows are maps 1..5, columns rounds 1..25: cells of the 110 that start a round in one colour.
constexpr int kSameColorCounts[5][25] = {
    {17, 16, 16, 16, 15, 15, 15, 15, 15, 15, 15, 13, 13, 13, 13, 13, 13, 13, 12, 12, 12, 12, 12, 12, 12},
    {15, 15, 15, 14, 13, 13, 13, 13, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 9, 9, 9, 8, 8, 8, 8},
    {10, 10, 9, 9, 8, 8, 7, 7, 7, 7, 7, 6, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {9, 9, 9, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 6, 6, 6, 6, 6, 6, 5, 5, 5, 5, 5},
    {3, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Experience needed at role level L (the index) to reach L + 1. Entry 0 is never read in play.
constexpr int kLevelUpExpListed[] = {
    2000,     2000,     5000,      6000,      8000,      10000,      12000,   15000,   18000,
    20000,    22000,    25000,     28000,     30000,     32000,      35000,   36000,   38000,
    42000,    45000,    50000,     62000,     75000,     88000,      90000,   92000,   95000,
    98000,    100000,   112000,    125000,    178000,    280000,     382000,  585000,  688000,
    790000,   892000,   995000,    1098000,   1500000,   2000000,    3000000, 5000000, 6000000,
    10000000, 20000000, 100000000, 200000000, 500000000, 1000000000,
};
// Role levels 51..75 all need this much.
constexpr int kLevelUpExpTail = 1215752192;

}  // namespace

void fillProgressionTables(GameConfig& c) {
    auto copy2d = [](const auto& from, auto& to) {
        std::copy(&from[0][0], &from[0][0] + std::size(from) * std::size(from[0]), &to[0][0]);
    };
    copy2d(kSmallLevelCounts, c.smallLevelCounts);
    copy2d(kMissionTwoTypes, c.missionTwoTypes);
    copy2d(kMissionTwoNumbers, c.missionTwoNumbers);
    copy2d(kMissionThreeTypes, c.missionThreeTypes);
    copy2d(kMissionThreeNumbers, c.missionThreeNumbers);
    copy2d(kSameColorCounts, c.sameColorCounts);

    static_assert(std::size(kLevelUpExpListed) == 51);
    for (int l = 0; l < GameConfig::kLevelUpExpEntries; ++l)
        c.levelUpExp[l] = l < int(std::size(kLevelUpExpListed)) ? kLevelUpExpListed[l] : kLevelUpExpTail;

    // Gold addition in percent: 5 per level up to 20, then 10 per level, with the 54th step at 450
    // instead of 440 and a flat 500 from 56 on.
    for (int i = 0; i < GameConfig::kGoldAdditionEntries; ++i) {
        int v;
        if (i <= 20)
            v = 5 * i;
        else if (i <= 53)
            v = 100 + 10 * (i - 20);
        else if (i == 54)
            v = 450;
        else if (i == 55)
            v = 460;
        else
            v = 500;
        c.goldAdditions[i] = v;
    }
}

}  // namespace gamestate
