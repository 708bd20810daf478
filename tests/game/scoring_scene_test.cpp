// A pop's score and how it is shown: the rolling score, pop sounds and combo labels, the group popup,
// the praise texts and their runs, the target-reached banner, and the end-of-round bonus display.
#include <set>

#include "game/scene_probe.h"
#include "scoring_helpers.h"

using namespace scoring_test;

namespace {
using Probe = FizzwingSceneProbe;

/// n yellow ducks filling rows from the bottom left, and a red pair at the top right that keeps the
/// round going after the yellow pop.
devhooks::Grid yellowBlock(int n) {
    // Row 0 is the bottom. Up to 100 yellow ducks fit below row 10; more would run into the red
    // pair's row and be partly overwritten by it.
    devhooks::Grid g = emptyGrid();
    for (int i = 0; i < n; ++i) g[size_t(i / 10)][size_t(i % 10)] = Y;
    g[10][8] = g[10][9] = R;
    return g;
}

}  // namespace

// Missions two and three are set to a kind that never completes, so neither can add its own
// effects to the pops tested here.
class ScoringTest : public SceneTest {};

TEST_F(ScoringTest, PopScoresItsGroupAndTheRollEndsOnTheExactTotal) {
    struct Case {
        int n, score;
    } cases[] = {{2, 20}, {3, 45}, {10, 500}, {30, 4500}, {49, 12005}, {50, 12500}, {60, 12500}};
    // Sizes 49, 50 and 60 surround the cap: 5 * 49 * 49 = 12005, then 12500 for fifty ducks and
    // for any larger group.
    for (const Case& k : cases) {
        SCOPED_TRACE("group of " + std::to_string(k.n));
        open(yellowBlock(k.n));
        // The sound counts below are per group, so the calls of the previous case have to go
        // first.
        h.audio().clearCalls();
        pop(0, 0);
        EXPECT_EQ(h.config().curTotalScore, k.score);
        EXPECT_EQ(scene()->round().scoreRoll.final, k.score);
        // A roll's time grows by 0.1 s a duck, so the wait grows with the group too; a fixed wait
        // would be too short for sixty.
        h.seconds(0.1 * k.n + 0.5);
        EXPECT_FALSE(scene()->round().scoreRoll.active);
        EXPECT_EQ(scene()->scoreShown(), k.score) << "the last value drawn is the total";
        EXPECT_EQ(effectCount("sounds/pang01.mp3"), 1u);
        // The pop sound climbs with each duck and stays on the last one from the fifteenth on:
        // none for 10 ducks, 16 for 30, 46 for 60.
        EXPECT_EQ(effectCount("sounds/pang15.mp3"), size_t(std::max(0, k.n - 14)));
    }
}

TEST_F(ScoringTest, RollOfThirtyTicksBy22EveryFrame) {
    open(yellowBlock(30));
    tapCell(0, 0);
    tapCell(0, 0);
    EXPECT_EQ(scene()->round().scoreRoll.step, 22);
    EXPECT_FLOAT_EQ(scene()->round().scoreRoll.secondsPerTick, 0.016f);
    std::vector<int> drawn;
    // The roll begins with the second tap and needs a little over 200 frames, so 300 is only a
    // guard against one that never stops.
    for (int i = 0; i < 300 && scene()->round().scoreRoll.active; ++i) {
        h.frames(1);
        // Only changes are kept. The taps have run frames of their own, so the first value seen
        // need not be 0; that is why the step is checked as a difference. The frame that ends the
        // roll is still sampled, which puts 4500 in the list.
        if (drawn.empty() || drawn.back() != scene()->scoreShown()) drawn.push_back(scene()->scoreShown());
    }
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn[1] - drawn[0], 22);
    EXPECT_EQ(drawn.back(), 4500);
}

