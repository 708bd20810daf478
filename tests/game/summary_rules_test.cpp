// The reward rules and counting displays of the level summary, without a scene.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "scenes/SummaryRules.h"

using namespace summary;

namespace {

// Experience needed to rise from role level L (index L), as the game's table has it.
int needAt(int level) {
    static const int table[] = {
        2000,     2000,     5000,      6000,      8000,      10000,     12000,   15000,   18000,
        20000,    22000,    25000,     28000,     30000,     32000,     35000,   36000,   38000,
        42000,    45000,    50000,     62000,     75000,     88000,     90000,   92000,   95000,
        98000,    100000,   112000,    125000,    178000,    280000,    382000,  585000,  688000,
        790000,   892000,   995000,    1098000,   1500000,   2000000,   3000000, 5000000, 6000000,
        10000000, 20000000, 100000000, 200000000, 500000000, 1000000000};
    // The table has 51 entries, so its valid indices are 0 to 50; levels 51 to 75 are answered by
    // the constant in the return line.
    constexpr int filled = sizeof(table) / sizeof(table[0]);  // 0..50; 51..75 share one value
    // Out-of-range levels are pulled to the nearest end: -3 reads entry 0, and 80 is answered like
    // 75. This keeps the array index from going negative.
    if (level < 0) level = 0;
    if (level > 75) level = 75;
    return level < filled ? table[level] : 1215752192;
}

// The highest role level that can be reached. It is handed to addExperience as the stop condition,
// so the last need ever asked for is that of level 75.
constexpr int kCap = 76;

}  // namespace

TEST(SummaryRewards, MapOneLevelThreeAtTarget) {
    // A tier-1 gold level (x2) at role level 1 (gold addition 5 %).
    EXPECT_EQ(rankScore(1, 3, 4000, 4000), 11200);
    // The base of 500 plus 5 % is 525; at the exact target the ratio is 1, and the gold level
    // doubles it to 1050. Experience is 575 x 1 plus 1000 for role level 1, which makes 1575. The
    // rank score is 1.6 x 2000 x 1 + 8000 = 11200.
    EXPECT_EQ(goldReward(1, 3, 4000, 4000, 5, true), 1050);
    EXPECT_EQ(expReward(1, 3, 4000, 4000, 1, true), 1575);
}

TEST(SummaryRewards, RatioIsCappedAtTwoForScoreAndOneAndAHalfForGoldAndExp) {
    // S = 3T: the score counts as 2T, gold and experience as 1.5T.
    EXPECT_EQ(rankScore(1, 3, 12000, 4000), 14400);           // 1.6 * 2000 * 2 + 8000
    EXPECT_EQ(goldReward(1, 3, 12000, 4000, 5, true), 1575);  // 525 * 1.5 * 2
    EXPECT_EQ(expReward(1, 3, 12000, 4000, 1, true), 1862);   // 575 * 1.5 + 1000, truncated
    // Comparing against the capped ratio itself checks where the cap lies: a score of 8000 is
    // twice the target and 6000 is one and a half times, and anything above pays no more.
    EXPECT_EQ(rankScore(1, 3, 12000, 4000), rankScore(1, 3, 8000, 4000));
    EXPECT_EQ(goldReward(1, 3, 12000, 4000, 5, true), goldReward(1, 3, 6000, 4000, 5, true));
}

TEST(SummaryRewards, FailedLevelPaysAFifthOfGoldAndExperience) {
    // S = T / 2: gold 525 * 0.5 * 2 = 525 -> 105; experience 575 * 0.5 + 1000 = 1287 -> 257.
    EXPECT_EQ(goldReward(1, 3, 2000, 4000, 5, false), 105);
    // The fraction is dropped: a fifth of 1287 is 257.4, paid as 257. The two calls below differ
    // only in the passed flag and give the full amounts, so the flag alone causes the cut.
    EXPECT_EQ(expReward(1, 3, 2000, 4000, 1, false), 257);
    EXPECT_EQ(goldReward(1, 3, 2000, 4000, 5, true), 525);
    EXPECT_EQ(expReward(1, 3, 2000, 4000, 1, true), 1287);
}

TEST(SummaryRewards, NoTargetGrantsNothing) {
    // The rewards depend on score divided by target, so a zero target has to be handled before the
    // division. The passed flag does not rescue the reward.
    EXPECT_EQ(rankScore(2, 7, 5000, 0), 0);
    EXPECT_EQ(goldReward(2, 7, 5000, 0, 5, true), 0);
    EXPECT_EQ(expReward(2, 7, 5000, 0, 3, true), 0);
}

