// GameConfig: first run, loading, setters and the progression tables, through the real start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DumpViews.h"
#include "board/BoardRules.h"
#include "harness.h"

namespace {

// Boots the game through GameHarness and compares three views of the same state: the values in the
// store, the store's log of writes and flushes, and the fields of GameConfig. A test that needs
// particular stored values puts them in Options before building the harness, because the config is
// loaded during start-up. A relaunch is imitated by copying the values out of one harness, letting
// it go out of scope and seeding a second one with the copy. Tests that watch a setter clear the
// counters first, since a first run has already logged this whole key list. The table tests query
// the lookups both inside and outside their ranges.
const std::vector<std::string> kFirstRunKeys = {
    "is_existed",
    "is_freewall",
    "is_closead",
    "is_downloadottervale_review",
    "is_review",
    "is_focusweibo",
    "is_focusweixin",
    "is_shareweibo",
    "is_shareweixin",
    "is_shareottervale",
    "un_lock_level",
    "last_level",
    "is_novice",
    "is_continue",
    "is_missiontwo_c",
    "is_missionthree_c",
    "is_get_item",
    "cur_small_level",
    "curr_pass_count_one",
    "curr_pass_count_two",
    "curr_pass_count_three",
    "curr_pass_count_four",
    "curr_pass_count_five",
    "the_big_level_pass_count",
    "fizzwing_count",
    "high_level_count",
    "cur_total_score",
    "ad_wall_count",
    "red_level_count",
    "white_level_count",
    "yellow_level_count",
    "blue_level_count",
    "green_level_count",
    "role_level",
    "money",
    "exp",
    "xml_level",
    "xml_curscore",
    "xml_cur_level",
    "xml_continue_count",
    "total_rank_score",
};

// With the marker present, start-up takes the load path instead of the first-run path, so keys
// missing from this map get their load-time fallbacks. A test that assigns a new map to the
// returned store must repeat the marker, while insert keeps it.
GameHarness::Options onlyExisted() {
    GameHarness::Options o;
    o.store = {{"is_existed", 1}};
    return o;
}

}  // namespace

TEST(StartupConfig, FirstRunWritesTheListedKeysInOrderAndFlushesOnceAtTheEnd) {
    GameHarness h;
    // Comparing whole vectors checks order and repetition as well as content: a key written twice,
    // left out or moved fails here.
    EXPECT_EQ(h.store().writes(), kFirstRunKeys);
    // This has to stop the test on failure, because the next line indexes the first flush mark and
    // there would be none without a flush.
    ASSERT_EQ(h.store().flushCount(), 1);
    // A flush mark is the number of writes logged when that flush happened. The list has 41 keys,
    // so a mark of 41 puts the only flush after the last write; a flush before that write would
    // give 40 or less.
    EXPECT_EQ(h.store().flushMarks()[0], kFirstRunKeys.size());

    const auto& v = h.store().values();
    EXPECT_EQ(v.at("money"), 8000);
    EXPECT_EQ(v.at("fizzwing_count"), 10);
    EXPECT_EQ(v.at("the_big_level_pass_count"), 1);
    EXPECT_EQ(v.at("cur_small_level"), 2);
    EXPECT_EQ(v.at("xml_continue_count"), 2);
    EXPECT_EQ(v.at("xml_level"), 1);
    EXPECT_EQ(v.at("role_level"), 1);
    EXPECT_EQ(v.at("un_lock_level"), 1);
    EXPECT_EQ(v.at("last_level"), 1);
    EXPECT_EQ(v.at("is_novice"), 1);
    EXPECT_EQ(v.at("is_get_item"), 0);
    EXPECT_EQ(v.at("exp"), 0);
    // The three xml_num keys are not part of the first-run list. They are checked with count
    // because at would throw for an absent key.
    for (const char* key : {"xml_num1", "xml_num2", "xml_num3"}) EXPECT_EQ(v.count(key), 0u) << key;

    GameConfig& c = h.config();
    EXPECT_EQ(c.money, 8000);
    EXPECT_EQ(c.fizzwingCount, 10);
    EXPECT_EQ(c.bigLevelPassCount, 1);
    // No xml_num key is in the store at this point, so 1, 0 and 0 are the values used for absent
    // keys, not values that were written and read back.
    EXPECT_EQ(c.xmlNum1, 1);
    EXPECT_EQ(c.xmlNum2, 0);
    EXPECT_EQ(c.xmlNum3, 0);
    EXPECT_TRUE(c.novice);
    // The runtime fields start from their initial values.
    EXPECT_EQ(c.currBigLevel, 1);
    EXPECT_EQ(c.currLevel, 1);
    EXPECT_EQ(c.openLevel, 0);
    EXPECT_FALSE(c.levelPassed);
    EXPECT_FALSE(c.updateMapGold);
    EXPECT_EQ(c.layoutVariant, 2);
    EXPECT_EQ(c.boardOffsetY, 0.f);
}

