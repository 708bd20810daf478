// The daily lake's pure rules: calendar days (UTC), the day's seed, and the level a seed makes (its
// missions, targets and three boards). Plain data, no scene, so the host's search and the tests can
// build the same boards the game plays.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class GameConfig;

namespace daily {

struct Day {
    int year = 1970, month = 1, day = 1;
    bool operator==(const Day&) const = default;
};

/// "YYYY-MM-DD" with a real calendar date from 2000 to 9999; nothing for anything else.
std::optional<Day> parseDay(const std::string& text);
std::string formatDay(const Day& d);
/// Days since 1970-01-01 (negative before), and back.
long dayNumber(const Day& d);
Day dayFromNumber(long n);
/// Today in UTC from the wall clock.
Day todayUtc();

/// The seed of a day is its date written as a number (2026-12-25 -> 20261225), so a record can be
/// read at a glance and two days never share boards.
uint32_t seedOf(const Day& d);

constexpr int kRounds = 3;
constexpr int kRows = 11, kColumns = 10, kColours = 5;
/// Colour indices, [row][column] with row 0 at the bottom.
using Board = std::array<std::array<int, kColumns>, kRows>;

/// What a seed makes. Missions two and three (and each round's share of same-coloured ducks) are
/// those of one level of maps 1-2, so they are the game's own and can all be done in three rounds.
struct Plan {
    uint32_t seed = 0;
    int map = 1, level = 1;              // the level whose missions and same-colour counts are used
    std::array<int, kRounds> targets{};  // cumulative, from the game's round-target table
    std::array<Board, kRounds> boards{};
};

/// The plan of a seed. Uses the progression tables of `cfg` (filled by configuration()).
Plan planFor(uint32_t seed, const GameConfig& cfg);

/// A mission that needs more cleared rounds than the daily has can never be done.
bool missionFitsThreeRounds(int kind, int number);

}  // namespace daily