TEST(SummaryRewards, GoldBaseAndMultiplierByMap) {
    struct Case {
        int map, level, roleAddition, expected;
    };
    // Score and target are both 100, which fixes the ratio at 1 and leaves only base, role
    // addition and multiplier. In the last row an addition of 500 % makes 2000 into 12000, and
    // tier 3 multiplies that by 5.
    const Case cases[] = {
        {2, 1, 0, 800},     {3, 1, 0, 1000}, {4, 1, 0, 1500},
        {5, 1, 0, 2000},    {9, 1, 0, 500},  // unknown map: base 500, ordinary level
        {2, 19, 0, 4000},                    // tier 3: x5
        {5, 10, 0, 6000},                    // tier 2: x3
        {5, 18, 500, 60000}                  // base 2000 * 6 * 5
    };
    for (const Case& c : cases)
        EXPECT_EQ(goldReward(c.map, c.level, 100, 100, c.roleAddition, true), c.expected)
            << "map " << c.map << " level " << c.level;
}

TEST(SummaryRewards, GoldLevelTable) {
    // Rows are maps 1 to 5, columns are tiers 1 to 3, and the values are level numbers. Map 2, for
    // example, has its x3 level at 10.
    const int tiers[5][3] = {{3, 9, 20}, {5, 10, 19}, {2, 11, 18}, {3, 10, 20}, {5, 10, 18}};
    for (int map = 1; map <= 5; ++map) {
        int gold = 0;
        for (int level = 1; level <= 20; ++level) {
            int tier = goldTierOf(map, level);
            if (tier) {
                ++gold;
                // A non-zero tier is used as a column after subtracting one, so it must lie
                // between 1 and 3.
                EXPECT_EQ(tiers[map - 1][tier - 1], level);
            }
        }
        // Counting the hits over all twenty levels catches additional gold levels that the table
        // does not list, as well as missing ones.
        EXPECT_EQ(gold, 3) << "map " << map;
    }
    // Levels 3 and 5 are gold in some real maps, so a zero here shows that the map number outside
    // 1 to 5 is what rules them out.
    EXPECT_EQ(goldTierOf(0, 3), 0);
    EXPECT_EQ(goldTierOf(6, 5), 0);
    EXPECT_EQ(goldMultiplierOf(1, 9), 3);
    EXPECT_EQ(goldMultiplierOf(1, 20), 5);
    EXPECT_EQ(goldMultiplierOf(1, 4), 1);
}

TEST(SummaryRewards, HugeStoredValuesSaturateInsteadOfWrapping) {
    EXPECT_EQ(saturatingAdd(INT_MAX - 5, 1050), INT_MAX);
    EXPECT_EQ(saturatingAdd(INT_MIN + 1, -10), INT_MIN);
    EXPECT_EQ(saturatingAdd(7, 8), 15);
    // Converting a float outside the int range is undefined in C++, so truncToInt has to compare
    // with the limits before it casts.
    EXPECT_EQ(truncToInt(3.0e10f), INT_MAX);
    EXPECT_EQ(truncToInt(-3.0e10f), INT_MIN);
    EXPECT_EQ(truncToInt(-1.9f), -1);
    // This is the largest float below 2 to the power 31, the last value that must still pass
    // through unchanged and not be treated as too large.
    EXPECT_EQ(truncToInt(2147483520.f), 2147483520);
    // A damaged role level makes the experience bonus L x 1000 larger than an int.
    EXPECT_EQ(expReward(1, 1, 100, 100, INT_MAX, true), INT_MAX);
}

TEST(SummaryExperience, RisesWhileTheNeedIsCovered) {
    struct Case {
        int role, cur, exp;
        int wantRole, wantExp;
        bool wantUp;
        int wantFirst;
    };
    // The first three columns go in, the rest come out. The first-rise column holds the first
    // level reached, not the last: the gain of 13000 climbs to level 4 but reports 2. It is 0 when
    // no level was gained.
    const Case cases[] = {
        {1, 1500, 5000, 2, 4500, true, 2},  // 2000 used, then 5000 needed and 4500 left: stop
        {1, 0, 1999, 1, 1999, false, 0},
        {1, 0, 2000, 2, 0, true, 2},
        {1, 0, 13000, 4, 0, true, 2},                          // 2000 + 5000 + 6000
        {75, 0, INT_MAX, 76, INT_MAX - 1215752192, true, 76},  // the cap: no level 77
        {76, 5, 2000000000, 76, 2000000005, false, 0},         // at the cap nothing rises
    };
    for (const Case& c : cases) {
        ExpGain g = addExperience(c.role, c.cur, c.exp, needAt, kCap);
        EXPECT_EQ(g.roleLevel, c.wantRole) << c.role << " " << c.cur << " " << c.exp;
        EXPECT_EQ(g.curExp, c.wantExp) << c.role << " " << c.cur << " " << c.exp;
        EXPECT_EQ(g.leveledUp, c.wantUp);
        EXPECT_EQ(g.firstRiseLevel, c.wantFirst);
    }
}