TEST(StartupConfig, ASecondLaunchOnTheSameStoreWritesNothing) {
    std::map<std::string, int> kept;
    {
        GameHarness first;
        // 1234 differs from 8000, which is both the first-run amount and the fallback for an
        // absent key, so the second launch can show it only by reading the stored value.
        first.config().setMoney(1234);
        // The map is copied while the first harness is still alive; the second launch depends on
        // this copy alone and not on the destroyed store.
        kept = first.store().values();
    }
    GameHarness::Options o;
    o.store = kept;
    GameHarness h(o);
    // The copied map contains is_existed, so the first-run block must be skipped. Running it again
    // would log 41 writes and put money back to 8000.
    EXPECT_EQ(h.store().writeCount(), 0);
    EXPECT_EQ(h.store().flushCount(), 0);
    EXPECT_EQ(h.config().money, 1234);
    // 10 has to come from the store too, because an absent fizzwing_count loads as 0.
    EXPECT_EQ(h.config().fizzwingCount, 10);
}

TEST(StartupConfig, AStoreWithOnlyTheMarkerLoadsTheWhenAbsentValues) {
    GameHarness h(onlyExisted());
    // Fallbacks go into the fields only. An absent key stays absent, so the next launch has to
    // work out the same fallback again.
    EXPECT_EQ(h.store().writeCount(), 0);
    const GameConfig& c = h.config();
    // For this group the fallback equals the first-run value, so a player with a missing key sees
    // the same numbers as a new player. Changing one of the two defaults without the other breaks
    // that match.
    EXPECT_EQ(c.money, 8000);
    EXPECT_EQ(c.roleLevel, 1);
    EXPECT_EQ(c.smallLevel, 2);
    EXPECT_EQ(c.xmlContinueCount, 2);
    EXPECT_EQ(c.xmlLevel, 1);
    EXPECT_EQ(c.xmlNum1, 1);
    // These fall back to zero, not to their first-run values.
    EXPECT_EQ(c.fizzwingCount, 0);
    // First run stores 1 for this key, but a store without it loads 0. The two sets of defaults
    // are separate and must not be merged.
    EXPECT_EQ(c.bigLevelPassCount, 0);
    EXPECT_EQ(c.unLockLevel, 0);
    EXPECT_EQ(c.lastLevel, 0);
    EXPECT_FALSE(c.novice);
}

TEST(StartupConfig, StoredValuesAreLoadedAsTheyAre) {
    GameHarness::Options o = onlyExisted();
    // insert adds these pairs beside the marker that onlyExisted() has set. Values such as -5 and
    // 1000 are out of any sensible range on purpose: loading does not clamp, and it is the table
    // lookups that limit their index.
    o.store.insert({{"money", -5},
                    {"role_level", 1000},
                    {"curr_pass_count_three", 99},
                    {"is_shareottervale", 1},
                    {"xml_num1", 7},
                    {"xml_num2", 3},
                    {"xml_num3", 4},
                    {"is_continue", 1},
                    {"exp", 1999},
                    {"is_get_item", 1}});
    GameHarness h(o);
    const GameConfig& c = h.config();
    EXPECT_EQ(c.money, -5);
    EXPECT_EQ(c.roleLevel, 1000);
    EXPECT_EQ(c.currPassCountThree, 99);
    // The stored key is is_shareottervale while the field is focusOttervale. The names do not
    // match, so the pairing has to be kept by hand in both the loader and the setter.
    EXPECT_TRUE(c.focusOttervale);
    EXPECT_EQ(c.xmlNum1, 7);
    EXPECT_EQ(c.xmlNum2, 3);
    EXPECT_EQ(c.xmlNum3, 4);
    EXPECT_TRUE(c.isContinue);
    EXPECT_EQ(c.curExp, 1999);
    // The item flag is written at first run only, never loaded.
    EXPECT_FALSE(c.item);
    // Loading rewrites nothing.
    EXPECT_EQ(h.store().writeCount(), 0);
    EXPECT_EQ(h.store().values().at("role_level"), 1000);
}

