// The autoplayer's search: from a board of colours, the pop that looks best a few pops ahead. Pure
// functions on plain data (no scene, no engine), so they can be tested on hand-made boards.
//
// The model is the board the player sees: a group of two or more same-coloured ducks joined by their
// sides scores 5n² (at most 12 500) when popped; the columns then close downwards and empty columns
// close to the left; a round ends when no group is left and pays 2000 − 20d² for d < 10 ducks left.
// Colour skills are not modelled (their effects are partly random); the player re-plans from the real
// board after every pop instead.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace autoplay {

constexpr int kRows = 11, kColumns = 10, kColours = 5;

/// Colour indices 0..4 (yellow, red, blue, green, white), -1 for an empty cell; [row][column], row 0 at
/// the bottom, column 0 at the left.
using Board = std::array<std::array<int8_t, kColumns>, kRows>;

struct Group {
    int row = -1, column = -1;  // one cell of the group (the lowest, then leftmost)
    int colour = -1;
    int size = 0;
};

/// Every group of two or more, in order of its lowest-leftmost cell.
std::vector<Group> findGroups(const Board& board);
/// True when at least one group of two is left.
bool hasGroup(const Board& board);
/// The board after popping the group holding (row, column): its ducks removed, every column closed
/// downwards keeping its order, empty columns closed to the left. Returns the number popped (0 when
/// the cell is empty or alone, and then the board is unchanged).
int popGroup(Board& board, int row, int column);
int ducksLeft(const Board& board);
std::array<int, kColours> ducksLeftByColour(const Board& board);

/// 5n², capped at 12 500.
int groupScore(int n);
/// 2000 − 20d² for d < 10 ducks left, else 0.
int endBonus(int left);

/// Missions two and three of the level, as far as the search can serve them: their kinds and numbers
/// (from the level tables), whether each is complete already, and the level's counters so far.
struct Goals {
    std::array<int, 2> kind{-1, -1};
    std::array<int, 2> number{0, 0};
    std::array<bool, 2> complete{true, true};
    int clearedRounds = 0;  // rounds of the level that ended with an empty board
    int greatPops = 0;      // pops of 7 or more
    int pairRun = 0, tripleRun = 0;
    int doubleStreaks = 0, tripleStreaks = 0;
    int roundScore = 0;   // the level's running score now
    int roundTarget = 0;  // the cumulative target of this round
};

struct SearchOptions {
    int depth = 3;  // pops looked at exhaustively (within the width)
    int width = 8;  // groups tried at each of those pops
    /// Worth of completing an open mission, in points (weighed against the score it may cost).
    int missionWorth = 20000;
};

struct Choice {
    int row = -1, column = -1;  // a cell of the group to tap; row -1 when there is no group
    int colour = -1, size = 0;
    double value = 0;  // the line's estimated worth (points)
};

/// The best group to pop now. A board without a group gives row -1.
Choice bestPop(const Board& board, const Goals& goals, const SearchOptions& options = {});

/// Moves the counters of `goals` as the game does for one pop of n ducks of a colour (praise runs,
/// pop missions), and marks missions complete. Used by the search and by the player between pops.
void notePop(Goals& goals, int colour, int n);
/// The same at the end of a round with the board left as it is.
void noteRoundEnd(Goals& goals, const Board& left);

}  // namespace autoplay
