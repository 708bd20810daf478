// Damaged stores: every persisted key holds a hostile value (or is missing), and the game still starts,
// shows every screen when a player taps through them, and plays a level to its summary. Run under the
// sanitizer build this also proves that no table is read outside its bounds.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <optional>
#include <set>

#include "engine/director/scene_manager.h"
#include "headless.h"
#include "state/PersistedFields.h"
#include "tour.h"

namespace {

struct Hostile {
    const char* name;
    std::optional<int> ints;   // every integer key; nothing: missing
    std::optional<int> bools;  // every boolean key; nothing: missing
    // ctest lists a case by its name rather than by the bytes of the struct.
    friend void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }
};

const Hostile kCases[] = {
    {"negative", -1, -1},
    {"zero", 0, 0},
    {"huge", 1'000'000'000, 1'000'000'000},
    {"INT_MIN", INT_MIN, INT_MIN},
    {"INT_MAX", INT_MAX, INT_MAX},
    {"booleans 2, integers missing", std::nullopt, 2},
    {"booleans -7, integers missing", std::nullopt, -7},
    {"every key missing", std::nullopt, std::nullopt},
};

std::map<std::string, int> damagedStore(const Hostile& h) {
    std::map<std::string, int> store{
        {"is_existed", 1}};  // an initialised store, so nothing is rewritten first
    for (const auto& f : gamestate::persistedFields()) {
        const std::optional<int>& v = f.intMember ? h.ints : h.bools;
        if (v) store[f.key] = *v;
    }
    return store;
}

class HostileStore : public testing::TestWithParam<Hostile> {};

TEST_P(HostileStore, EveryScreenShowsAndALevelPlays) {
    const Hostile& h = GetParam();
    autoplay::HeadlessGame game({.store = damagedStore(h), .seed = 11});
    ASSERT_TRUE(game.launch()) << h.name;
    std::string error;
    std::vector<std::pair<std::string, uint64_t>> drawn;
    const auto stops = autoplay::tour(
        game,
        [&](const autoplay::TourStop& s) {
            drawn.push_back({s.name, game.renderer().quadsLastFrame()});
        },
        &error);

    std::printf("[%s]\n", h.name);
    for (size_t i = 0; i < stops.size(); ++i)
        std::printf("  %-24s %-20s %s, %llu quads\n", stops[i].name.c_str(), stops[i].shown.c_str(),
                    stops[i].ok ? "ok" : ("expected " + stops[i].expected).c_str(),
                    static_cast<unsigned long long>(drawn[i].second));
    if (!error.empty()) std::printf("  level: %s\n", error.c_str());

    std::set<std::string> seen;
    for (size_t i = 0; i < stops.size(); ++i) {
        seen.insert(stops[i].name);
        // Passing level 20 of a map leads to the map selection instead.
        const bool mapsAfterLevel20 = stops[i].name == "after-level" && stops[i].shown == "SelectMapScene";
        EXPECT_TRUE(stops[i].ok || mapsAfterLevel20)
            << h.name << ": " << stops[i].name << " showed '" << stops[i].shown << "'";
        EXPECT_GT(drawn[i].second, 0u) << h.name << ": " << stops[i].name << " drew nothing";
    }
    // The whole way through: every screen and the level's own stops.
    for (const char* name :
         {"title", "settings", "map", "attributes", "item-shop-from-map", "levels", "briefing", "round",
          "home-menu", "settings-from-level", "bonus", "summary-score", "summary-exp", "after-level"})
        EXPECT_TRUE(seen.count(name)) << h.name << ": never reached " << name;
    // With no item left the item button opens the item shop instead of the panel.
    EXPECT_TRUE(seen.count("item-panel") || seen.count("item-shop-from-level")) << h.name;
    EXPECT_TRUE(error.empty()) << h.name << ": " << error;
}

INSTANTIATE_TEST_SUITE_P(EveryKey, HostileStore, testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (char c : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
});

}  // namespace