TEST(StartupConfig, EachSetterWritesItsOneKeyAndFlushesAtOnce) {
    GameHarness h;
    GameConfig& c = h.config();
    // One setter call with its expected effects: the key it writes, the number stored under it,
    // and a reader for the field. The reader is a function and not a value because it must run
    // after the setter; booleans are turned into 0 or 1 so that one comparison serves both kinds.
    struct Case {
        std::function<void()> set;
        const char* key;
        int stored;
        std::function<int()> field;
    };
    // The lambdas capture c by reference, so they act on the live config owned by h. The values -9
    // and 100000 show that setters store what they are given without limiting it.
    const std::vector<Case> cases = {
        {[&] { c.setMoney(77); }, "money", 77, [&] { return c.money; }},
        {[&] { c.setFocusOttervale(true); }, "is_shareottervale", 1, [&] { return int(c.focusOttervale); }},
        {[&] { c.setContinue(true); }, "is_continue", 1, [&] { return int(c.isContinue); }},
        {[&] { c.setXMLNum2(5); }, "xml_num2", 5, [&] { return c.xmlNum2; }},
        {[&] { c.setXMLMissionThreeC(true); }, "is_missionthree_c", 1,
         [&] { return int(c.xmlMissionThreeC); }},
        {[&] { c.setCurExp(-9); }, "exp", -9, [&] { return c.curExp; }},
        {[&] { c.setHighLevel(4); }, "high_level_count", 4, [&] { return c.highLevel; }},
        {[&] { c.setRoleLevel(100000); }, "role_level", 100000, [&] { return c.roleLevel; }},
        {[&] { c.setBigLevelPassCount(3); }, "the_big_level_pass_count", 3,
         [&] { return c.bigLevelPassCount; }},
        {[&] { c.setCurrPassCountFive(20); }, "curr_pass_count_five", 20,
         [&] { return c.currPassCountFive; }},
        {[&] { c.setItem(true); }, "is_get_item", 1, [&] { return int(c.item); }},
        {[&] { c.setDownLoadOttervale(true); }, "is_downloadottervale_review", 1,
         [&] { return int(c.downLoadOttervale); }},
    };
    for (const Case& k : cases) {
        // Without this reset the log would still hold the first-run keys and the previous case's
        // key, and the comparison with a single key would fail.
        h.store().resetCounters();
        k.set();
        // A failure ends the test here, since the at call below throws for a key that was never
        // stored. That can happen with xml_num2, which first run does not write.
        ASSERT_EQ(h.store().writes(), std::vector<std::string>{k.key}) << k.key;
        // A single mark of 1 means one flush, made after the one write. A flush before the write
        // would give 0, and a second flush would add another entry.
        EXPECT_EQ(h.store().flushMarks(), std::vector<size_t>{1}) << k.key;
        EXPECT_EQ(h.store().values().at(k.key), k.stored) << k.key;
        EXPECT_EQ(k.field(), k.stored) << k.key;
    }

    h.store().resetCounters();
    c.setMoney(1);
    c.setMoney(2);
    // Two calls in a row give marks 1 and 2, so each write is flushed by itself. If the two were
    // batched there would be a single mark of 2, and a crash between the calls could lose the
    // first value.
    EXPECT_EQ(h.store().flushMarks(), (std::vector<size_t>{1, 2}));
}

