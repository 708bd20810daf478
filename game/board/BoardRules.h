// The pure rules of the board, free of sprites and bodies: score tables, skill thresholds, the
// flood fills, column compaction and closing, the "any pair left" test and the timings of pops and of
// the end-of-round clearing. The scene applies them to its grid of ducks; tests apply them to colour
// grids. A grid is anything indexable as g[row][column] with 11 rows (row 0 at the bottom) and 10
// columns; `empty` is the value of a free cell (null for ducks, -1 for colours).
#pragma once

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace board {

constexpr int kRows = 11;
constexpr int kColumns = 10;
constexpr int kCells = kRows * kColumns;
constexpr int kColours = 5;

/// The duck colours by their index: the order of the colour skills' stored levels, of the sheets and
/// of the grids in dumps and tests (-1 stands for no duck).
enum Colour : int { Yellow = 0, Red = 1, Blue = 2, Green = 3, White = 4 };

inline bool inside(int row, int column) {
    return row >= 0 && row < kRows && column >= 0 && column < kColumns;
}

// ---- cell geometry, board units ----
/// Target x of a column's centre.
inline int cellX(int column) {
    return 32 * column + 16;
}
/// The y of a row's centre before it is made a whole target; boardOffsetY is GameConfig's vertical
/// offset (0 in play).
inline float cellCentreY(int row, float boardOffsetY) {
    return (float(row) + 0.5f) * 32.f + 55.f - boardOffsetY;
}
/// Target y of a row's centre.
inline int cellY(int row, float boardOffsetY) {
    return int(cellCentreY(row, boardOffsetY));
}

// ---- cell geometry, design points (sprites are drawn at twice the board position) ----
/// The point on screen at the centre of a cell, where a tap hits its duck.
inline std::pair<float, float> cellOnScreen(int row, int column, float boardOffsetY) {
    return {2.f * float(cellX(column)), 2.f * cellCentreY(row, boardOffsetY)};
}

// ---- tables ----
/// Score of a group of n ducks popped together: 5 n^2 for 2..50, 12500 for 51..109, 0 otherwise.
int groupScore(int n);
/// Bonus for n ducks left at the end of a round: 2000 - 20 n^2 for 0..10 (0 at 10), 0 above.
int endBonus(int n);
/// The cumulative target score of a round (0..99); 0 outside the table.
int roundTarget(int round);
void fillGroupScores(int (&table)[111]);
void fillBonusTable(int (&table)[11]);
void fillRoundTargets(int (&table)[100]);

/// a + b without overflow: stored scores are not trusted to leave room for more points.
inline int addScore(int a, int b) {
    const long long sum = (long long)a + b;
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : int(sum));
}

/// Smallest group that fires a colour's skill at attribute level L: 0 (never) for L < 1.
int skillSmallestGroup(int level);
/// The skill fires when level >= 1 and the group is larger than 15 - L (14 for L = 1).
bool skillFires(int level, int groupSize);

// ---- timings ----
/// Pop sound of the duck popped as number k (0-based) of its group: pang01 .. pang15.
std::string popSound(int k);
/// Pop order index from a pop delay (0.1 s per duck), rounded to the nearest integer.
inline int popIndex(float popDelay) {
    return int(popDelay / 0.1f + 0.5f);
}
/// End-of-round wait after the blinking for the n-th duck met (n from 1): 0.25 n s up to 9, then 2.5 s.
inline float endDelayFor(int n) {
    return n <= 9 ? 0.25f * float(n) : 2.5f;
}

/// A rolling display's tick: `step` units every `secondsPerTick` seconds, never faster than 0.016 s.
struct RollTiming {
    int step = 1;
    float secondsPerTick = 0.f;
};
/// Timing of a roll that covers `delta` units in `seconds` (delta > 0).
RollTiming rollTiming(float seconds, int delta);

// ---- flood fills ----
/// The group of same-coloured side neighbours joined to (row, column), in the order the selecting and
/// popping fills visit them (depth first: above, below, left, right). `colourOf(cell)` gives a cell's
/// colour or a negative value when the cell is free or not eligible.
template <class Grid, class ColourOf>
std::vector<std::pair<int, int>> floodGroup(const Grid& g, int row, int column, int colour,
                                            ColourOf colourOf) {
    std::vector<std::pair<int, int>> order;
    bool seen[kRows][kColumns] = {};
    // Explicit stack that reproduces the recursive visiting order: push the four neighbours in reverse.
    std::vector<std::pair<int, int>> stack{{row, column}};
    while (!stack.empty()) {
        auto [r, c] = stack.back();
        stack.pop_back();
        if (!inside(r, c) || seen[r][c] || colourOf(g[r][c]) != colour) continue;
        seen[r][c] = true;
        order.emplace_back(r, c);
        stack.emplace_back(r, c + 1);  // right, visited last
        stack.emplace_back(r, c - 1);  // left
        stack.emplace_back(r - 1, c);  // below
        stack.emplace_back(r + 1, c);  // above, visited first
    }
    return order;
}

// ---- gravity and column closing ----
/// Compacts every column to the bottom, keeping the order of its cells. Returns nothing; cells that
/// moved keep their values, freed cells become `empty`.
template <class Grid, class Cell>
void compactColumns(Grid& g, Cell empty) {
    for (int c = 0; c < kColumns; ++c) {
        for (int pass = 0; pass < kRows; ++pass) {
            int gap = 0;
            while (gap < kRows && g[gap][c] != empty) ++gap;
            int s = gap;
            while (s < kRows && g[s][c] == empty) ++s;
            if (s > kRows - 1) continue;
            for (int i = 0; i <= kRows - 1 - s; ++i) g[gap + i][c] = g[s + i][c];
            for (int r = gap + kRows - s; r < kRows; ++r) g[r][c] = empty;
        }
    }
}

template <class Grid, class Cell>
bool columnEmpty(const Grid& g, int c, Cell empty) {
    for (int r = 0; r < kRows; ++r)
        if (g[r][c] != empty) return false;
    return true;
}

/// Shifts every column right of `column` one place to the left; the last column becomes empty.
template <class Grid, class Cell>
void shiftColumnsLeft(Grid& g, int column, Cell empty) {
    if (column < 0 || column >= kColumns - 1) return;
    for (int i = column; i < kColumns - 1; ++i)
        for (int r = 0; r < kRows; ++r) {
            g[r][i] = g[r][i + 1];
            g[r][i + 1] = empty;
        }
}

/// Closes every empty column: ten passes over columns 0..8, each empty one shifted over by
/// `shift(column)` (shiftColumnsLeft for plain grids). Ten passes close any number of empty columns.
template <class Grid, class Cell, class Shift>
void closeEmptyColumns(Grid& g, Cell empty, Shift shift) {
    for (int pass = 0; pass < kColumns; ++pass)
        for (int c = 0; c < kColumns - 1; ++c)
            if (columnEmpty(g, c, empty)) shift(c);
}
template <class Grid, class Cell>
void closeEmptyColumns(Grid& g, Cell empty) {
    closeEmptyColumns(g, empty, [&](int c) { shiftColumnsLeft(g, c, empty); });
}

/// True when two side neighbours share a colour (`colourOf` negative for free cells).
template <class Grid, class ColourOf>
bool hasPair(const Grid& g, ColourOf colourOf) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            int k = colourOf(g[r][c]);
            if (k < 0) continue;
            if (r < kRows - 1 && colourOf(g[r + 1][c]) == k) return true;
            if (c < kColumns - 1 && colourOf(g[r][c + 1]) == k) return true;
        }
    return false;
}

}  // namespace board
