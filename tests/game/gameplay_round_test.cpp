// The end of a round: the bonus for the ducks left, their blinking and popping, the wait before the
// next round or the summary, the target test, and the round-end mission rules.
#include "game/scene_probe.h"
#include "gameplay_fixture.h"
#include "progress_helpers.h"
#include "scenes/SummaryScene.h"
#include "state/LevelRun.h"

using namespace gameplay_test;

namespace {
using Probe = FizzwingSceneProbe;

/// `left` ducks in rows 0 and 1 without any pair (row 0 first, alternating red and blue).
devhooks::Grid leftOver(int left) {
    devhooks::Grid g{};
    // A value-initialised grid holds 0, which is a colour index in gridOf, so each cell is first
    // set to -1, the mark of an empty cell.
    for (auto& row : g) row.fill(-1);
    // Adding the row number i / 10 to i shifts the pattern by one in each row: i = 0 gives 0, red,
    // while i = 10 gives 11, blue, right above it. Neither side nor vertical neighbours match, so
    // the board has no group to pop and the round ends without a tap.
    for (int i = 0; i < left; ++i)
        g[size_t(i / 10)][size_t(i % 10)] = (i + i / 10) % 2 == 0 ? board::Red : board::Blue;
    return g;
}

}  // namespace

// Unlike open(), which waits for the board to become active and then settle, openUntilEnd() stops
// in the frame that ends the round. The tests below count their seconds and frames from that
// moment.
class RoundEndTest : public GameplayTest {
  protected:
    /// Opens a board and runs until the round has ended (the frame in which it ended).
    void openUntilEnd(const devhooks::Grid& grid) {
        // The board is handed over after the level opens but before the first frame runs, in time
        // for the scene to lay it. A failed ASSERT here leaves only this helper; the calling test
        // goes on.
        ASSERT_TRUE(devhooks::openLevel(1, 1));
        ASSERT_TRUE(devhooks::setNextBoard(grid));
        h.frames(1);
        runUntil([&] { return scene()->round().roundEnding(); }, 900);
    }
};

