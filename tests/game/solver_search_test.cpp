// What the solver's search prefers, on small hand-made boards: a round's target before missions,
// missions before score, a round that ends before any score, the end bonus, the larger pop when all
// else is equal, and the same line for the same budget every time. Each case is built so that the
// other choice is really there (a weaker objective picks it).
#include <gtest/gtest.h>

#include <initializer_list>
#include <type_traits>

#include "board/BoardRules.h"
#include "letter_board.h"
#include "solver/search.h"

namespace {

using solver::Line;
using solver::Round;
using solver::Rules;

Round boardOf(std::initializer_list<const char*> rows) {
    static_assert(std::is_same_v<solver::Grid, lettertest::Cells>);
    return Round(lettertest::cellsOf(rows));
}

solver::Counters openMissions() {
    solver::Counters c;
    c.complete = {false, true};  // mission two open, mission three done
    return c;
}

// The board and counters after the line's pops and the round's end, with the model's own draws.
struct Played {
    Round round;
    solver::Counters end;
};
Played play(Round round, const Rules& rules, solver::Counters c, const Line& line, uint64_t seed = 1) {
    solver::Random random{seed};
    for (const solver::Move& m : line.moves) {
        EXPECT_GE(round.pop(m.row, m.column, rules, c, random).size, 2) << "a move pops nothing";
    }
    round.endRound(rules, c);
    return {round, c};
}

// A red mission of four that costs points: the most points (1965) come from popping the reds as
// they stand, four in one tap only from a line that scores 1850.
Round redFour() {
    return boardOf({
        "RRBY",
        "BBRB",
        "RBRY",
    });
}

Rules redMission(int number) {
    Rules r;
    r.kind = {board::Red, -1};
    r.number = {number, 0};
    return r;
}

TEST(SolverSearch, AMissionComesBeforeTheScoreAndTheTargetBeforeAMission) {
    const Round board = redFour();
    Rules rules = redMission(4);
    // Score alone: the yellows go first, the reds never make five.
    solver::SearchOptions scoreOnly;
    scoreOnly.missionWorth = 0;
    const Line greedy = solver::bestLine(board, rules, openMissions(), scoreOnly);
    const Played byScore = play(board, rules, openMissions(), greedy);
    ASSERT_FALSE(byScore.end.complete[0]) << "the board does not offer the choice it is meant to";

    // The real objective gives up points for the mission.
    const Line line = solver::bestLine(board, rules, openMissions());
    const Played byMission = play(board, rules, openMissions(), line);
    EXPECT_TRUE(byMission.end.complete[0]);
    EXPECT_LT(byMission.end.score, byScore.end.score);

    // With a target only the higher-scoring line meets, the target wins over the mission.
    rules.target = byScore.end.score;
    const Line forTarget = solver::bestLine(board, rules, openMissions());
    const Played targeted = play(board, rules, openMissions(), forTarget);
    EXPECT_GE(targeted.end.score, rules.target);
    EXPECT_TRUE(forTarget.targetMet());
    EXPECT_FALSE(targeted.end.complete[0]);
    // And a target both lines meet leaves the mission first again.
    rules.target = byMission.end.score;
    EXPECT_TRUE(
        play(board, rules, openMissions(), solver::bestLine(board, rules, openMissions())).end.complete[0]);
}

TEST(SolverSearch, ClearingTheBoardForItsBonusBeatsTheLargestGroupFirst) {
    // The greedy play-out alone (the search with no budget) strands a duck; the board can be cleared,
    // and none left is worth a 2000 bonus.
    const Round board = boardOf({
        "RYBR",
        "YBYR",
        "BRRY",
        "BYYB",
    });
    const Rules rules;
    solver::Counters none;
    solver::SearchOptions greedyOnly;
    greedyOnly.width = 1;
    greedyOnly.nodeLimit = 1;
    ASSERT_GT(play(board, rules, none, solver::bestLine(board, rules, none, greedyOnly)).round.ducksLeft(), 0)
        << "the board does not offer the choice it is meant to";
    const Line line = solver::bestLine(board, rules, none);
    const Played p = play(board, rules, none, line);
    EXPECT_EQ(p.round.ducksLeft(), 0) << "the search left ducks although the board can be cleared";
    EXPECT_EQ(p.end, line.end) << "the line's own account of its end is not what playing it gives";
}

TEST(SolverSearch, ALineWhoseRoundNeverEndsIsNotTaken) {
    // Green at skill level 6 fires on ten: the top row pops and the most common colour left, green,
    // drops one duck on every column, which makes the same row again, for ever, at 500 points a pop.
    // The yellow pair under it is the way out: once it is gone the greens split below ten.
    const Round board = boardOf({
        "GGGGGGGGGG",
        "YYRYRYRYRY",
        "GBGBGBGBGB",
        "WGWGWGWGWG",
    });
    Rules rules;
    rules.skillLevel[board::Green] = 6;
    solver::Counters none;
    // The trap is real: popping the row leaves the same board.
    {
        Round r = board;
        solver::Counters c;
        solver::Random random;
        r.pop(3, 0, rules, c, random);
        ASSERT_EQ(r, board) << "the board does not loop as it is meant to";
    }
    const Line line = solver::bestLine(board, rules, none);
    const Played p = play(board, rules, none, line);
    EXPECT_FALSE(p.round.hasGroup()) << "the line stops with groups left: its round never ends";
    // Nor does it farm the row for as long as the budget lasts: a line ends within a play-out's 160
    // pops, as a round without such a loop always does.
    EXPECT_LE(line.moves.size(), 160u);
}

TEST(SolverSearch, WhenTheOrderChangesNothingTheLargerPopGoesFirstAndTheCommonestColourLast) {
    // Three groups that never meet: every order scores the same, with the same end (none left). The
    // search then pops the larger of the others first and keeps the most common colour (yellow) for
    // last, where on a real board it has the most chances to grow.
    const Round board = boardOf({
        "Y..",
        "YR.",
        "YRB",
        "YRB",
    });
    const Rules rules;
    solver::Counters none;
    const Line line = solver::bestLine(board, rules, none);
    ASSERT_EQ(line.moves.size(), 3u);
    EXPECT_EQ(line.moves[0].colour, board::Red);
    EXPECT_EQ(line.moves[0].size, 3);
    EXPECT_EQ(line.moves[1].colour, board::Blue);
    EXPECT_EQ(line.moves[2].colour, board::Yellow);
    solver::Planner planner;
    EXPECT_EQ(planner.next(board, rules, none), line.moves[0]);
}

TEST(SolverSearch, TheSameBudgetGivesTheSameLineEveryTime) {
    // A full, even board with every skill at level 6 (the blue skill's draws included) and a
    // mission: two searches, and two planners playing the round out, agree pop for pop.
    solver::Grid g;
    uint32_t x = 12345;
    for (auto& row : g)
        for (auto& cell : row) {
            x = x * 1103515245u + 12345u;
            cell = int8_t((x >> 16) % 5);
        }
    const Round board(g);
    Rules rules;
    rules.skillLevel.fill(6);
    rules.kind = {board::Blue, 15};
    rules.number = {12, 3};
    rules.target = 3000;
    solver::Counters c;
    c.complete = {false, false};
    for (const long budget : {1L, 2000L, 40000L}) {
        solver::SearchOptions o;
        o.nodeLimit = budget;
        const Line a = solver::bestLine(board, rules, c, o), b = solver::bestLine(board, rules, c, o);
        EXPECT_EQ(a.moves, b.moves) << budget;
        EXPECT_EQ(a.nodes, b.nodes) << budget;
        EXPECT_EQ(a.value, b.value) << budget;
        // The budget is kept, give or take the one play-out that was running when it ran out.
        EXPECT_LE(a.nodes, budget + 200) << budget;
    }
    auto playOut = [&] {
        solver::Planner planner;
        Round r = board;
        solver::Counters cc = c;
        solver::Random draws{99};
        std::vector<solver::Move> moves;
        for (int guard = 0; guard < 200 && r.hasGroup(); ++guard) {
            const solver::Move m = planner.next(r, rules, cc);
            moves.push_back(m);
            r.pop(m.row, m.column, rules, cc, draws);
        }
        return moves;
    };
    EXPECT_EQ(playOut(), playOut());
}

}  // namespace