TEST(SummaryExperience, StoredExperienceNearIntMaxDoesNotWrap) {
    // The plain sum would exceed the int range by 990. At the cap nothing is used up, so the
    // saturated sum itself is the result.
    ExpGain g = addExperience(76, INT_MAX - 10, 1000, needAt, kCap);
    EXPECT_EQ(g.curExp, INT_MAX);
    EXPECT_EQ(g.roleLevel, 76);
}

TEST(SummaryExperience, LoopReadsNoNeedPastTheCap) {
    std::vector<int> asked;
    auto recording = [&](int level) {
        asked.push_back(level);
        return 1;  // every level costs 1: only the cap stops the loop
    };
    // A million experience at one per level would climb far past the cap. Rising from 1 to 76 uses
    // 75 of it, and the recorded levels show that the loop tests the cap before it asks for a
    // need.
    ExpGain g = addExperience(1, 0, 1000000, recording, kCap);
    EXPECT_EQ(g.roleLevel, kCap);
    for (int level : asked) EXPECT_LT(level, kCap);
}

TEST(SummaryProgress, LevelNineteenOpensTheNextMap) {
    EXPECT_EQ(mapsOpenAfter(2, 2, 19, true), 3);
    // The count is raised straight to map + 1, so a player with one open map who passes level 19
    // of map 2 jumps from 1 to 3. Adding one to the old count would give 2.
    EXPECT_EQ(mapsOpenAfter(1, 2, 19, true), 3);
    EXPECT_EQ(mapsOpenAfter(4, 2, 19, true), 4);  // never lowers
    EXPECT_EQ(mapsOpenAfter(2, 2, 20, true), 2);  // level 20 changes no map count
    EXPECT_EQ(mapsOpenAfter(2, 2, 19, false), 2);
    EXPECT_EQ(mapsOpenAfter(5, 5, 19, true), 6);  // past the last map; the map selection copes
    EXPECT_TRUE(isReplay(3, 5));
    EXPECT_FALSE(isReplay(5, 5));
}

TEST(SummaryProgress, RoundsClearedAndRecordMarker) {
    // A passed level counts the current round as cleared, a failed one does not: round 4 gives 3
    // after a failure.
    EXPECT_EQ(roundsCleared(2, true), 2);   // both rounds of a two-round level
    EXPECT_EQ(roundsCleared(1, false), 0);  // failed in the first round
    EXPECT_EQ(roundsCleared(4, false), 3);
    EXPECT_TRUE(showsRecord(roundsCleared(1, true), 0, false));  // any pass beats highLevel 0
    EXPECT_FALSE(showsRecord(roundsCleared(1, true), 0, true));  // but not on a replay
    // Equalling the old best is not a record; the cleared rounds must be strictly more.
    EXPECT_FALSE(showsRecord(3, 3, false));
}

TEST(SummaryProgress, PlusSignMovesLeftForLongerNumbers) {
    // The limits are exclusive: 100 keeps the sign at 160 while 101 moves it to 120, and 1000
    // stays there while 1001 goes to 100. The first move is 40 units, the later ones are 20.
    const std::pair<int, float> cases[] = {{0, 160},    {100, 160},  {101, 120},   {1000, 120},  {1001, 100},
                                           {10001, 80}, {11200, 80}, {100001, 60}, {1000001, 40}};
    for (auto [rank, x] : cases) EXPECT_EQ(plusSignX(rank), x) << rank;
}

TEST(SummaryBar, FractionPercentAndBarPositions) {
    EXPECT_FLOAT_EQ(expFraction(1000, 2000), 0.5f);
    // The quotient would be 4.5; it is cut to 1 so that the bar cannot run beyond its full length.
    EXPECT_FLOAT_EQ(expFraction(9000, 2000), 1.f);
    EXPECT_EQ(expPercentOf(expFraction(4500, 5000)), 90);
    // 99.95 is truncated, not rounded, so 100 appears only when the need is fully covered.
    EXPECT_EQ(expPercentOf(expFraction(1999, 2000)), 99);
    EXPECT_EQ(stillBarCellX(0), 274);   // 135 * 2 + 4: the whole bar still missing
    // The missing 50 % of 135 cells is 67.5, cut to 67; doubled plus 4 gives 138. Truncating
    // before the doubling matters, since 67.5 x 2 + 4 would be 139.
    EXPECT_EQ(stillBarCellX(50), 138);  // 67.5 -> 67
    EXPECT_EQ(stillBarCellX(100), 4);
    EXPECT_EQ(movingBarX(0.f), 24.f);
    EXPECT_EQ(movingBarX(0.5f), 158.f);  // 2 * trunc(79.5)
    EXPECT_EQ(movingBarX(1.f), 294.f);
}

