// The autoplayer's search on hand-made boards: the board rules it models (groups, closing columns,
// scores), the mission counters it keeps, and pops it must prefer over the obvious largest group.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <type_traits>

#include "letter_board.h"
#include "player.h"
#include "search.h"

namespace {

using autoplay::Board;

Board board(std::initializer_list<const char*> rows) {
    static_assert(std::is_same_v<Board, lettertest::Cells>);
    return lettertest::cellsOf(rows);
}

int cell(const Board& b, int r, int c) {
    return b[size_t(r)][size_t(c)];
}

// Pops the search's choice until no group is left; returns the points scored on the way.
int playOut(Board& b, autoplay::Goals goals = {}) {
    int points = 0;
    for (int guard = 0; guard < 200 && autoplay::hasGroup(b); ++guard) {
        const autoplay::Choice c = autoplay::bestPop(b, goals);
        EXPECT_GE(c.row, 0);
        const int n = autoplay::popGroup(b, c.row, c.column);
        EXPECT_EQ(n, c.size);
        autoplay::notePop(goals, c.colour, n);
        points += autoplay::groupScore(n);
    }
    return points;
}

TEST(AutoplaySearch, PopClosesColumnsDownAndEmptyColumnsLeft) {
    // Column 1 loses its red pair under a blue duck: the blue one falls two rows. Column 3 empties
    // entirely (its yellow pair): column 4 moves left into it.
    Board b = board({
        ".B..G",
        ".R.YG",
        "GRWYB",
    });
    ASSERT_EQ(autoplay::popGroup(b, 0, 1), 2);
    EXPECT_EQ(cell(b, 0, 1), 2);
    EXPECT_EQ(cell(b, 1, 1), -1);
    ASSERT_EQ(autoplay::popGroup(b, 0, 3), 2);
    EXPECT_EQ(cell(b, 0, 2), 4) << "column 2 stays";
    EXPECT_EQ(cell(b, 0, 3), 2) << "column 4 (B under G G) is now column 3";
    EXPECT_EQ(cell(b, 1, 3), 3);
    EXPECT_EQ(cell(b, 2, 3), 3);
    for (int r = 0; r < autoplay::kRows; ++r) EXPECT_EQ(cell(b, r, 4), -1);
    EXPECT_EQ(autoplay::ducksLeft(b), 6);
}

TEST(AutoplaySearch, LoneDucksAndEmptyCellsPopNothing) {
    Board b = board({"RY", "YR"});
    const Board before = b;
    EXPECT_FALSE(autoplay::hasGroup(b));
    EXPECT_TRUE(autoplay::findGroups(b).empty());
    EXPECT_EQ(autoplay::popGroup(b, 0, 0), 0);
    EXPECT_EQ(autoplay::popGroup(b, 5, 5), 0);
    EXPECT_EQ(autoplay::popGroup(b, -1, 0), 0);
    EXPECT_EQ(b, before);
    EXPECT_EQ(autoplay::bestPop(b, {}).row, -1);
}

TEST(AutoplaySearch, GroupsJoinThroughSidesOnly) {
    const Board b = board({
        "RRY",
        "YRY",
        "RYY",
    });
    const auto groups = autoplay::findGroups(b);
    ASSERT_EQ(groups.size(), 2u);  // the lower-left red is alone: it touches the others by a corner
    EXPECT_EQ(groups[0].colour, 0);
    EXPECT_EQ(groups[0].size, 4);
    EXPECT_EQ(groups[1].colour, 1);
    EXPECT_EQ(groups[1].size, 3);
}

TEST(AutoplaySearch, ScoresAndEndBonus) {
    const std::pair<int, int> scores[] = {{2, 20}, {10, 500}, {49, 12005}, {50, 12500}, {80, 12500}, {0, 0}};
    for (auto [n, points] : scores) EXPECT_EQ(autoplay::groupScore(n), points) << n;
    const std::pair<int, int> bonus[] = {{0, 2000}, {3, 1820}, {9, 380}, {10, 0}, {40, 0}};
    for (auto [left, points] : bonus) EXPECT_EQ(autoplay::endBonus(left), points) << left;
}

TEST(AutoplaySearch, PopsTheSmallGroupThatJoinsTwoBigOnes) {
    // Largest first takes a yellow pair (all groups are pairs); popping the blue pair first joins the
    // yellows into one group of four.
    const Board b = board({"YYBBYY"});
    const autoplay::Choice c = autoplay::bestPop(b, {});
    EXPECT_EQ(c.colour, 2);
    EXPECT_EQ(c.size, 2);
    Board played = b;
    EXPECT_EQ(playOut(played), 20 + 80);
}

TEST(AutoplaySearch, ClearsABoardThatLargestFirstLeaves) {
    const Board start = board({
        "RYRY",
        "RRBB",
        "YRRB",
    });
    Board greedy = start;
    while (autoplay::hasGroup(greedy)) {
        auto groups = autoplay::findGroups(greedy);
        auto best = groups[0];
        for (const auto& g : groups)
            if (g.size > best.size) best = g;
        autoplay::popGroup(greedy, best.row, best.column);
    }
    ASSERT_GT(autoplay::ducksLeft(greedy), 0) << "the fixture must defeat the plain greedy player";
    Board searched = start;
    playOut(searched);
    EXPECT_EQ(autoplay::ducksLeft(searched), 0);
}

TEST(AutoplaySearch, CompletesAReachablePopMission) {
    // Mission: pop 4 yellow in one tap. Popping either yellow pair before the red pair has gone loses
    // it; the red pair joins them into one group of four.
    const Board b = board({
        "YYRY",
        "BBRY",
    });
    autoplay::Goals goals;
    goals.kind = {0, -1};
    goals.number = {4, 0};
    goals.complete = {false, true};
    Board played = b;
    autoplay::Goals g = goals;
    for (int guard = 0; guard < 20 && autoplay::hasGroup(played); ++guard) {
        const autoplay::Choice c = autoplay::bestPop(played, g);
        autoplay::notePop(g, c.colour, autoplay::popGroup(played, c.row, c.column));
    }
    EXPECT_TRUE(g.complete[0]);
}

// The mission counters the player keeps between pops and at round ends.
TEST(AutoplaySearch, MissionCountersFollowTheGame) {
    struct Case {
        const char* name;
        int kind, number;
        std::vector<int> pops;  // sizes, all yellow
        int leftAtEnd;          // -1: no round end
        int rounds;             // round ends, each with leftAtEnd ducks
        bool complete;
    };
    const Case cases[] = {
        {"yellow 8 in one tap", 0, 8, {8}, -1, 0, true},
        {"yellow 7 is short of 8", 0, 8, {7, 7}, -1, 0, false},
        {"red mission ignores yellow pops", 1, 2, {9}, -1, 0, false},
        {"two great pops in a row", 16, 1, {7, 10}, -1, 0, true},
        {"a small pop breaks the pair", 16, 1, {7, 3, 7}, -1, 0, false},
        {"three in a row for a triple", 17, 1, {7, 8, 9}, -1, 0, true},
        {"two in a row are not a triple", 17, 1, {7, 8}, -1, 0, false},
        {"great pops add up", 15, 3, {7, 2, 7, 2, 7}, -1, 0, true},
        {"three left for at most three", 5, 3, {}, 3, 1, true},
        {"four left for at most three", 5, 3, {}, 4, 1, false},
        {"cleared board", 7, -1, {}, 0, 1, true},
        {"one clear of two", 8, 0, {}, 0, 1, false},
        {"two clears of two", 8, 0, {}, 0, 2, true},
        {"three clears for kind 9", 9, 0, {}, 0, 3, true},
        {"kind 10 counts to its number", 10, 2, {}, 0, 2, true},
        {"a non-empty end clears nothing", 10, 1, {}, 1, 3, false},
        {"yellow left at most 1", 20, 1, {}, 1, 1, true},
    };
    for (const Case& c : cases) {
        autoplay::Goals g;
        g.kind = {c.kind, -1};
        g.number = {c.number, 0};
        g.complete = {false, true};
        for (int n : c.pops) autoplay::notePop(g, 0, n);
        for (int i = 0; i < c.rounds; ++i) {
            Board left;
            for (auto& row : left) row.fill(-1);
            for (int k = 0; k < c.leftAtEnd; ++k) left[0][size_t(k)] = 0;  // yellow ducks
            autoplay::noteRoundEnd(g, left);
        }
        EXPECT_EQ(g.complete[0], c.complete) << c.name;
    }
}

TEST(AutoplayLevels, RangeParsing) {
    struct Case {
        const char* text;
        bool ok;
        autoplay::LevelRef from, to;
    };
    const Case cases[] = {
        {"1:1-1:3", true, {1, 1}, {1, 3}}, {"2:5", true, {2, 5}, {2, 5}}, {"1:20-5:1", true, {1, 20}, {5, 1}},
        {"0:1-1:1", false, {}, {}},        {"1:21", false, {}, {}},       {"6:1", false, {}, {}},
        {"2:1-1:1", false, {}, {}},        {"1:1-", false, {}, {}},       {"a:b", false, {}, {}},
        {"1:1-1:3x", false, {}, {}},       {"", false, {}, {}},
    };
    for (const Case& c : cases) {
        autoplay::LevelRef from, to;
        std::string error;
        EXPECT_EQ(autoplay::parseLevelRange(c.text, from, to, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(from, c.from) << c.text;
            EXPECT_EQ(to, c.to) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

}  // namespace
