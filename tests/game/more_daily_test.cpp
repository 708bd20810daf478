// The daily lake: boards from the date, a run that leaves map progress alone, records that replay
// and records that do not.
#include <gtest/gtest.h>

#include "engine/platform.h"
#include "engine/store/settings_store.h"
#include "more/DailyReplay.h"
#include "more/DailyRules.h"
#include "more/Stats.h"
#include "more_helpers.h"
#include "scenes/SelectMapScene.h"

namespace {

using daily::Day;
using more_test::playDaily;

// Follows a daily level from its date to a stored best. The date gives a seed and the seed a plan
// of boards, map and level; `daily::start` opens the run, `playDaily` plays it, and
// `currentRecord` then holds the touches and the score. `parseRecord` reads such a record back
// from text, `replay` plays it again to confirm the score, and `acceptVerified` keeps it as the
// day's best. Each run needs a live `GameHarness`, whose config and store it works with, and the
// tests use one fixed date so that boards and results repeat.
const Day kDay{2026, 12, 25};

// ---- rules ----

TEST(DailyRules, DaysParseOnlyAsRealDates) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The refused rows each break one thing, such as a leap day in a common year, a month of 0 or
    // 13, a year before 2000, a missing zero, a trailing letter, or a sign where a digit belongs.
    const Case cases[] = {{"2026-12-25", true},  {"2024-02-29", true},  {"2023-02-29", false},
                          {"2026-13-01", false}, {"2026-00-10", false}, {"2026-04-31", false},
                          {"1999-12-31", false}, {"2026-1-05", false},  {"2026-01-05x", false},
                          {"+026-01-05", false}, {"", false},           {"2026/01/05", false}};
    for (const Case& c : cases) EXPECT_EQ(daily::parseDay(c.text).has_value(), c.ok) << c.text;
    EXPECT_EQ(daily::formatDay(*daily::parseDay("2026-03-07")), "2026-03-07");
}

TEST(DailyRules, DayNumbersFollowTheCalendar) {
    EXPECT_EQ(daily::dayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(daily::dayNumber({2000, 3, 1}) - daily::dayNumber({2000, 2, 28}), 2);  // a leap day
    EXPECT_EQ(daily::dayNumber({2027, 1, 1}) - daily::dayNumber(kDay), 7);
    // Converting to a date and back must give the same number; 0 is the first day of 1970 and
    // 20812 is `kDay`.
    for (long n : {0L, 10956L, 20812L, 2932896L}) EXPECT_EQ(daily::dayNumber(daily::dayFromNumber(n)), n);
    // The seed is the date written as digits: 2026 * 10000 + 12 * 100 + 25.
    EXPECT_EQ(daily::seedOf(kDay), 20261225u);
}

TEST(DailyRules, ASeedMakesOneLevelAndDaysDiffer) {
    GameHarness h;
    const daily::Plan a = daily::planFor(daily::seedOf(kDay), h.config());
    const daily::Plan b = daily::planFor(daily::seedOf(kDay), h.config());
    const daily::Plan c = daily::planFor(daily::seedOf({2026, 12, 26}), h.config());
    EXPECT_EQ(a.boards, b.boards);
    EXPECT_EQ(a.map, b.map);
    EXPECT_EQ(a.level, b.level);
    EXPECT_NE(a.boards, c.boards);
    EXPECT_GE(a.map, 1);
    EXPECT_LE(a.map, 2);
    // The map and level are chosen by the seed, so their mission two must be one that the three
    // rounds of a daily can meet.
    EXPECT_TRUE(daily::missionFitsThreeRounds(h.config().missionTwoTypeOf(a.map, a.level),
                                              h.config().missionTwoNumberOf(a.map, a.level)));
    // No cell may be empty: a -1 would fail here as well as a colour past the last one.
    for (const daily::Board& board : a.boards)
        for (const auto& row : board)
            for (int colour : row) EXPECT_TRUE(colour >= 0 && colour < board::kColours);
}

// ---- the run ----

devhooks::Grid boardWhenLanded(GameHarness& h) {
    // Steps at most 600 frames and stops once the ducks are still. If no scene ever appears the
    // grid comes back all zeros, which reads as a full board of colour 0 and not as an empty one.
    for (int i = 0; i < 600; ++i) {
        FizzwingScene* s = FizzwingScene::instance();
        if (s && more_test::boardStill(s)) break;
        h.frames(1);
    }
    devhooks::Grid g{};
    FizzwingScene* s = FizzwingScene::instance();
    if (!s) return g;
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 10; ++c) g[size_t(r)][size_t(c)] = s->duckAt(r, c) ? s->duckAt(r, c)->colour : -1;
    return g;
}