// The expected bonuses follow 2000 - 20 * n * n for n ducks left, with a floor of 0: 3 ducks give
// 2000 - 180 = 1820, 9 give 380, 10 give exactly 0, and 12 would be negative.
TEST_F(RoundEndTest, BonusByDucksLeft) {
    struct Case {
        int left, bonus;
        bool summaryAnim;
    } cases[] = {{0, 2000, true}, {3, 1820, true}, {9, 380, true}, {10, 0, false}, {12, 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE("ducks left: " + std::to_string(k.left));
        openUntilEnd(leftOver(k.left));
        EXPECT_EQ(scene()->round().remainingCount, k.left);
        EXPECT_EQ(scene()->round().roundBonus, k.bonus);
        // No duck was popped by a tap, so the score is the bonus alone. This also needs each
        // reopening of the level to start again from a score of 0.
        EXPECT_EQ(h.config().curTotalScore, k.bonus);
        EXPECT_TRUE(scene()->round().roundEndPending());
        EXPECT_FLOAT_EQ(scene()->round().restartDelay, 6.5f);
        EXPECT_TRUE(Probe::pieces(*scene()).bonusPicture->isVisible());
        EXPECT_TRUE(Probe::pieces(*scene()).remainingDisplay->isVisible());
        // The delayed transfer of the bonus into the score runs on the top bar.
        EXPECT_EQ(Probe::pieces(*scene()).topBar->getNumberOfRunningActions() > 0, k.summaryAnim);
        for (DuckNode* d : scene()->liveDucks()) EXPECT_TRUE(d->blinking);
    }
}

TEST_F(RoundEndTest, LeftDucksBlinkThenPopAQuarterSecondApart) {
    openUntilEnd(leftOver(12));
    ASSERT_EQ(scene()->liveDucks().size(), 12u);
    // The walk goes from the top row down, left to right: row 1 first.
    std::vector<DuckNode*> walk;
    for (int r = 10; r >= 0; --r)
        for (int c = 0; c < 10; ++c)
            if (scene()->duckAt(r, c)) walk.push_back(scene()->duckAt(r, c));
    // The loop below goes on reading body and idleSprite through the raw pointers in walk after
    // the ducks have left the board, so a reference to each is held until the test ends.
    std::vector<engine::Ptr<DuckNode>> keep(walk.begin(), walk.end());
    std::vector<int> poppedAt(walk.size(), -1);
    int toggles = 0;
    bool shown = walk[0]->idleSprite->isVisible();
    for (int frame = 1; frame <= 300; ++frame) {
        h.frames(1);
        // The sprite can be gone once the duck has popped, hence the null test. Visibility is
        // sampled after each frame, and only a change counts as a toggle.
        if (walk[0]->idleSprite && walk[0]->idleSprite->isVisible() != shown) {
            shown = !shown;
            ++toggles;
        }
        // A duck counts as popped in the first frame that finds it without a body; later frames
        // leave the recorded number alone.
        for (size_t i = 0; i < walk.size(); ++i)
            if (poppedAt[i] < 0 && !walk[i]->body) poppedAt[i] = frame;
    }
    // A toggle once more than 0.1 s has passed (every 7 frames at 60 Hz) during 1.5 s.
    EXPECT_EQ(toggles, 12);
    for (size_t i = 0; i < walk.size(); ++i) {
        // The first nine ducks go one by one, from 1.75 s (frame 105) to 3.75 s (frame 225). The
        // tenth and those after it go together at 4.0 s (frame 240), well inside the 300 frames
        // run above.
        const double expected = i < 9 ? 1.5 + 0.25 * double(i + 1) : 4.0;
        EXPECT_NEAR(poppedAt[i], expected * 60, 2) << "duck " << i + 1;
    }
    EXPECT_TRUE(scene()->liveDucks().empty());
    EXPECT_EQ(scene()->round().bonusCounter, 12);
    EXPECT_EQ(countEffect("sounds/rewardscore.mp3"), 10u);
    EXPECT_EQ(countEffect("sounds/rewardscore2.mp3"), 1u) << "past ten, one overflow sound";
}

TEST_F(RoundEndTest, NextRoundStartsInTheSameScene6Point5SecondsLater) {
    openUntilEnd(leftOver(0));
    FizzwingScene* first = scene();
    // 6.4 s and then 0.2 s more put one check on each side of the 6.5 s delay.
    h.seconds(6.4);
    EXPECT_EQ(h.config().smallLevel, 1);
    EXPECT_TRUE(first->round().roundEndPending());
    h.seconds(0.2);
    EXPECT_EQ(h.config().smallLevel, 2);
    EXPECT_EQ(scene(), first);
    EXPECT_EQ(h.running(), first);
    EXPECT_FALSE(first->round().boardActive) << "the next intro runs";
    EXPECT_FALSE(first->round().roundEnding());
    EXPECT_EQ(first->round().currentTarget, 3000);
    EXPECT_EQ(h.config().xmlCurScore, 2000);
    EXPECT_TRUE(first->liveDucks().empty());
    // The next board arrives.
    runUntil([&] { return first->round().boardActive; }, 400);
    EXPECT_EQ(first->liveDucks().size(), 110u);
}

TEST_F(RoundEndTest, ScoreAgainstTheRoundTarget) {
    struct Case {
        int score;
        bool passes;
    } cases[] = {{999, false}, {1000, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE("score " + std::to_string(k.score));
        openUntilEnd(leftOver(3));
        // The board has earned 1820, yet 999 must fail: the score is compared with the target when
        // the delay runs out, not when the round ends. The change therefore has to come before the
        // 6.6 s pass. A score equal to the target passes.
        h.config().setCurTotalScore(k.score);
        h.seconds(6.6);
        if (k.passes) {
            EXPECT_EQ(h.config().smallLevel, 2);
            EXPECT_NE(scene(), nullptr);
            continue;
        }
        EXPECT_EQ(h.config().smallLevel, 1);
        EXPECT_FALSE(h.config().levelPassed);
        EXPECT_EQ(h.config().targetScore, 1000);
        EXPECT_EQ(h.config().missionsLeft, 3);
        EXPECT_EQ(h.config().xmlCurScore, 0);
        EXPECT_NE(h.runningAs<SummaryScene>(), nullptr) << "handed over to the summary";
        EXPECT_EQ(scene(), nullptr);
    }
}

TEST_F(RoundEndTest, LastRoundPassedWithAMissionOpen) {
    openUntilEnd(leftOver(0));
    h.seconds(6.6);
    ASSERT_EQ(h.config().smallLevel, 2);
    // Round 2's intro has only just begun, so the board and the mission kinds can still be set
    // before the round is played and judged.
    ASSERT_TRUE(devhooks::setNextBoard(leftOver(0)));
    // Mission two: an empty board; mission three: a kind without a rule.
    Probe::level(*scene()).missionTwoKind = 7;
    Probe::level(*scene()).missionTwoNumber = -1;
    Probe::level(*scene()).missionThreeKind = 6;
    runUntil([&] { return scene()->round().roundEnding(); }, 400);
    EXPECT_TRUE(scene()->IsMissionComplete(2));
    EXPECT_FALSE(scene()->IsMissionComplete(3));
    // Two empty boards earn 2000 each, which beats round 2's target of 3000. The open mission is
    // then the one thing that keeps the level from being passed.
    EXPECT_EQ(h.config().curTotalScore, 4000);
    h.seconds(6.6);
    EXPECT_FALSE(h.config().levelPassed) << "all rounds passed, one mission open";
    EXPECT_EQ(h.config().missionsLeft, 1);
    EXPECT_EQ(h.config().targetScore, 3000);
    EXPECT_EQ(h.config().passCountOf(1), 0);
    EXPECT_EQ(h.config().xmlCurScore, 0);
}

TEST_F(RoundEndTest, RoundEndMissionRules) {
    // The round is played only to get a live scene. The rules are then called directly with
    // made-up counts, and no frame runs in between.
    openUntilEnd(leftOver(3));
    FizzwingScene* s = scene();
    struct Case {
        const char* name;
        int kind, number;
        int left;
        int leftByColour[5];  // yellow, red, blue, green, white
        bool completes;
    } cases[] = {
        {"red left within", 18, 2, 3, {1, 2, 0, 0, 0}, true},
        {"red left above", 18, 1, 3, {1, 2, 0, 0, 0}, false},
        {"white left", 19, 0, 3, {3, 0, 0, 0, 0}, true},
        {"yellow left", 20, 2, 3, {3, 0, 0, 0, 0}, false},
        {"blue left", 21, 1, 1, {0, 0, 1, 0, 0}, true},
        {"green left", 22, 0, 1, {0, 0, 0, 1, 0}, false},
        {"ducks left 3 of 3", 5, 3, 3, {3, 0, 0, 0, 0}, true},
        {"ducks left 4 of 3", 5, 3, 4, {4, 0, 0, 0, 0}, false},
        {"empty board", 7, -1, 0, {0, 0, 0, 0, 0}, true},
        {"not empty", 7, -1, 1, {1, 0, 0, 0, 0}, false},
        {"no rule", 6, 0, 0, {0, 0, 0, 0, 0}, false},
    };
    // Kinds 18 to 22 each limit the ducks left of one colour, and kind 5 limits the total; a count
    // equal to the number still completes. With two red ducks left, kind 18 completes for the
    // number 2 but not for 1.
    for (const Case& k : cases) {
        for (int mission : {2, 3}) {
            Probe::level(*s).missionComplete[2] = Probe::level(*s).missionComplete[3] = false;
            Probe::level(*s).missionsLeft = 3;
            // The mission not under test gets kind 6, which has no rule, so missionsLeft can drop
            // by one at most, from 3 to 2.
            Probe::level(*s).missionTwoKind = mission == 2 ? k.kind : 6;
            Probe::level(*s).missionThreeKind = mission == 3 ? k.kind : 6;
            Probe::level(*s).missionTwoNumber = Probe::level(*s).missionThreeNumber = k.number;
            Probe::checkRoundEndMissions(*s, k.leftByColour, k.left);
            EXPECT_EQ(s->IsMissionComplete(mission), k.completes) << k.name << ", mission " << mission;
            EXPECT_EQ(s->level().missionsLeft, k.completes ? 2 : 3) << k.name;
        }
    }

    // Cleared rounds are counted by kinds 8, 9 and 10 on every empty board, also once complete.
    const int none[5] = {};
    Probe::level(*s).missionComplete[2] = Probe::level(*s).missionComplete[3] = false;
    Probe::level(*s).clearedRounds = 0;
    Probe::level(*s).missionTwoKind = 8;
    Probe::level(*s).missionThreeKind = 10;
    Probe::level(*s).missionThreeNumber = 3;
    // Both missions add to the same clearedRounds, so one empty board raises it by 2. Mission
    // three needs 3: it is still open at 2 and complete once the second empty board brings the
    // count to 4.
    Probe::checkRoundEndMissions(*s, none, 0);
    EXPECT_EQ(s->level().clearedRounds, 2) << "one for each mission of those kinds";
    EXPECT_FALSE(s->IsMissionComplete(2));
    EXPECT_FALSE(s->IsMissionComplete(3));
    Probe::checkRoundEndMissions(*s, none, 1);
    EXPECT_EQ(s->level().clearedRounds, 2) << "a board with a duck left counts nothing";
    Probe::checkRoundEndMissions(*s, none, 0);
    EXPECT_EQ(s->level().clearedRounds, 4);
    EXPECT_TRUE(s->IsMissionComplete(2));
    EXPECT_TRUE(s->IsMissionComplete(3));
    Probe::checkRoundEndMissions(*s, none, 0);
    EXPECT_EQ(s->level().clearedRounds, 6) << "still counted once complete";
}

TEST_F(RoundEndTest, FailingALaterRoundCountsTheRoundsClearedBeforeIt) {
    openUntilEnd(leftOver(0));  // round 1 passed with 2000
    h.seconds(6.6);
    ASSERT_EQ(h.config().smallLevel, 2);
    // Twelve ducks left earn no bonus, so the total stays at the 2000 from round 1.
    ASSERT_TRUE(devhooks::setNextBoard(leftOver(12)));
    runUntil([&] { return scene()->round().roundEnding(); }, 400);
    h.seconds(6.6);  // 2000 against round 2's 3000: failed
    auto* summary = h.runningAs<SummaryScene>();
    ASSERT_NE(summary, nullptr);
    EXPECT_FALSE(h.config().levelPassed);
    EXPECT_EQ(h.config().smallLevel, 1) << "the next visit starts at round 1";
    EXPECT_EQ(progresstest::readNumber(summary->roundsHolder, 1124, 20), 1);
    EXPECT_FALSE(summary->recordMarker->isVisible()) << "round 1 was the furthest already";
}

TEST_F(RoundEndTest, APassedRoundIsKeptForItsOwnLevelOnly) {
    ASSERT_TRUE(devhooks::openLevel(2, 1));
    ASSERT_TRUE(devhooks::setNextBoard(leftOver(0)));
    h.frames(1);
    runUntil([&] { return scene()->round().roundEnding(); }, 900);
    // Set after the round has ended but before the delay runs out, which is when the score is
    // tested against the target.
    h.config().setCurTotalScore(100000);  // whatever round 1's target is
    h.seconds(6.6);
    ASSERT_EQ(h.config().smallLevel, 2);
    EXPECT_EQ(h.config().highLevel, 1);
    EXPECT_EQ(levelrun::furthestRound(2, 1), 1);
    // The same level number on another map must stay at 0: the entry is keyed by map and level
    // together, "2-1" here, with the furthest round as its value.
    EXPECT_EQ(levelrun::furthestRound(1, 1), 0);
    EXPECT_EQ(h.store().sideEntries("level_run"), (std::map<std::string, std::string>{{"2-1", "1"}}));
}