TEST(StartupConfig, EverySetterRoundTripsThroughALaunch) {
    // Each setter's key must be the key loading reads: set through one harness, reload in another.
    std::map<std::string, int> kept;
    {
        GameHarness first;
        GameConfig& c = first.config();
        // Each integer setter gets its own number, from 100 up to 128 for the 29 setters. If two
        // setters had swapped keys, both fields would come back with the other's number.
        int v = 100;
        // The loop can hold these member pointers in one braced list because they share a type.
        // Their order fixes the number each one receives, so a setter added here needs its field
        // at the same place in the ints list below.
        for (auto set : {&GameConfig::setUnLockLevel,       &GameConfig::setLastLevel,
                         &GameConfig::setSmallLevel,        &GameConfig::setCurrPassCountOne,
                         &GameConfig::setCurrPassCountTwo,  &GameConfig::setCurrPassCountThree,
                         &GameConfig::setCurrPassCountFour, &GameConfig::setCurrPassCountFive,
                         &GameConfig::setBigLevelPassCount, &GameConfig::setCurTotalScore,
                         &GameConfig::setAdWallCount,       &GameConfig::setRedLevelCount,
                         &GameConfig::setWhiteLevelCount,   &GameConfig::setYellowLevelCount,
                         &GameConfig::setBlueLevelCount,    &GameConfig::setGreenLevelCount,
                         &GameConfig::setRoleLevel,         &GameConfig::setMoney,
                         &GameConfig::setTotalRankScore,    &GameConfig::setFizzwingCount,
                         &GameConfig::setHighLevel,         &GameConfig::setCurExp,
                         &GameConfig::setXMLLevel,          &GameConfig::setXMLCurScore,
                         &GameConfig::setXMLCurLevel,       &GameConfig::setXMLNum1,
                         &GameConfig::setXMLNum2,           &GameConfig::setXMLNum3,
                         &GameConfig::setXMLContinueCount})
            (c.*set)(v++);
        // The boolean setters have a different pointer type and therefore need a loop of their
        // own.
        for (auto set :
             {&GameConfig::setXMLMissionTwoC, &GameConfig::setXMLMissionThreeC, &GameConfig::setContinue,
              &GameConfig::setDownLoadOttervale, &GameConfig::setReview, &GameConfig::setFocusWeibo,
              &GameConfig::setFocusWeiXin, &GameConfig::setShareWeibo, &GameConfig::setShareWeiXin,
              &GameConfig::setFocusOttervale, &GameConfig::setFreeWall, &GameConfig::setCloseAd})
            (c.*set)(true);
        // novice is set to false because first run stores 1 for it. Setting true would leave the
        // stored value as it was, and the check could not tell a working setter from one that
        // writes another key.
        c.setNovice(false);
        kept = first.store().values();
    }
    GameHarness::Options o;
    o.store = kept;
    GameHarness h(o);
    const GameConfig& c = h.config();
    // The fields stand in the same order as the setters above, since the check derives the
    // expected number from the position. money, for example, is at index 17 and must read 117.
    std::vector<int> ints = {c.unLockLevel,       c.lastLevel,
                             c.smallLevel,        c.currPassCountOne,
                             c.currPassCountTwo,  c.currPassCountThree,
                             c.currPassCountFour, c.currPassCountFive,
                             c.bigLevelPassCount, c.curTotalScore,
                             c.adWallCount,       c.redLevelCount,
                             c.whiteLevelCount,   c.yellowLevelCount,
                             c.blueLevelCount,    c.greenLevelCount,
                             c.roleLevel,         c.money,
                             c.totalRankScore,    c.fizzwingCount,
                             c.highLevel,         c.curExp,
                             c.xmlLevel,          c.xmlCurScore,
                             c.xmlCurLevel,       c.xmlNum1,
                             c.xmlNum2,           c.xmlNum3,
                             c.xmlContinueCount};
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(ints[i], int(100 + i)) << "int field #" << i;
    // This list follows the order of the boolean setter loop, so the index in a failure message
    // also leads to the setter.
    std::vector<bool> bools = {c.xmlMissionTwoC, c.xmlMissionThreeC, c.isContinue,  c.downLoadOttervale,
                               c.review,         c.focusWeibo,       c.focusWeiXin, c.shareWeibo,
                               c.shareWeiXin,    c.focusOttervale,   c.freeWall,    c.closeAd};
    for (size_t i = 0; i < bools.size(); ++i) EXPECT_TRUE(bools[i]) << "bool field #" << i;
    EXPECT_FALSE(c.novice);
}

