// The daily lake: one level a day from the date's seed, played in the gameplay scene. While it runs,
// the level-progress keys go to a shadow store that is dropped afterwards, so map progress, pass
// counts and the continue checkpoint are never touched; everything else (gold, items) is real.
// Each run is recorded (seed, what the player owned, every touch with its frame) so a score can be
// replayed; a day's best is only kept once its record has replayed to the same score.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "more/DailyRules.h"

namespace engine {
class Scene;
class SettingsStore;
}  // namespace engine

namespace daily {

inline constexpr const char* kTable = "daily";
/// Gold for the first daily finished each UTC day: the base pay of a map-1 level, so the daily
/// never outpays the maps.
inline constexpr int kReward = 500;

/// One touch as the engine queued it: the frame counted from the daily's first frame, the phase
/// (0 began, 1 moved, 2 ended, 3 cancelled), the touch id and the point in window pixels.
struct Touch {
    int frame = 0, phase = 0, id = 0;
    float x = 0, y = 0;
    bool operator==(const Touch&) const = default;
};

struct Record {
    Day day;
    uint32_t seed = 0;
    std::array<int, 5> skills{};  // attribute levels by colour
    int items = 0;                // recolour items owned at the start
    int money = 0;                // gold at the start (the shops can be opened during the run)
    int frameWidth = 640, frameHeight = 1136;
    int score = 0;  // the claimed final score
    std::vector<Touch> touches;
    bool operator==(const Record&) const = default;
};

/// Limits a record file is checked against before anything of it is used.
inline constexpr size_t kMaxRecordBytes = 4u << 20;
inline constexpr int kMaxTouches = 100000;
inline constexpr int kMaxFrames = 60 * 60 * 60;  // an hour of play
inline constexpr int kMaxFrameSide = 4096;

std::string toText(const Record& r);
/// Nothing (and `why`) when the text is not a well-formed record within the limits.
std::optional<Record> parseRecord(const std::string& text, std::string& why);

// ---- the day ----
/// Fixes the day (--date) instead of the UTC clock's; nothing goes back to the clock.
void setToday(std::optional<Day> d);
Day today();

// ---- the run ----
/// Starts the day's daily lake from whatever screen runs: the gameplay scene replaces it.
bool start(const Day& d);
bool active();
/// The plan of the run (null when none).
const Plan* plan();
/// The round's seed for the engine's random source (skills, idle ducks), so a replay draws alike.
uint32_t roundSeed(int round);
/// Called by the gameplay scene every frame it updates; the first call starts the frame count.
void onGameplayFrame();
/// Frames run since that first one (the frame being run counts), -1 before it.
long framesSinceStart();
/// The level ended with `score`: statistics, streak, the day's reward, the record handed to the
/// host; the shadow store and the saved fields are put back. Returns the daily summary scene.
engine::Scene* finish(int score);
/// Leaves a run without finishing it (the home menu's map button): nothing is kept.
void abandon();
/// Forgets every process-wide piece of the daily (a fresh game in the same process).
void resetProcessState();

/// What the last finished run showed (for its summary and the dump).
struct Result {
    Day day;
    int score = 0;
    int reward = 0;
    int best = 0;
    int streak = 0;
};
std::optional<Result> lastResult();
/// The record of the run in progress, or of the last one finished.
const Record& currentRecord();

// ---- what is kept ("daily" side table) ----
struct Standing {
    int best = 0;    // verified best of the day
    int streak = 0;  // days in a row ending today or yesterday
    int longest = 0;
};
Standing standing(engine::SettingsStore& store, const Day& d);
/// A record that replayed to its claimed score: its day's best rises to it.
void acceptVerified(engine::SettingsStore& store, const Record& r);

// ---- host hooks ----
/// Receives every finished run's record (the desktop host saves it and replays it).
void setRecordSink(std::function<void(const Record&, const std::string& text)> sink);
/// The best total the search finds over a plan's three boards (the host installs the solver).
void setSearch(std::function<std::optional<int>(const Plan&)> search);
/// The search's figure for the day, computed once and kept in the side table; nothing without a
/// search.
std::optional<int> searchBest(engine::SettingsStore& store, const Day& d);

/// The store that outlives a run: the real one behind the shadow while a run is active.
engine::SettingsStore& durableStore();

}  // namespace daily
