// The rolling displays' tick rule, the popup's x range, praise by group size and the praise runs.
#include <gtest/gtest.h>

#include <vector>

#include "board/BoardRules.h"
#include "gameplay/ScoringRules.h"

namespace {

// Slightly longer than the 0.016 s tick of the fast rolls, so such a roll gets one tick in every
// frame.
constexpr float kFrame = 1.f / 60.f;

/// Runs a score roll frame by frame until it ends; returns every value drawn.
std::vector<int> rollOut(scoring::RollingDisplay& roll, int maxFrames = 100000) {
    // The roll must already be started, since an inactive one returns an empty list. The frame
    // limit ends the loop for a roll that never finishes, and the caller's check of the last value
    // then fails instead of the test hanging.
    std::vector<int> drawn;
    for (int i = 0; i < maxFrames && roll.active; ++i)
        scoring::tickScoreRoll(roll, kFrame, [&](int v) { drawn.push_back(v); });
    return drawn;
}

TEST(ScoreRoll, PopOfThreeTicksOneAtATimeEvery16ms) {
    scoring::RollingDisplay roll;
    int from = 1000, to = 1000 + board::groupScore(3);
    // 45 points in 0.5 s is about 0.011 s a point, shorter than a 0.016 s tick. A tick has time
    // for 1.44 points, cut down to a step of 1.
    scoring::startRoll(roll, from, to, 0.1f * 3 + 0.2f);
    EXPECT_TRUE(roll.active);
    EXPECT_EQ(roll.step, 1);
    EXPECT_FLOAT_EQ(roll.secondsPerTick, 0.016f);
    std::vector<int> drawn = rollOut(roll);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), from);
    EXPECT_EQ(drawn.back(), to);
    EXPECT_FALSE(roll.active);
    // Never counts backwards on the way up.
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_GE(drawn[i], drawn[i - 1]);
}

TEST(ScoreRoll, PopOfThirtyStepsBy22AndEndsOnTheExactTotal) {
    scoring::RollingDisplay roll;
    int from = 730, to = from + board::groupScore(30);
    ASSERT_EQ(to - from, 4500);
    // 4500 points in 3.2 s is about 0.0007 s a point, so a 0.016 s tick has time for 22.5 points
    // and the step is cut to 22. Since 22 does not divide 4500, the last step has to land on the
    // total instead of passing it.
    scoring::startRoll(roll, from, to, 0.1f * 30 + 0.2f);
    EXPECT_EQ(roll.step, 22);
    EXPECT_FLOAT_EQ(roll.secondsPerTick, 0.016f);
    std::vector<int> drawn = rollOut(roll);
    ASSERT_GE(drawn.size(), 2u);
    // The first tick draws the start value before anything is added. That gives 1 draw at 730, 204
    // steps of 22 up to 5218, and a last draw at 5230 for the remaining 12: 206 in all.
    EXPECT_EQ(drawn[0], from);
    EXPECT_EQ(drawn[1], from + 22);
    EXPECT_EQ(drawn.back(), to);
    // 4500 / 22 steps at one tick per frame, plus the final value.
    EXPECT_EQ(drawn.size(), size_t(4500 / 22 + 1 + 1));
}

TEST(ScoreRoll, SlowRollKeepsItsTimeAndSameValueDoesNothing) {
    scoring::RollingDisplay roll;
    scoring::startRoll(roll, 5, 5, 1.f);
    EXPECT_FALSE(roll.active);

    // 10 points in 1.05 s: a point per 0.105 s, so a tick every seventh frame.
    scoring::startRoll(roll, 0, 10, 1.05f);
    EXPECT_EQ(roll.step, 1);
    EXPECT_NEAR(roll.secondsPerTick, 0.105f, 1e-6);
    std::vector<int> drawn;
    int frames = 0;
    while (roll.active) {
        scoring::tickScoreRoll(roll, kFrame, [&](int v) { drawn.push_back(v); });
        ++frames;
    }
    // Eleven values, 0 to 10, are drawn at seven frames each. Time left over after a tick is
    // dropped: carried over, 11 ticks of 0.105 s would need only about 70 frames.
    EXPECT_EQ(frames, 11 * 7);
    EXPECT_EQ(drawn.back(), 10);
}

TEST(ScoreRoll, RestartReplacesRollInProgress) {
    scoring::RollingDisplay roll;
    scoring::startRoll(roll, 0, 500, 0.7f);
    // Five ticks leave the first roll part of the way to 500. The restart has to replace the shown
    // value as well as the target, or the second roll would begin from the old count.
    for (int i = 0; i < 5; ++i) scoring::tickScoreRoll(roll, kFrame, [](int) {});
    scoring::startRoll(roll, 2000, 2500, 0.7f);
    EXPECT_EQ(roll.shown, 2000);
    std::vector<int> drawn = rollOut(roll);
    EXPECT_EQ(drawn.front(), 2000);
    EXPECT_EQ(drawn.back(), 2500);
}