TEST(SummaryCounter, StepRuleByTarget) {
    struct Case {
        int target;
        int step;
        float interval;
    };
    // The duration of one second is divided by the target to get the time per unit. If that is
    // shorter than 0.016 s, the interval becomes 0.016 s and the step is the whole number of units
    // that fit. For 1000 the float quotient falls just under 16, so truncation gives 15.
    const Case cases[] = {
        {1, 1, 1.f},        {62, 1, 1.f / 62.f},  // just above one frame: kept
        {63, 1, 0.016f},                          // just below: one frame, still one unit
        {500, 7, 0.016f},                         // 0.016 / 0.002000000095 = 7.99...
        {1000, 15, 0.016f},                       // 0.016 / 0.0010000000475 = 15.99...
    };
    for (const Case& c : cases) {
        Counter k;
        ASSERT_TRUE(startCounter(k, 0, c.target, 1.f));
        EXPECT_TRUE(k.active);
        EXPECT_EQ(k.step, c.step) << c.target;
        EXPECT_FLOAT_EQ(k.interval, c.interval) << c.target;
        EXPECT_EQ(k.shown, 0);
    }
}

TEST(SummaryCounter, DoesNotStartWhenTheTargetIsNotAbove) {
    Counter k;
    // A marker value: a refused start must leave the counter as it was, including what it
    // currently shows.
    k.shown = 40;
    EXPECT_FALSE(startCounter(k, 100, 100, 0.5f));
    EXPECT_FALSE(startCounter(k, 0, 0, 1.f));
    EXPECT_FALSE(k.active);
    EXPECT_EQ(k.shown, 40);
}

TEST(SummaryCounter, TargetOneDrawsZeroAfterASecondAndOneAfterTwo) {
    Counter k;
    ASSERT_TRUE(startCounter(k, 0, 1, 1.f));
    std::vector<std::pair<int, int>> draws;  // (frame, value)
    int frame = 0;
    bool stopped = false;
    // The limit of 200 frames ends the loop even if the counter does not stop, and the assertion
    // after it then reports the failure.
    for (; frame < 200 && !stopped; ++frame)
        stopped = tickCounter(
            k, 1.f / 60.f,
            [&](int v) {
                draws.push_back({frame, v});
            },
            true);
    ASSERT_TRUE(stopped);
    ASSERT_EQ(draws.size(), 3u);  // 0, then 1 as the shown value passes, then the target 1
    EXPECT_EQ(draws[0].second, 0);
    // A tolerance of one frame is allowed because sixty additions of 1/60 in float may land just
    // below or just above a full second.
    EXPECT_NEAR(draws[0].first, 60, 1);
    EXPECT_EQ(draws[1].second, 1);
    EXPECT_EQ(draws[2].second, 1);
    EXPECT_NEAR(draws[2].first, 121, 2);
    EXPECT_FALSE(k.active);
    EXPECT_EQ(k.shown, 0);  // reset for the reward counters
    EXPECT_EQ(k.step, 1);
}

TEST(SummaryCounter, EndsOnTheExactTargetWithoutOvershootingTheDisplay) {
    Counter k;
    ASSERT_TRUE(startCounter(k, 0, 1000, 1.f));
    // Starting from -1 lets the first drawn value, which may be 0, count as an increase.
    int last = -1, frames = 0;
    bool monotonic = true;
    while (k.active && frames < 1000) {
        tickCounter(
            k, 1.f / 60.f,
            [&](int v) {
                if (v < last) monotonic = false;
                last = v;
            },
            false);
        ++frames;
    }
    EXPECT_EQ(last, 1000);
    EXPECT_TRUE(monotonic);
    // A frame of 1/60 s is slightly longer than the 0.016 s interval, so nearly all frames advance
    // one step: 66 steps reach 990 and the 67th passes 1000.
    EXPECT_NEAR(frames, 1000 / 15 + 1, 2);  // 15 units a frame
    EXPECT_GT(k.shown, 1000);               // the percent counter keeps its shown value
}

TEST(SummaryCounter, SaturatedTargetStillEnds) {
    Counter k;
    // The step here is about 34 million, so roughly 63 steps are needed. Near the end a plain int
    // addition of that step would run past INT_MAX, and the counter would not see that it had
    // reached its target. The frame limit below turns such a case into a failure instead of an
    // endless loop.
    ASSERT_TRUE(startCounter(k, 0, INT_MAX, 1.f));
    int last = -1, frames = 0;
    while (k.active && frames < 1000) {
        tickCounter(
            k, 1.f / 60.f, [&](int v) { last = v; }, true);
        ++frames;
    }
    EXPECT_FALSE(k.active);
    EXPECT_EQ(last, INT_MAX);
}
