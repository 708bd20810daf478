// Statistics: what a level adds, one transaction at its end, and a damaged table.
#include <gtest/gtest.h>

#include <climits>

#include "app/DevHooks.h"
#include "engine/store/settings_store.h"
#include "more/Stats.h"
#include "more_helpers.h"
#include "scenes/SummaryScene.h"

namespace {

// Checks the statistics from the pops of a played level down to the stored table. Pops and cleared
// rounds gather in a running tally; finishLevel adds it to the stored figures and writes them, and
// load reads them back. The first test plays a real level and recounts its pops independently,
// while the others call the functions directly to reach limits and damaged entries. Maps are
// numbered from 1 but the arrays from 0, so map 2 counts in played[1].
TEST(Stats, ALevelAddsUpToItsPops) {
    GameHarness h;
    ASSERT_TRUE(devhooks::openLevel(2, 3));
    h.frames(1);
    const std::vector<std::pair<int, int>> pops = more_test::playUntil<SummaryScene>(h);
    ASSERT_FALSE(pops.empty());

    const stats::Stats s = stats::load(h.store());
    std::array<int, 5> byColour{};
    int largest = 0, largestColour = -1;
    for (auto [n, colour] : pops) {
        byColour[size_t(colour)] += n;
        // Strictly greater, so among groups of equal size the first one popped gives the colour,
        // and the stored colour has to follow the same rule.
        if (n > largest) largest = n, largestColour = colour;
    }
    EXPECT_EQ(s.popped, byColour);
    EXPECT_EQ(s.largestGroup, largest);
    EXPECT_EQ(s.largestGroupColour, largestColour);
    EXPECT_EQ(s.played[1], 1);
    EXPECT_EQ(s.played[0] + s.played[2] + s.played[3] + s.played[4], 0);
    EXPECT_EQ(s.passed[1], h.config().levelPassed ? 1 : 0);
    EXPECT_EQ(s.failed[1], h.config().curTotalScore < h.config().targetScore ? 1 : 0);
    EXPECT_EQ(s.bestLevelScore, h.config().curTotalScore);
    EXPECT_GT(s.secondsPlayed, 5);
    EXPECT_EQ(s.skills, (std::array<int, 5>{})) << "no skill was bought";
}

TEST(Stats, TheLevelsEndWritesThemInOneFlush) {
    GameHarness h;
    stats::notePop(board::Blue, 6);
    stats::noteRoundCleared();
    // Reset after the notes and before the level's end, so the count covers finishLevel alone.
    h.store().resetCounters();
    stats::finishLevel(1, true, false, 4321);
    EXPECT_EQ(h.store().flushCount(), 1);
    const stats::Stats s = stats::load(h.store());
    EXPECT_EQ(s.popped[board::Blue], 6);
    EXPECT_EQ(s.clearedRounds, 1);
    EXPECT_EQ(s.passed[0], 1);
    EXPECT_EQ(s.bestLevelScore, 4321);
    // A second level with no pops and a lower score: red-handed evidence would be 12 blue ducks if
    // the first tally were added again, or a best of 100 if the score simply replaced it.
    stats::finishLevel(1, false, true, 100);
    EXPECT_EQ(stats::load(h.store()).bestLevelScore, 4321) << "a best only rises";
    EXPECT_EQ(stats::load(h.store()).popped[board::Blue], 6) << "the tally starts again after a level";
}

TEST(Stats, FiguresSaturateInsteadOfWrapping) {
    stats::Stats s;
    // Adding 5 passes INT_MAX by 4, which would be undefined for a plain int sum. The seconds are
    // a double far beyond the int range, so they have to be limited before they are converted.
    s.popped[board::Yellow] = INT_MAX - 1;
    stats::Tally t;
    t.popped[board::Yellow] = 5;
    t.seconds = 1e12;
    stats::add(s, t);
    EXPECT_EQ(s.popped[board::Yellow], INT_MAX);
    EXPECT_EQ(s.secondsPlayed, INT_MAX);
}

TEST(Stats, EntriesRoundTripAndRefuseWhatIsNotAFigure) {
    stats::Stats s;
    // Different numbers per map, so entries written or read under the wrong map would break the
    // round trip.
    s.played = {1, 2, 3, 4, 5};
    s.largestGroupColour = 3;
    s.longestStreak = 9;
    EXPECT_EQ(stats::fromEntries(stats::toEntries(s)), s);
    EXPECT_EQ(stats::fromEntries({}), stats::Stats{}) << "a missing table is all zero";
    EXPECT_EQ(stats::fromEntries({{"someday", "x"}}), stats::Stats{}) << "unknown keys are left alone";
    // One bad entry refuses the whole table with an empty optional, unlike the missing table
    // above, which gives zeros. 99999999999 is beyond int, and colour 5 is one past the last
    // index, 4.
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"bombs", "-1"},
                                                          {"bombs", "12x"},
                                                          {"bombs", ""},
                                                          {"bombs", "99999999999"},
                                                          {"largest_group_colour", "5"},
                                                          {"played_map1", " 3"},
                                                          {"seconds_played", "1.5"}})
        EXPECT_FALSE(stats::fromEntries({{key, value}}).has_value()) << key << "=" << value;
}

TEST(Stats, ADamagedTableStartsAfreshWithOneMessageAndTheSettingsUntouched) {
    GameHarness h;
    engine::SettingsStore& store = h.store();
    // A good entry beside the bad one: the 7 is lost as well, since the table is dropped as a
    // whole.
    store.setSide(stats::kTable, "bombs", "7");
    store.setSide(stats::kTable, "popped_red", "lots");
    store.flush();
    const std::map<std::string, int> settings = h.store().values();

    testing::internal::CaptureStderr();
    const stats::Stats s = stats::load(store);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s, stats::Stats{});
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("statistics"), std::string::npos);
    // The damaged entries are removed from the store by load itself, which is why the next level's
    // end below prints nothing.
    EXPECT_TRUE(store.sideEntries(stats::kTable).empty());
    EXPECT_EQ(h.store().values(), settings);

    // The game goes on and the next level's end writes a whole table again.
    stats::notePop(board::Yellow, 3);
    testing::internal::CaptureStderr();
    stats::finishLevel(1, false, true, 50);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(stats::load(store).popped[board::Yellow], 3);
}

}  // namespace
