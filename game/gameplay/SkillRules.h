// The pure rules of the colour skills: what yellow and white add by attribute level, the ducks a red
// bomb takes with it, the most common colour that blue and green turn ducks into, and the random pick
// of the ducks blue recolours. Grids are anything indexable as g[row][column] (11 x 10, row 0 at the
// bottom); `colourOf(cell)` gives a cell's colour or a negative value for a free or ineligible cell.
#pragma once

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "board/BoardRules.h"

namespace skills {

using Cell = std::pair<int, int>;  // (row, column)

/// Extra points the yellow skill adds to a pop worth `groupScore`: once more up to level 3, twice
/// more from level 4 (so the pop scores double or treble).
inline int yellowExtra(int level, int groupScore) {
    return level >= 4 ? 2 * groupScore : groupScore;
}
/// The white skill's bonus by attribute level (1 000 .. 1 500; 1 000 for any other level).
int whiteBonus(int level);
/// The white skill sprite and picture by attribute level (0..5; 0 for any other level).
int whitePicture(int level);

/// The ducks a red bomb destroys besides its group: every duck in the eight cells around a duck of
/// the group that is not red, each once, in the order the group and then its neighbours are visited
/// (left, right, lower left, below, above, upper left, lower right, upper right).
template <class Grid, class ColourOf>
std::vector<Cell> bombVictimCells(const Grid& g, const std::vector<Cell>& redGroup, ColourOf colourOf) {
    static constexpr int kAround[8][2] = {{0, -1}, {0, 1},  {-1, -1}, {-1, 0},
                                          {1, 0},  {1, -1}, {-1, 1},  {1, 1}};
    std::vector<Cell> victims;
    bool listed[board::kRows][board::kColumns] = {};
    for (auto [row, column] : redGroup)
        for (const auto& d : kAround) {
            int r = row + d[0], c = column + d[1];
            if (!board::inside(r, c) || listed[r][c]) continue;
            int k = colourOf(g[r][c]);
            if (k < 0 || k == board::Red) continue;
            listed[r][c] = true;
            victims.emplace_back(r, c);
        }
    return victims;
}

/// The colour with the highest count; a tie goes to the lower index, and no duck at all gives 0.
int maxColour(const std::array<int, board::kColours>& counts);

/// Counts by colour over a grid and picks the most common colour.
template <class Grid, class ColourOf>
int maxColourOf(const Grid& g, ColourOf colourOf) {
    std::array<int, board::kColours> counts{};
    for (const auto& row : g)
        for (const auto& cell : row) {
            int k = colourOf(cell);
            if (k >= 0 && k < board::kColours) ++counts[k];
        }
    return maxColour(counts);
}

/// Picks `picks` of `available` candidates without repeats: each pick takes index rand() mod (number
/// left) of the candidates still left. Returns indices into the original candidate list, in pick
/// order; every candidate, in list order and without drawing, when there are fewer than `picks`.
std::vector<int> pickCandidates(int available, int picks, const std::function<int()>& rand);

}  // namespace skills