TEST(StartupConfig, SingletonCreatesOnceAndDestroyFlushes) {
    GameHarness h;
    GameConfig* first = GameConfig::getSingletonPtr();
    ASSERT_NE(first, nullptr);
    // Start-up has already created the instance, so a further create call must return that one and
    // not replace it; pointers held elsewhere stay valid.
    EXPECT_EQ(GameConfig::createSingleton(), first);
    EXPECT_EQ(&GameConfig::getSingleton(), first);
    // Clears the flush made by first run, so that the count below belongs to the destroy call
    // alone.
    h.store().resetCounters();
    // From here on the reference returned by h.config() would dangle, which is why the rest of the
    // test uses only the store and the static functions.
    GameConfig::destroySingleton();
    EXPECT_EQ(GameConfig::getSingletonPtr(), nullptr);
    EXPECT_EQ(h.store().flushCount(), 1);
    // Destroying flushes but writes no key. The setters have already stored their values, so there
    // is nothing left to save from the fields.
    EXPECT_EQ(h.store().writeCount(), 0);
    GameConfig::destroySingleton();  // a second destroy is harmless
    // With no instance the inspection answers with an empty object, so a caller can ask for the
    // config at any time without checking for the singleton first.
    EXPECT_EQ(inspect::config(), nlohmann::json::object());
}

TEST(StartupConfig, InspectionListsEveryFieldByName) {
    GameHarness h;
    // currLevel is a runtime field without a setter call here. Finding 7 in the result shows that
    // inspection reads the live object and not the store.
    h.config().currLevel = 7;
    nlohmann::json j = inspect::config();
    // The index operator on a non-const json object inserts a null for an absent name. A
    // misspelled name would therefore fail its own check and also raise the size compared at the
    // end.
    EXPECT_EQ(j["money"], 8000);
    EXPECT_EQ(j["fizzwingCount"], 10);
    EXPECT_EQ(j["bigLevelPassCount"], 1);
    EXPECT_EQ(j["curExp"], 0);
    EXPECT_EQ(j["currLevel"], 7);
    EXPECT_EQ(j["screenProfile"], 1);
    EXPECT_EQ(j["layoutVariant"], 2);
    // The type is checked separately so that a flag exported as the number 1 is not accepted as a
    // boolean.
    EXPECT_TRUE(j["novice"].is_boolean());
    EXPECT_EQ(j["novice"], true);
    EXPECT_TRUE(j["boardOffsetY"].is_number());
    const char* names[] = {"xmlMissionTwoC",
                           "xmlMissionThreeC",
                           "unLockLevel",
                           "lastLevel",
                           "isContinue",
                           "novice",
                           "item",
                           "smallLevel",
                           "currPassCountOne",
                           "currPassCountTwo",
                           "currPassCountThree",
                           "currPassCountFour",
                           "currPassCountFive",
                           "bigLevelPassCount",
                           "curTotalScore",
                           "adWallCount",
                           "redLevelCount",
                           "whiteLevelCount",
                           "yellowLevelCount",
                           "blueLevelCount",
                           "greenLevelCount",
                           "roleLevel",
                           "money",
                           "totalRankScore",
                           "fizzwingCount",
                           "highLevel",
                           "curExp",
                           "xmlLevel",
                           "xmlCurScore",
                           "xmlCurLevel",
                           "xmlNum1",
                           "xmlNum2",
                           "xmlNum3",
                           "xmlContinueCount",
                           "downLoadOttervale",
                           "review",
                           "focusWeibo",
                           "focusWeiXin",
                           "shareWeibo",
                           "shareWeiXin",
                           "focusOttervale",
                           "freeWall",
                           "closeAd",
                           "currBigLevel",
                           "currLevel",
                           "openLevel",
                           "endedRound",
                           "levelPassed",
                           "targetScore",
                           "missionsLeft",
                           "updateMapGold",
                           "screenProfile",
                           "layoutVariant",
                           "boardOffsetY"};
    for (const char* n : names) EXPECT_TRUE(j.contains(n)) << n;
    // Equal sizes turn the containment checks into an exact match of names. A field added to the
    // inspection must be added to this list as well, and a name listed twice would break the
    // count.
    EXPECT_EQ(j.size(), std::size(names));
}

// ---- Progression tables ----