TEST(BonusRoll, CountsDownToBelowZeroThenFinishesOnce) {
    scoring::RollingDisplay roll;
    scoring::startBonusRoll(roll, 1820, 0.8f);
    ASSERT_TRUE(roll.active);
    // 1820 points in 0.8 s give 36 points a tick. Fifty steps bring the display to 20, and the
    // next would pass zero, so that one finishes the roll instead of drawing a negative number.
    EXPECT_EQ(roll.step, int(0.016f / (0.8f / 1820.f)));
    std::vector<int> drawn;
    int finished = 0, frames = 0;
    while (roll.active && frames < 1000) {
        scoring::tickBonusRoll(
            roll, kFrame, [&](int v) { drawn.push_back(v); }, [&] { ++finished; });
        ++frames;
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(drawn.front(), 1820);
    EXPECT_GE(drawn.back(), 0);
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_LT(drawn[i], drawn[i - 1]);
    // About 0.8 s of frames.
    EXPECT_NEAR(frames, 50, 3);

    // With no bonus the roll never becomes active, so a caller must not count on ticks to bring it
    // to its end.
    scoring::RollingDisplay none;
    scoring::startBonusRoll(none, 0, 0.8f);
    EXPECT_FALSE(none.active);
}

TEST(BoomPopup, XRangeGrowsWithTheGroup) {
    struct Case {
        int n, x, expected;
    } cases[] = {
        {2, 16, 40},  {2, 300, 280},  {2, 150, 150}, {3, 16, 55},     {12, 300, 265},
        {13, 16, 70}, {42, 300, 250}, {43, 16, 75},  {109, 300, 245},
    };
    // The cases sit on both sides of each change of range. The left limits are 40 for a pair, 55
    // up to 12 ducks, 70 up to 42 and 75 beyond; each right limit is 320 less the left one, as 320
    // - 40 = 280.
    for (const Case& c : cases) EXPECT_EQ(scoring::clampBoomX(c.n, c.x), c.expected) << c.n << " at " << c.x;
    // The popup is drawn at twice its board x: a pair at the left edge stands at 80 points or more.
    EXPECT_GE(2 * scoring::clampBoomX(2, 16), 80);
}

TEST(BoomPopup, ValueCapsAtFiftyDucks) {
    EXPECT_EQ(scoring::boomValue(2), 20);
    EXPECT_EQ(scoring::boomValue(10), 500);
    // Five times the square of the group size, 5 * 50 * 50 = 12500; larger groups keep this value.
    EXPECT_EQ(scoring::boomValue(50), 12500);
    EXPECT_EQ(scoring::boomValue(80), 12500);
    EXPECT_EQ(scoring::comboLabelFor(0), 0);
    EXPECT_EQ(scoring::comboLabelFor(49), 49);
    // Labels are numbered from 0, so 49 is the fiftieth and the highest index that may be asked
    // for.
    EXPECT_EQ(scoring::comboLabelFor(60), 49);
}

TEST(Praise, TextAndScaleBySize) {
    struct Case {
        int n, text;
        float scale;
    } cases[] = {{6, -1, 0}, {7, 0, 3},  {9, 0, 3},  {10, 1, 3}, {14, 1, 3},
                 {15, 2, 2}, {18, 2, 2}, {19, 3, 2}, {80, 3, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(scoring::praiseTextFor(c.n), c.text) << c.n;
        // A text of -1 means no praise, and there is no scale to look up for it.
        if (c.text >= 0) {
            EXPECT_EQ(scoring::praiseScaleFor(c.text), c.scale) << c.n;
        }
    }
}

TEST(Praise, PairAndTripleRuns) {
    // Sequence of pops: true for a praise-worthy pop (7 or more), false for a small one.
    struct Case {
        std::vector<bool> pops;
        int greatPops, doubles, triples;
    } cases[] = {
        {{true, true}, 2, 1, 0},
        {{true, false, true}, 2, 0, 0},
        {{true, true, true}, 3, 1, 1},
        {{true, true, true, true, true, true}, 6, 3, 2},
        {{true, true, false, true, true, true}, 5, 2, 1},
    };
    for (const Case& c : cases) {
        scoring::PraiseRuns runs;
        // A pair or triple starts afresh once it is complete, so runs do not overlap: six big pops
        // make 3 pairs and 2 triples, not 5 and 4. A small pop drops the unfinished runs but keeps
        // the totals.
        for (bool big : c.pops) big ? scoring::countPraise(runs) : scoring::breakRuns(runs);
        EXPECT_EQ(runs.greatPops, c.greatPops);
        EXPECT_EQ(runs.doubleStreaks, c.doubles);
        EXPECT_EQ(runs.tripleStreaks, c.triples);
    }
}

}  // namespace