TEST(DailyRun, TheSameDateGivesTheSameBoardsWhateverRanBefore) {
    devhooks::Grid first, second;
    daily::Plan plan;
    {
        GameHarness h(GameHarness::Options{.seed = 1});
        ASSERT_TRUE(daily::start(kDay));
        first = boardWhenLanded(h);
        // Copied out because the harness ends with this block, while the plan is compared after
        // both runs.
        plan = *daily::plan();
    }
    {
        // A different harness seed and three seconds of other scenes would change the boards if
        // they drew on the shared random source.
        GameHarness h(GameHarness::Options{.seed = 777});
        h.seconds(3);  // other scenes ran and drew from the random source first
        ASSERT_TRUE(daily::start(kDay));
        second = boardWhenLanded(h);
    }
    EXPECT_EQ(first, second);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(first[size_t(r)][size_t(c)], plan.boards[0][size_t(r)][size_t(c)]);
}

TEST(DailyRun, LeavesMapProgressAndTheCheckpointAlone) {
    // The launch is held back so that the saved values below are in the store when the game first
    // reads it.
    GameHarness h(GameHarness::Options{.launch = false});
    // A level left half way: its continue checkpoint must survive the daily.
    h.store().preset("is_existed", 1);
    h.store().preset("is_continue", 1);
    h.store().preset("xml_cur_level", 7);
    h.store().preset("xml_level", 3);
    h.store().preset("xml_curscore", 4200);
    h.store().preset("curr_pass_count_one", 6);
    h.store().preset("money", 1000);
    ASSERT_TRUE(h.launch());
    h.config().openLevel = 7;
    h.config().setCurrBigLevel(1);
    h.config().setCurrLevel(7);
    // The snapshot is taken after the config is set up, so any later difference comes from the
    // daily.
    std::map<std::string, int> before = h.store().values();

    ASSERT_TRUE(daily::start(kDay));
    playDaily(h);
    ASSERT_TRUE(h.runningAs<DailySummaryScene>());
    EXPECT_FALSE(daily::active());

    std::map<std::string, int> after = h.store().values();
    // The reward is checked by itself, then money is put back to its old value and the item count
    // removed from both maps, so the comparison below can demand that everything else is equal.
    EXPECT_EQ(after["money"], 1000 + daily::kReward);
    after["money"] = before["money"];
    after.erase("fizzwing_count");  // items are the player's to spend
    before.erase("fizzwing_count");
    EXPECT_EQ(after, before);
    EXPECT_EQ(h.config().openLevel, 7);
    EXPECT_EQ(h.config().currLevel, 7);
    EXPECT_TRUE(h.config().isContinue);
    EXPECT_EQ(h.config().xmlCurScore, 4200);
    EXPECT_EQ(h.config().money, 1000 + daily::kReward);

    // The reward is paid once a day; the run of days counts each day once.
    ASSERT_TRUE(daily::start(kDay));
    playDaily(h);
    EXPECT_EQ(h.config().money, 1000 + daily::kReward);
    EXPECT_EQ(daily::lastResult()->reward, 0);
    EXPECT_EQ(daily::lastResult()->streak, 1);
    ASSERT_TRUE(daily::start({2026, 12, 26}));
    playDaily(h);
    EXPECT_EQ(daily::lastResult()->streak, 2);
    EXPECT_EQ(h.config().money, 1000 + 2 * daily::kReward);
    // The last day played is the 26th, so on the 28th the 27th is missing and the run falls to 0,
    // while the longest stays 2.
    EXPECT_EQ(daily::standing(h.store(), {2026, 12, 28}).streak, 0) << "a day missed ends the run";
    EXPECT_EQ(daily::standing(h.store(), {2026, 12, 28}).longest, 2);

    const stats::Stats s = stats::load(h.store());
    // Three plays, because the repeated day counts here although it adds nothing to the streak.
    EXPECT_EQ(s.dailyPlayed, 3);
    EXPECT_EQ(s.longestStreak, 2);
    for (int m = 0; m < 5; ++m) EXPECT_EQ(s.played[size_t(m)], 0) << "a daily is no map level";

    // The home menu's way out ends a run without keeping anything.
    ASSERT_TRUE(daily::start(kDay));
    h.seconds(1);
    // Replaces the scene in the middle of a run, and the two frames after it let the change take
    // effect.
    engine::SceneManager::instance().replaceScene(SelectMapScene::createScene());
    h.frames(2);
    EXPECT_FALSE(daily::active());
    EXPECT_EQ(h.config().currLevel, 7);
    // The active settings must be the harness store again, or later writes would miss the player's
    // own progress.
    EXPECT_EQ(&engine::settings(), static_cast<engine::SettingsStore*>(&h.store()));
}

TEST(DailyRun, ABestIsKeptOnlyFromAVerifiedRecord) {
    GameHarness h;
    ASSERT_TRUE(daily::start(kDay));
    playDaily(h);
    const daily::Record r = daily::currentRecord();
    // A score of 0 would look the same as having no best, and the checks below could not tell them
    // apart.
    ASSERT_GT(r.score, 0);
    EXPECT_EQ(daily::standing(h.store(), kDay).best, 0) << "finishing alone keeps no best";
    daily::acceptVerified(h.store(), r);
    EXPECT_EQ(daily::standing(h.store(), kDay).best, r.score);
    daily::Record lower = r;
    lower.score = r.score - 1;
    // A lower score is passed in as accepted, and the higher best must stay.
    daily::acceptVerified(h.store(), lower);
    EXPECT_EQ(daily::standing(h.store(), kDay).best, r.score);
}