TEST(StartupTables, RoundsMissionsAndSharedColourEntries) {
    GameHarness h;
    const GameConfig& c = h.config();
    // One lookup with its label and expected answer. The lookup runs while the table is being
    // built, so the loop below only compares numbers.
    struct Case {
        const char* what;
        int got, want;
    };
    // Map, level and round arguments count from 1, while the gold and experience lookups take an
    // index from 0. Many entries sit on both sides of a change: gold addition rises by 10 per
    // index from 21 (110) to 53 (430), jumps to 450 at 54, and stays at 500 from 56 to 80 in the
    // values sampled here.
    const Case cases[] = {
        {"rounds 1-1", c.roundsOf(1, 1), 2},
        {"rounds 1-20", c.roundsOf(1, 20), 25},
        {"rounds 2-14", c.roundsOf(2, 14), 15},
        {"rounds 3-5", c.roundsOf(3, 5), 20},
        {"rounds 3-6", c.roundsOf(3, 6), 25},
        {"same colour 1-1", c.sameColorCountOf(1, 1), 17},
        {"same colour 5-12", c.sameColorCountOf(5, 12), 1},
        {"same colour 5-13", c.sameColorCountOf(5, 13), 0},
        {"same colour 5-25", c.sameColorCountOf(5, 25), 0},
        {"same colour 2-25", c.sameColorCountOf(2, 25), 8},
        {"mission three number 2-11", c.missionThreeNumberOf(2, 11), -1},
        {"mission three number 2-13", c.missionThreeNumberOf(2, 13), -1},
        {"mission three type 2-11", c.missionThreeTypeOf(2, 11), 7},
        {"mission three type 2-13", c.missionThreeTypeOf(2, 13), 7},
        {"mission two type 2-3", c.missionTwoTypeOf(2, 3), 21},
        {"mission two number 3-20", c.missionTwoNumberOf(3, 20), 85},
        {"mission two type 4-12", c.missionTwoTypeOf(4, 12), 17},
        {"mission three number 5-20", c.missionThreeNumberOf(5, 20), 15},
        {"gold addition 0", c.goldAdditionAt(0), 0},
        {"gold addition 20", c.goldAdditionAt(20), 100},
        {"gold addition 21", c.goldAdditionAt(21), 110},
        {"gold addition 53", c.goldAdditionAt(53), 430},
        {"gold addition 54", c.goldAdditionAt(54), 450},
        {"gold addition 55", c.goldAdditionAt(55), 460},
        {"gold addition 56", c.goldAdditionAt(56), 500},
        {"gold addition 80", c.goldAdditionAt(80), 500},
        {"exp 0", c.levelUpExpAt(0), 2000},
        {"exp 1", c.levelUpExpAt(1), 2000},
        {"exp 2", c.levelUpExpAt(2), 5000},
        {"exp 39", c.levelUpExpAt(39), 1098000},
        {"exp 50", c.levelUpExpAt(50), 1000000000},
        {"exp 51", c.levelUpExpAt(51), 1215752192},
        {"exp 75", c.levelUpExpAt(75), 1215752192},
    };
    for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.what;
    // Maps 4 and 5 have 25 rounds on all twenty levels, so they are checked in full. Map 3 still
    // changes, from 20 at level 5 to 25 at level 6.
    for (int map = 4; map <= 5; ++map)
        for (int level = 1; level <= 20; ++level)
            EXPECT_EQ(c.roundsOf(map, level), 25) << map << "-" << level;
    // The raw tables hold the same entries at row map - 1, column level - 1.
    EXPECT_EQ(c.smallLevelCounts[0][0], 2);
    // This is the entry that missionThreeNumberOf(2, 11) returned above, read directly: map 2 is
    // row 1 and level 11 is column 10. A slip of one in either index would show as a difference
    // between the two.
    EXPECT_EQ(c.missionThreeNumbers[1][10], -1);
    EXPECT_EQ(c.sameColorCounts[4][12], 0);
}

