// Hooks for tests, scripts and playtesting that the game itself never calls.
#pragma once

#include <array>

namespace devhooks {

/// Colour indices (0..4, or -1 for an empty cell), 11 rows from row 0 (bottom) by 10 columns.
using Grid = std::array<std::array<int, 10>, 11>;

/// Opens the gameplay scene of a map and level directly, skipping the briefing. False when the map or
/// level is out of range or GameConfig does not exist.
bool openLevel(int map, int level);
/// Lays out the next round (or the current one if its board has not started) from a grid instead of
/// the random builder. False when no gameplay scene runs.
bool setNextBoard(const Grid& grid);

}  // namespace devhooks
