// Lasting statistics of play, kept in the store's side table "stats" beside the settings. A tally
// collects what happens during a level; at the level's end (and the daily's) it is added to the stored
// figures and written in one transaction.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

namespace engine {
class SettingsStore;
}

namespace stats {

inline constexpr const char* kTable = "stats";

struct Stats {
    std::array<int, 5> played{}, passed{}, failed{};  // levels, per map 1..5
    int bestLevelScore = 0;
    int largestGroup = 0;
    int largestGroupColour = -1;  // -1 until a group was popped
    std::array<int, 5> popped{};  // ducks popped by colour
    std::array<int, 5> skills{};  // colour skills fired
    int bombs = 0;
    int itemsUsed = 0;      // recolour items
    int clearedRounds = 0;  // rounds that ended with no duck left
    int secondsPlayed = 0;  // on the board
    int dailyPlayed = 0;
    int longestStreak = 0;  // days of the daily lake in a row

    bool operator==(const Stats&) const = default;
};

/// What one level (or a daily) adds. Time is kept in seconds with its fraction so short frames add up.
struct Tally {
    std::array<int, 5> popped{}, skills{};
    int largestGroup = 0, largestGroupColour = -1;
    int bombs = 0, itemsUsed = 0, clearedRounds = 0;
    double seconds = 0;
};

/// The table's entries (key -> decimal text) for the figures, and back. Nothing when a known key
/// holds anything but a whole number in its range; unknown keys are ignored.
std::map<std::string, std::string> toEntries(const Stats& s);
std::optional<Stats> fromEntries(const std::map<std::string, std::string>& entries);

/// Adds the tally to the figures (saturating at the largest int). Time: whole seconds of the tally.
void add(Stats& s, const Tally& t);

/// The stored figures. A damaged table is emptied, reported with one line on standard error, and
/// read as all zero; the settings are never touched.
Stats load(engine::SettingsStore& store);
/// Writes every figure (staged; made durable by the next flush).
void save(engine::SettingsStore& store, const Stats& s);

// ---- the tally of the level being played (process-wide, like the game state) ----
Tally& current();
void notePop(int colour, int n);
void noteSkill(int colour);
void noteBomb();
void noteItemUsed();
void noteRoundCleared();
void noteTime(float dt);

/// A level of map 1..5 ended: played (and passed or failed) counted, the best score raised, the
/// tally added, all in one transaction. `failed` is a round target missed.
void finishLevel(int map, bool passed, bool failed, int score);

}  // namespace stats
