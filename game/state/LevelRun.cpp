/*
 * Keeps one integer per level in the installed store's side table, under a key built from the map
 * and level exactly as given. A kept round only rises through notePassedRound until clear erases
 * it, and a call that changes nothing also skips the flush.
 */
#include "state/LevelRun.h"

#include <string>

#include "engine/platform.h"
#include "engine/store/settings_store.h"

namespace levelrun {

namespace {

constexpr const char* kTable = "level_run";

std::string keyOf(int map, int level) {
    return std::to_string(map) + "-" + std::to_string(level);
}

}  // namespace

int furthestRound(int map, int level) {
    const int round = engine::getSideInt(engine::settings(), kTable, keyOf(map, level), 0);
    return round > 0 ? round : 0;  // a damaged value below 0 counts as none
}

void notePassedRound(int map, int level, int round) {
    // After round 7 is kept, replaying round 3 returns here, so 7 stands.
    if (round <= furthestRound(map, level)) return;
    engine::setSideInt(engine::settings(), kTable, keyOf(map, level), round);
    engine::settings().flush();
}

void clear(int map, int level) {
    engine::SettingsStore& store = engine::settings();
    if (!store.getSide(kTable, keyOf(map, level))) return;
    store.eraseSide(kTable, keyOf(map, level));
    store.flush();
}

}  // namespace levelrun