// ---- records ----

daily::Record playedRecord() {
    GameHarness h;
    // `EXPECT_TRUE` is needed because the `ASSERT` macros return without a value, which a function
    // returning a `Record` cannot do.
    EXPECT_TRUE(daily::start(kDay));
    playDaily(h);
    return daily::currentRecord();
}

TEST(DailyReplay, AcceptsTheRecordAsPlayedAndRefusesAnyChange) {
    const daily::Record r = playedRecord();
    // Entries 2 and 3 are changed further down, so the list has to be long enough first.
    ASSERT_GE(r.touches.size(), 8u);
    const std::optional<daily::Record> back = [&] {
        std::string why;
        return daily::parseRecord(daily::toText(r), why);
    }();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, r) << "a record survives its file";

    const daily::Verdict ok = daily::replay(*back);
    EXPECT_TRUE(ok.verified) << ok.why;
    EXPECT_EQ(ok.replayedScore, r.score);

    daily::Record raised = r;
    // The replay works out the score from the touches, so it still reports the played score and
    // the claimed one no longer matches.
    raised.score += 5;
    const daily::Verdict v1 = daily::replay(raised);
    EXPECT_FALSE(v1.verified);
    EXPECT_EQ(v1.replayedScore, r.score);

    // The first pop's tap lands one cell to the right: another duck is selected instead.
    daily::Record moved = r;
    // Both entries of the tap move by the same 64, so it remains a tap in one place and does not
    // become a drag.
    moved.touches[2].x += 64;
    moved.touches[3].x += 64;
    const daily::Verdict v2 = daily::replay(moved);
    EXPECT_FALSE(v2.verified);
    EXPECT_FALSE(v2.why.empty());

    daily::Record otherDay = r;
    otherDay.day = {2026, 12, 26};
    // The seed is changed along with the day, so the two agree and the refusal has to come from
    // playing the touches on other boards.
    otherDay.seed = daily::seedOf(otherDay.day);
    EXPECT_FALSE(daily::replay(otherDay).verified);
}

TEST(DailyRecord, HostileFilesAreRefusedBeforeAnyUse) {
    const std::string good =
        "lakeshine daily record 1\ndate 2026-12-25\nseed 20261225\nskills 0 1 2 3 6\nitems 3\nmoney 10\n"
        "frame 640 1136\nscore 10\ntouches 2\n1 0 0 10.5 20\n2 2 0 10.5 20\n";
    std::string why;
    // The unchanged text must parse, or the refusals below would not show that the single edit
    // caused them.
    ASSERT_TRUE(daily::parseRecord(good, why)) << why;

    // Returns a copy of the good record with the first match replaced; the check catches an edit
    // whose text is no longer in the record.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    // Each row pairs a text with a piece of the reason it must be refused for, so a refusal on
    // other grounds fails too. The last row is one byte over the size limit.
    const std::pair<std::string, std::string> bad[] = {
        {"not a record", "not a daily record"},
        {"", "not a daily record"},
        {with("record 1", "record 2"), "version 2"},
        {with("2026-12-25", "2026-02-30"), "date"},
        {with("seed 20261225", "seed 20261226"), "the date's"},
        {with("seed 20261225", "seed -5"), "seed"},
        {with("0 1 2 3 6", "0 1 2 3 7"), "skill level"},
        {with("0 1 2 3 6", "0 1 2 3"), "five levels"},
        {with("items 3", "items -1"), "items"},
        {with("money 10", "money 1e3"), "money"},
        {with("money 10", "money 99999999999999999999999"), "money"},
        {with("frame 640 1136", "frame 640 99999"), "frame height"},
        {with("score 10", "score ten"), "score"},
        {with("touches 2", "touches 3"), "frame phase id x y"},  // fewer touches than counted
        {with("touches 2", "touches 1"), "more touches"},        // more than counted
        {with("touches 2", "touches 100001"), "at most"},
        {with("2 2 0 10.5 20", "0 2 0 10.5 20"), "out of order"},  // frames go back
        {with("2 2 0 10.5 20", "2 9 0 10.5 20"), "phase"},
        {with("2 2 0 10.5 20", "2 2 0 10.5 5000"), "outside the frame"},
        {with("2 2 0 10.5 20", "2 2 0 nan 20"), "frame phase id x y"},
        {with("2 2 0 10.5 20", "2 2 0 10.5"), "frame phase id x y"},
        {with("2 2 0 10.5 20", "999999999 2 0 10.5 20"), "range"},
        {std::string(daily::kMaxRecordBytes + 1, ' '), "larger than"},
    };
    for (const auto& [text, reason] : bad) {
        // Cleared so that the reason left by the previous row cannot satisfy this one.
        why.clear();
        // Only the first 300 characters are printed, since the oversized row would flood the
        // output.
        EXPECT_FALSE(daily::parseRecord(text, why)) << text.substr(0, 300);
        EXPECT_NE(why.find(reason), std::string::npos) << why << " / expected: " << reason;
    }
}

}  // namespace
