/*
 * Keeps the lasting play figures and the running tally of the current level. The note functions
 * only change the tally in memory; finishLevel loads the stored figures, adds the tally, empties
 * it, counts the level and saves. One table of fields drives both conversion to text entries and
 * parsing back, so the two directions share their keys and ranges.
 */
#include "more/Stats.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <vector>

#include "board/BoardRules.h"
#include "engine/platform.h"
#include "engine/store/settings_store.h"

namespace stats {

namespace {

const char* const kColourNames[5] = {"yellow", "red", "blue", "green", "white"};

// The sum is taken in 64 bits, so it cannot overflow before it is limited to 0..INT_MAX: INT_MAX
// plus 1 stays INT_MAX, and a negative sum becomes 0.
int saturatingAdd(int a, int b) {
    const long long s = (long long)a + (long long)b;
    return s > INT_MAX ? INT_MAX : s < 0 ? 0 : int(s);
}

// Every figure with its key and its lowest value; the highest is INT_MAX (or 4 for the colour).
struct Field {
    std::string key;
    // Each entry sets either scalar or array, and slot() relies on that; index matters only for
    // arrays.
    int Stats::*scalar = nullptr;
    std::array<int, 5> Stats::*array = nullptr;
    int index = 0;
    int low = 0, high = INT_MAX;
};

const std::vector<Field>& fields() {
    // Built once, on the first call. The keys are the stored names: after a rename, fromEntries
    // would no longer find the old entry and the figure would read as its default.
    static const std::vector<Field> f = [] {
        std::vector<Field> v;
        for (int m = 0; m < 5; ++m) {
            const std::string n = std::to_string(m + 1);
            v.push_back({"played_map" + n, nullptr, &Stats::played, m});
            v.push_back({"passed_map" + n, nullptr, &Stats::passed, m});
            v.push_back({"failed_map" + n, nullptr, &Stats::failed, m});
        }
        for (int c = 0; c < 5; ++c) {
            v.push_back({std::string("popped_") + kColourNames[c], nullptr, &Stats::popped, c});
            v.push_back({std::string("skills_") + kColourNames[c], nullptr, &Stats::skills, c});
        }
        v.push_back({"best_level_score", &Stats::bestLevelScore});
        v.push_back({"largest_group", &Stats::largestGroup});
        v.push_back({"largest_group_colour", &Stats::largestGroupColour, nullptr, 0, -1, 4});
        v.push_back({"bombs", &Stats::bombs});
        v.push_back({"items_used", &Stats::itemsUsed});
        v.push_back({"cleared_rounds", &Stats::clearedRounds});
        v.push_back({"seconds_played", &Stats::secondsPlayed});
        v.push_back({"daily_played", &Stats::dailyPlayed});
        v.push_back({"longest_streak", &Stats::longestStreak});
        return v;
    }();
    return f;
}

int& slot(Stats& s, const Field& f) {
    return f.scalar ? s.*f.scalar : (s.*f.array)[size_t(f.index)];
}

Tally& tally() {
    static Tally t;
    return t;
}

}  // namespace

std::map<std::string, std::string> toEntries(const Stats& s) {
    std::map<std::string, std::string> out;
    // slot() returns a writable reference, so the const argument is copied first.
    Stats copy = s;
    for (const Field& f : fields()) out[f.key] = std::to_string(slot(copy, f));
    return out;
}

std::optional<Stats> fromEntries(const std::map<std::string, std::string>& entries) {
    Stats s;
    for (const Field& f : fields()) {
        auto it = entries.find(f.key);
        // A missing key keeps the default, so an empty table gives fresh figures, not a failure.
        if (it == entries.end()) continue;
        const std::string& text = it->second;
        int v = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text must be consumed: "12x" stops early and is refused, as is a number too
        // large for int. One bad entry rejects the entire set.
        if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || v < f.low ||
            v > f.high)
            return std::nullopt;
        slot(s, f) = v;
    }
    return s;
}

void add(Stats& s, const Tally& t) {
    for (size_t c = 0; c < 5; ++c) {
        s.popped[c] = saturatingAdd(s.popped[c], t.popped[c]);
        s.skills[c] = saturatingAdd(s.skills[c], t.skills[c]);
    }
    // A tie keeps the colour already stored. Size and colour change together, so they always
    // describe the same group.
    if (t.largestGroup > s.largestGroup) {
        s.largestGroup = t.largestGroup;
        s.largestGroupColour = t.largestGroupColour;
    }
    s.bombs = saturatingAdd(s.bombs, t.bombs);
    s.itemsUsed = saturatingAdd(s.itemsUsed, t.itemsUsed);
    s.clearedRounds = saturatingAdd(s.clearedRounds, t.clearedRounds);
    // Limited before the cast, because converting a double outside int's range is undefined. The
    // fraction is dropped: 59.9 seconds add 59.
    const double secs = std::clamp(t.seconds, 0.0, double(INT_MAX));
    s.secondsPlayed = saturatingAdd(s.secondsPlayed, int(secs));
}

Stats load(engine::SettingsStore& store) {
    if (auto s = fromEntries(store.sideEntries(kTable))) return *s;
    std::fputs("lakeshine: the statistics were damaged and start afresh\n", stderr);
    store.clearSide(kTable);
    return Stats{};
}

void save(engine::SettingsStore& store, const Stats& s) {
    for (const auto& [key, value] : toEntries(s)) store.setSide(kTable, key, value);
}

Tally& current() {
    return tally();
}

void notePop(int colour, int n) {
    // The colour becomes an array index below, so anything out of range is ignored, as are empty
    // pops.
    if (colour < 0 || colour >= board::kColours || n <= 0) return;
    Tally& t = tally();
    t.popped[size_t(colour)] = saturatingAdd(t.popped[size_t(colour)], n);
    if (n > t.largestGroup) {
        t.largestGroup = n;
        t.largestGroupColour = colour;
    }
}

void noteSkill(int colour) {
    if (colour >= 0 && colour < board::kColours) tally().skills[size_t(colour)] += 1;
}
void noteBomb() {
    tally().bombs += 1;
}
void noteItemUsed() {
    tally().itemsUsed += 1;
}
void noteRoundCleared() {
    tally().clearedRounds += 1;
}
void noteTime(float dt) {
    if (dt > 0.f) tally().seconds += double(dt);
}

}  // namespace stats

namespace stats {

void finishLevel(int map, bool passed, bool failed, int score) {
    engine::SettingsStore& store = engine::settings();
    // Opened before load(), which may clear a damaged table, so that the clearing belongs to the
    // same batch as the new figures.
    engine::SettingsBatch batch(store);
    Stats s = load(store);
    add(s, current());
    // Emptied once added; otherwise the next level would count these figures again.
    current() = Tally{};
    // Maps 1..5 become indexes 0..4; a number outside is counted under the nearest map, so 0 goes
    // to map 1 and 9 to map 5.
    const size_t m = size_t(std::clamp(map, 1, 5) - 1);
    s.played[m] = saturatingAdd(s.played[m], 1);
    // The two flags are tested separately, so a level with neither set counts only as played.
    if (passed) s.passed[m] = saturatingAdd(s.passed[m], 1);
    if (failed) s.failed[m] = saturatingAdd(s.failed[m], 1);
    s.bestLevelScore = std::max(s.bestLevelScore, score);
    save(store, s);
    store.flush();
}

}  // namespace stats