TEST_F(ScoringTest, ComboLabelsFlyToTheScoreAndStopAtTheFiftieth) {
    open(yellowBlock(60));
    tapCell(0, 0);
    tapCell(0, 0);
    std::set<int> shown;
    // Sixty pops at 0.1 s each take 6 s; 480 frames leave 2 s more for the last labels to land.
    // Each label shows only for a while, so visibility is gathered frame by frame.
    for (int i = 0; i < 480; ++i) {
        h.frames(1);
        for (int k = 0; k < FizzwingScene::kComboLabels; ++k)
            if (Probe::pieces(*scene()).comboLabels[k] && Probe::pieces(*scene()).comboLabels[k]->isVisible())
                shown.insert(k);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(*shown.begin(), 0);
    EXPECT_EQ(*shown.rbegin(), 49) << "the 50th and later ducks all show the label of 12 500";
    engine::Sprite* last = Probe::pieces(*scene()).comboLabels[49];
    EXPECT_EQ(harness::worldPosition(last), engine::Vec2(330, 1062)) << "on the score display";
    // A label shrinks to nothing as it reaches the score, so its final scale is 0.
    EXPECT_EQ(last->getScale(), 0.f);
}

TEST_F(ScoringTest, GroupPopupStaysInsideItsRangeAndShowsTheGroupScore) {
    struct Case {
        const char* name;
        devhooks::Grid grid;
        int row, column;
        float x;
        int value;
    } cases[] = {
        {"pair at the left edge", columns({{Y, 2}, {R, 1}, {B, 1}}), 0, 0, 80, 20},
        {"pair at the right edge",
         [] {
             // Neighbours in row 0 alternate in colour, so the yellow pair in column 9 is the only
             // group. Its popup is held at the right limit for a pair, 2 * 280 = 560.
             devhooks::Grid g = emptyGrid();
             for (int c = 0; c < 9; ++c) g[0][size_t(c)] = c % 2 ? R : B;
             g[0][9] = g[1][9] = Y;
             return g;
         }(),
         0, 9, 560, 20},
        {"thirteen in the middle",
         [] {
             devhooks::Grid g = emptyGrid();
             // Eleven ducks in column 4 and two beside them in column 5 make one group of
             // thirteen, worth 5 * 13 * 13 = 845. Board x 144 lies within the 70 to 250 allowed
             // for that size, so the popup is only doubled to 288, not moved.
             for (int r = 0; r < 11; ++r) g[size_t(r)][4] = Y;
             g[0][5] = g[1][5] = Y;
             g[0][6] = R;
             return g;
         }(),
         0, 4, 2 * 144, 845},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        open(k.grid);
        tapCell(k.row, k.column);
        tapCell(k.row, k.column);
        settle();
        std::vector<engine::Sprite*> popups = harness::imagesOf(scene(), "image/numboom_bg.png");
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->getPositionX(), k.x);
        EXPECT_EQ(popups[0]->getLocalZOrder(), 10001) << "the round's first popup";
        EXPECT_EQ(shownNumber(popups[0], kPopupDigit), k.value);
    }
}

TEST_F(ScoringTest, PraiseTextsAndTheirRuns) {
    // Y7 R7 B2 G7 W7: two big pops, a small one, two big ones. Emptied columns close to the left, so
    // the next group is always in column 0.
    open(columns({{Y, 7}, {R, 7}, {B, 2}, {G, 7}, {W, 7}, {Y, 2}}));
    // Each column is one colour and differs from its neighbours, so every pop takes exactly one
    // column. The yellow pair at the far right is never popped; it leaves a move on the board so
    // that the round does not end during the checks.
    pop(0, 0);
    EXPECT_TRUE(Probe::pieces(*scene()).praiseTexts[0]->isVisible())
        << "a pop of 7 shows the first praise text";
    EXPECT_EQ(effectCount("sounds/reward.mp3"), 1u);
    pop(0, 0);
    EXPECT_EQ(scene()->level().doubleStreaks, 1) << "two in a row";
    // Completing a pair sets its run back to 0, while the run towards a triple goes on and stands
    // at 2.
    EXPECT_EQ(scene()->level().pairRun, 0);
    EXPECT_EQ(scene()->level().tripleRun, 2);
    pop(0, 0);
    EXPECT_EQ(scene()->level().tripleRun, 0) << "a small pop breaks the run";
    pop(0, 0);
    // This big pop is the first after the break, so it only opens a new pair; the next one
    // completes it.
    EXPECT_EQ(scene()->level().doubleStreaks, 1);
    pop(0, 0);
    EXPECT_EQ(scene()->level().doubleStreaks, 2);
    EXPECT_EQ(scene()->level().tripleStreaks, 0);
    EXPECT_EQ(scene()->level().greatPops, 4);
    EXPECT_EQ(scene()->level().greatPops2, 4);
    EXPECT_EQ(effectCount("sounds/reward.mp3"), 4u);
}

TEST_F(ScoringTest, TargetReachedPlaysTheBannerFirstAndOnlyOnce) {
    // Fifteen yellow ducks (1 125 points) pass round 1's target of 1 000.
    devhooks::Grid g = emptyGrid();
    // Column 0 holds eleven yellow ducks and column 1 four, joined along the lower rows into one
    // group of fifteen, the smallest size that gets praise text 2. The seven reds and the blue
    // pair are the later big and small pops.
    for (int r = 0; r < 11; ++r) g[size_t(r)][0] = Y;
    for (int r = 0; r < 4; ++r) g[size_t(r)][1] = Y;
    for (int r = 0; r < 7; ++r) g[size_t(r)][2] = R;
    g[0][3] = g[1][3] = B;
    open(g);
    tapCell(0, 0);
    tapCell(0, 0);
    runUntil([&] { return Probe::pieces(*scene()).congratulationBanner->isVisible(); }, 200);
    EXPECT_EQ(effectCount("sounds/stageclear.mp3"), 1u);
    engine::Sprite* praise = Probe::pieces(*scene()).praiseTexts[2];
    EXPECT_TRUE(praise->isVisible());
    EXPECT_TRUE(Probe::pieces(*scene()).targetBadge->isVisible());
    // The banner has just appeared, so 2.0 s is still inside its 2.5 s and the text and badge are
    // visible but fully transparent. Another 0.6 s brings the time to 2.6 s, just past the wait.
    h.seconds(2.0);
    EXPECT_EQ(praise->getOpacity(), 0) << "the praise text waits 2.5 s for the banner";
    EXPECT_EQ(Probe::pieces(*scene()).targetBadge->getOpacity(), 0);
    h.seconds(0.6);
    EXPECT_EQ(praise->getOpacity(), 255);
    EXPECT_EQ(Probe::pieces(*scene()).targetBadge->getOpacity(), 255);
    EXPECT_EQ(harness::worldPosition(Probe::pieces(*scene()).targetBadge), engine::Vec2(170, 1080));
    settle();

    // Another big pop and a small one after the target: no second banner.
    tapCell(0, 0);
    tapCell(0, 0);
    // The seven reds have moved into column 0 and earn the first praise text. Without a banner it
    // must be opaque almost at once, hence the check after only 0.1 s.
    runUntil([&] { return Probe::pieces(*scene()).praiseTexts[0]->isVisible(); }, 200);
    h.seconds(0.1);
    EXPECT_EQ(Probe::pieces(*scene()).praiseTexts[0]->getOpacity(), 255) << "no banner to wait for";
    settle();
    pop(0, 0);
    EXPECT_EQ(effectCount("sounds/stageclear.mp3"), 1u);
}