TEST(StartupTables, LookupsStayInsideTheTablesWhateverTheStoreHolds) {
    // Role level 1000, -3 and 0, and map / level / round values far out of range: every lookup answers
    // from a filled entry (ASan would report a read past a table).
    GameHarness::Options o = onlyExisted();
    // Assigning a new map discards the one from onlyExisted(), so the marker has to be listed
    // again for the values to be loaded.
    o.store = {{"is_existed", 1}, {"role_level", 1000}};
    GameHarness h(o);
    const GameConfig& c = h.config();
    EXPECT_EQ(c.roleLevel, 1000);
    // The field keeps 1000 while the lookup limits its own copy of the index, so a caller can pass
    // roleLevel straight in without checking it.
    EXPECT_EQ(c.levelUpExpAt(c.roleLevel), 1215752192);
    EXPECT_EQ(c.goldAdditionAt(c.roleLevel), 500);
    EXPECT_EQ(c.goldAdditionAt(c.roleLevel - 1), 500);
    EXPECT_EQ(c.levelUpExpAt(-3), 2000);
    EXPECT_EQ(c.goldAdditionAt(-3), 0);
    // This is the index a caller gets from the role level less one when the role level is 0. It
    // must answer like index 0, which gives 0.
    EXPECT_EQ(c.goldAdditionAt(0 - 1), 0);
    EXPECT_EQ(c.levelUpExpAt(0), 2000);
    EXPECT_EQ(c.levelUpExpAt(76), 1215752192);

    EXPECT_EQ(c.roundsOf(0, 0), 2);     // clamps to map 1, level 1
    EXPECT_EQ(c.roundsOf(-7, 99), 25);  // map 1, level 20
    EXPECT_EQ(c.roundsOf(9, 1), 25);    // map 5
    EXPECT_EQ(c.missionTwoTypeOf(2, 0), 1);
    // Both arguments are one too high and are limited separately, giving map 5, level 20, whose
    // entry is 15.
    EXPECT_EQ(c.missionThreeNumberOf(6, 21), 15);
    EXPECT_EQ(c.sameColorCountOf(1, 0), 17);
    // A round beyond the last column uses the last column. Map 1 answers 12 for round 1000 and,
    // with map -1 limited to 1, for round 26 too.
    EXPECT_EQ(c.sameColorCountOf(1, 1000), 12);
    EXPECT_EQ(c.sameColorCountOf(-1, 26), 12);
}

TEST(StartupTables, PassCountsAndAttributeLevelsByIndex) {
    GameHarness::Options o = onlyExisted();
    // The five colour counts are numbered in the order of the colour index: yellow is colour 0
    // with count 1, and white is colour 4 with count 5. That is why the loop below can expect
    // colour + 1.
    o.store = {{"is_existed", 1},         {"curr_pass_count_one", 11}, {"curr_pass_count_five", 55},
               {"yellow_level_count", 1}, {"red_level_count", 2},      {"blue_level_count", 3},
               {"green_level_count", 4},  {"white_level_count", 5}};
    GameHarness h(o);
    GameConfig& c = h.config();
    EXPECT_EQ(c.passCountOf(1), 11);
    // Pass counts limit the map number to the nearest valid one, so 0 reads map 1 and 1000 reads
    // map 5.
    EXPECT_EQ(c.passCountOf(0), 11);
    EXPECT_EQ(c.passCountOf(5), 55);
    EXPECT_EQ(c.passCountOf(1000), 55);
    for (int colour = 0; colour < board::kColours; ++colour)
        EXPECT_EQ(c.attributeLevelOf(colour), colour + 1);
    // Attribute levels treat a bad index differently from pass counts: an unknown colour has level
    // 0 and does not borrow the level of a neighbouring colour.
    EXPECT_EQ(c.attributeLevelOf(-1), 0);
    EXPECT_EQ(c.attributeLevelOf(5), 0);

    h.store().resetCounters();
    // The indexed setter must end in the same field and key as setCurrPassCountThree, or the value
    // would be lost at the next launch.
    c.setPassCountOf(3, 7);
    EXPECT_EQ(c.currPassCountThree, 7);
    EXPECT_EQ(h.store().writes(), std::vector<std::string>{"curr_pass_count_three"});
    c.setAttributeLevelOf(board::White, 6);
    EXPECT_EQ(c.whiteLevelCount, 6);
    EXPECT_EQ(h.store().writes().back(), "white_level_count");
    // One flush for each of the two indexed setters called since the reset.
    EXPECT_EQ(h.store().flushCount(), 2);
    h.store().resetCounters();
    c.setAttributeLevelOf(9, 1);  // no colour 9: nothing written
    EXPECT_EQ(h.store().writeCount(), 0);
}
