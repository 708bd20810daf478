// The progress of a player who has come a given way, worked out from the game's own reward, experience
// and price tables, so that a tool can start play deep in the game through the real screens: the maps
// and levels passed, the gold, experience, role level and leaderboard score those passes paid, and the
// colour skills that gold bought by the autoplayer's purchase policy.
#pragma once

#include <array>

#include "player.h"

class GameConfig;

namespace autoplay {

/// The purchase policy the player follows on every visit to the attribute scene: the cheapest upgrade
/// step on offer (ties to the lowest colour index), again and again while the gold covers it. The
/// colour to raise next, or -1 when the gold covers no step.
int nextPurchase(const std::array<int, 5>& skillLevels, int money);

/// What a player has when it first reaches a level.
struct Progress {
    int money = 8000, exp = 0, roleLevel = 1, rankScore = 0;
    int mapsOpen = 1;             // the_big_level_pass_count
    std::array<int, 5> passed{};  // levels passed on each map
    std::array<int, 5> skills{};  // attribute levels by colour index
    int levelsPassed = 0;
};

/// A new player's progress advanced by passing every level before `at`, in order and at the first try,
/// each with a score equal to its target (the least a pass pays), spending gold by nextPurchase after
/// each level. Reads the tables of `tables` only.
Progress progressReaching(LevelRef at, const GameConfig& tables);

/// Whether the loaded progress is still a new player's (nothing passed, earned or bought), so that
/// writing other progress over it loses nothing.
bool isNewPlayer(const GameConfig& cfg);

/// Writes the progress through GameConfig's setters (each writes its key and flushes, as play would).
void applyProgress(const Progress& p, GameConfig& cfg);

}  // namespace autoplay