TEST_F(ScoringTest, BonusDisplayFallsAsDucksPopThenCountsDown) {
    // Three single ducks of different colours leave no group to pop, so the round ends without a
    // move and the whole score is the bonus.
    openUntilEnd(columns({{R, 1}, {B, 1}, {W, 1}}));
    EXPECT_EQ(h.config().curTotalScore, 1820) << "the bonus is added at once";
    EXPECT_EQ(shownNumber(Probe::pieces(*scene()).bonusDisplay, kBonusDigit), 2000);
    std::vector<int> falling;
    for (int i = 0; i < 60 * 4; ++i) {
        h.frames(1);
        const int v = shownNumber(Probe::pieces(*scene()).bonusDisplay, kBonusDigit);
        // Keeps one entry per change. The display drops by 20, 60 and 100 as the three ducks go,
        // from 2000 to the 1820 already in the score.
        if (falling.empty() || falling.back() != v) falling.push_back(v);
    }
    EXPECT_EQ(falling, (std::vector<int>{2000, 1980, 1920, 1820}));
    EXPECT_EQ(effectCount("sounds/rewardscore.mp3"), 3u);
    EXPECT_EQ(effectCount("sounds/score_loop2.mp3"), 1u) << "4 s after the round end";
    EXPECT_TRUE(scene()->round().bonusRoll.active);
    EXPECT_TRUE(scene()->round().scoreRoll.active);
    EXPECT_EQ(scene()->round().scoreRoll.final, 1820);
    // Just longer than the 0.8 s count-down, so the bonus has run down to a single digit 0 and the
    // score has rolled up to 1820.
    h.seconds(0.9);
    EXPECT_FALSE(scene()->round().bonusRoll.active);
    EXPECT_FALSE(scene()->round().scoreRoll.active);
    EXPECT_EQ(Probe::pieces(*scene()).bonusDisplay->getChildrenCount(), 1u);
    EXPECT_EQ(shownNumber(Probe::pieces(*scene()).bonusDisplay, kBonusDigit), 0);
    EXPECT_EQ(scene()->scoreShown(), 1820);
}

TEST_F(ScoringTest, BonusTransferOnlyWithFewerThanTenLeft) {
    struct Case {
        int left;
        bool transfer;
    } cases[] = {{9, true}, {10, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.left) + " left");
        devhooks::Grid g = emptyGrid();
        // Alternating colours in one row make no group, so each board ends its round at once with
        // exactly this many ducks left.
        for (int i = 0; i < k.left; ++i) g[size_t(i / 10)][size_t(i % 10)] = i % 2 ? R : B;
        h.audio().clearCalls();
        openUntilEnd(g);
        // Falls between the start of the count-down at 4 s and its end at about 4.8 s; a longer
        // wait would find the roll already over in both cases.
        h.seconds(4.5);
        EXPECT_EQ(effectCount("sounds/score_loop2.mp3"), k.transfer ? 1u : 0u);
        EXPECT_EQ(scene()->round().bonusRoll.active, k.transfer) << "the 0.8 s count-down runs from 4 s on";
    }
}

TEST_F(ScoringTest, PopEffectsArePreparedHiddenAndPlayedPerDuck) {
    open(yellowBlock(3));
    // Five prepared at set-up, one per colour, hidden.
    size_t hidden = 0;
    for (engine::ParticleSystem* e : Probe::effects(*scene())) hidden += !e->isVisible();
    EXPECT_EQ(hidden, 5u);
    // Effects started by the pop are added behind the existing ones and stay in the list after
    // playing, so the entries from this index on are those of the three popped ducks.
    const size_t before = Probe::effects(*scene()).size();
    pop(0, 0);
    ASSERT_EQ(Probe::effects(*scene()).size(), before + 3);
    for (size_t i = before; i < Probe::effects(*scene()).size(); ++i) {
        EXPECT_TRUE(Probe::effects(*scene())[i]->isVisible());
        EXPECT_EQ(Probe::effects(*scene())[i]->getLocalZOrder(), 101);
    }
}
