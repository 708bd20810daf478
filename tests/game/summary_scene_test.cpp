// The level summary through the harness: the rewards written by the timed steps, the two Continue
// presses, the map unlock, the panels' contents, the experience bar with and without a level-up, and
// values near the int limit.
#include <gtest/gtest.h>

#include <climits>

#include "progress_helpers.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/SelectMapScene.h"
#include "scenes/SummaryScene.h"

using progresstest::openScene;
using progresstest::readNumber;

namespace {

// The defaults describe a first pass of map 1, level 3 exactly at its target, which earns 11200
// score, 1050 gold and 1575 experience. Tests change only the fields they are about, so their
// expected sums build on these amounts.
struct Outcome {
    int map = 1, level = 3;
    bool passed = true;
    int score = 4000, target = 4000;
    int openLevel = 3;  // the level is the first unpassed one: no replay
    int smallLevel = 2, highLevel = 0, missionsLeft = 0;
    int roleLevel = 1, curExp = 0, money = 8000, total = 0;
    int mapsOpen = 1;
};

// Puts the outcome of a level into GameConfig as the gameplay scene leaves it, then opens the summary
// with fresh logs.
SummaryScene* openSummary(GameHarness& h, const Outcome& o) {
    GameConfig& gc = h.config();
    gc.setCurrBigLevel(o.map);
    gc.setCurrLevel(o.level);
    gc.openLevel = o.openLevel;
    gc.levelPassed = o.passed;
    gc.targetScore = o.target;
    gc.missionsLeft = o.missionsLeft;
    gc.setCurTotalScore(o.score);
    gc.setSmallLevel(o.smallLevel);
    gc.setHighLevel(o.highLevel);
    gc.setRoleLevel(o.roleLevel);
    gc.setCurExp(o.curExp);
    gc.setMoney(o.money);
    gc.setTotalRankScore(o.total);
    gc.setBigLevelPassCount(o.mapsOpen);
    // The setters above write to the store, so the counters and logs are cleared after them and
    // before the scene opens. What the scene does during its own set-up is therefore still
    // recorded.
    h.store().resetCounters();
    h.calls().clear();
    h.audio().clearCalls();
    return openScene<SummaryScene>(h);
}

// Both Continue presses use this point: the first switches from the score panel to the experience
// panel, the second leaves the scene.
constexpr float kContinueX = 320, kContinueY = 324;

// Digit sets of the summary atlas: cell 0's x and the cell width.
long long scoreShown(SummaryScene* s) {
    // The two numbers must match the digit set that the holder was filled from. Score and
    // experience both start at 500 but differ in width (62 and 54), so mixing them up would
    // misread the digits.
    return readNumber(s->scoreHolder, 500, 62);
}
long long goldShown(SummaryScene* s) {
    return readNumber(s->goldHolder, 1120, 36);
}
long long expShown(SummaryScene* s) {
    return readNumber(s->expHolder, 500, 54);
}
long long percentShown(SummaryScene* s) {
    return readNumber(s->percentHolder, 1360, 20);
}
long long totalShown(SummaryScene* s) {
    return readNumber(s->totalHolder, 1124, 20);
}

// Stops and starts are merged into one list in call order, because the tests check that the old
// track is stopped before the new one starts. Other audio calls are left out.
std::vector<std::string> musicCalls(GameHarness& h) {
    std::vector<std::string> out;
    for (const auto& c : h.audio().calls()) {
        if (c.kind == engine::AudioCall::StopMusic) out.push_back("stop");
        if (c.kind == engine::AudioCall::PlayMusic) out.push_back(c.path + (c.loop ? " loop" : " once"));
    }
    return out;
}

}  // namespace

TEST(SummaryScene, PaysScoreThenGoldOnTheirTimersAndExperienceAfterContinue) {
    GameHarness h;
    auto* s = openSummary(h, {});
    ASSERT_NE(s, nullptr);
    GameConfig& gc = h.config();

    // The clock adds up over the test: 0.9 and then 1.1 s enclose the score step, and 2.4 and then
    // 2.6 s enclose the gold step. Checking on both sides of each moment pins the timing as well
    // as the amount.
    h.seconds(0.9);
    EXPECT_EQ(gc.totalRankScore, 0);
    h.seconds(0.2);  // the score step runs 1.0 s in
    EXPECT_EQ(gc.totalRankScore, 11200);
    EXPECT_EQ(h.store().values().at("total_rank_score"), 11200);
    EXPECT_EQ(s->plusSign->getPositionX(), 80.f);
    EXPECT_EQ(gc.money, 8000);
    h.seconds(1.3);
    EXPECT_EQ(gc.money, 8000);
    h.seconds(0.2);  // the gold step runs 2.5 s in
    EXPECT_EQ(gc.money, 9050);
    ASSERT_NE(s->goldCoin, nullptr);
    // The stored values change at once when a step runs, but the displays count up to them. This
    // wait lets both counters finish before their digits are read.
    h.seconds(2.0);
    EXPECT_EQ(scoreShown(s), 11200);
    EXPECT_EQ(goldShown(s), 1050);
    EXPECT_EQ(totalShown(s), 11200);
    EXPECT_EQ(progresstest::count(h.calls().calls(), "services.submit ldb1 11200"), 1);
    EXPECT_FALSE(s->goldCoin->isVisible());  // the burst has played out
    EXPECT_EQ(gc.curExp, 0);                 // experience waits for the first Continue

    h.tap(kContinueX, kContinueY);
    EXPECT_FALSE(s->scorePanel->isVisible());
    EXPECT_TRUE(s->expPanel->isVisible());
    // The experience timer starts with the Continue press, not with the opening of the scene, and
    // its step has run within 1.1 s.
    h.seconds(1.1);
    EXPECT_EQ(gc.curExp, 1575);
    EXPECT_EQ(gc.roleLevel, 1);
    h.seconds(4.0);
    EXPECT_EQ(expShown(s), 1575);
    EXPECT_EQ(percentShown(s), 78);                  // 1575 / 2000
    EXPECT_EQ(s->movingBar->getPositionX(), 236.f);  // 2 * trunc(0.7875 * 135 + 12)
    EXPECT_TRUE(s->movingBar->isVisible());
    EXPECT_FALSE(s->stillBar->isVisible());
    EXPECT_FALSE(s->levelUpPanel->isVisible());
    // The first Continue only changes the panel; the summary is still the running scene.
    EXPECT_EQ(h.running(), s);
}

TEST(SummaryScene, MusicAndSoundsOfThePanels) {
    for (bool passed : {true, false}) {
        GameHarness h;
        Outcome o;
        o.passed = passed;
        ASSERT_NE(openSummary(h, o), nullptr);
        // The summary track is started first in both cases and then followed by the track for the
        // result, so a passed level logs the same path twice.
        const std::vector<std::string> first = {
            "stop", "sounds/summary_bg.mp3 once",
            passed ? "sounds/summary_bg.mp3 once" : "sounds/failed.mp3 once"};
        EXPECT_EQ(musicCalls(h), first);
        h.seconds(1.2);
        EXPECT_EQ(progresstest::count(h.audio().effectPaths(), "sounds/board_appear.mp3"), 2);
        // A failed level earns no score, so there is no counting and its sound must stay silent.
        EXPECT_EQ(progresstest::played(h, "sounds/score_loop2.mp3"), passed);
        // The total is now 2.7 s, just past the gold step. The gold sound is expected after a
        // failure too, because a fifth of the gold is still paid.
        h.seconds(1.5);
        EXPECT_TRUE(progresstest::played(h, "sounds/goldcoin.mp3"));
        h.audio().clearCalls();
        h.tap(kContinueX, kContinueY);
        const std::vector<std::string> second = {"stop", "sounds/summary_bg.mp3 once", "sounds/bg.mp3 loop"};
        EXPECT_EQ(musicCalls(h), second);
        EXPECT_TRUE(progresstest::played(h, "sounds/mainclick.mp3"));
        h.seconds(3.0);
        EXPECT_TRUE(progresstest::played(h, "sounds/experience.mp3"));
    }
}

TEST(SummaryScene, FailedLevelPaysAFifthAndNoScore) {
    GameHarness h;
    Outcome o;
    o.passed = false;
    o.score = 2000;  // half the target
    o.missionsLeft = 2;
    auto* s = openSummary(h, o);
    ASSERT_NE(s, nullptr);
    h.seconds(4.0);
    h.tap(kContinueX, kContinueY);
    h.seconds(4.0);
    GameConfig& gc = h.config();
    EXPECT_EQ(gc.totalRankScore, 0);
    // Half the target gives 525 gold and 1287 experience, and a fifth of each is 105 and 257.
    EXPECT_EQ(gc.money, 8000 + 105);
    EXPECT_EQ(gc.curExp, 257);
    EXPECT_TRUE(s->plusSign->isVisible());
    // The position for a score of 0, which is what the sign is placed by after a failure.
    EXPECT_EQ(s->plusSign->getPositionX(), 160.f);
    EXPECT_TRUE(s->failedStamp->isVisible());
    EXPECT_FALSE(s->passedStamp->isVisible());
    // A result of npos from rfind at position 0 means the call does not begin with that text. With
    // nothing earned, no total may be sent, whatever its number would be.
    for (const auto& call : h.calls().calls())
        EXPECT_EQ(call.rfind("services.submit", 0), std::string::npos) << call;
}

TEST(SummaryScene, ReplayGrantsNothingAndOnlyTheCheckpointIsWritten) {
    GameHarness h;
    Outcome o;
    // The level counts as a replay because 3 is below the first unpassed level 5. The high score
    // set next would pay well on a first pass, so the zeros below come from the replay rule.
    o.openLevel = 5;  // level 3 was passed before
    o.score = 12000;
    auto* s = openSummary(h, o);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->replay);
    EXPECT_FALSE(s->recordMarker->isVisible());
    h.seconds(4.0);
    h.tap(kContinueX, kContinueY);
    h.seconds(5.0);
    // Still zero after all timers have run: the reward steps must skip their setters altogether,
    // since even writing an unchanged value would be counted.
    EXPECT_EQ(h.store().writeCount(), 0);
    h.tap(kContinueX, kContinueY);
    const std::vector<std::string> checkpoint = {"xml_level", "xml_curscore",    "xml_num2",
                                                 "xml_num3",  "is_missiontwo_c", "is_missionthree_c"};
    EXPECT_EQ(h.store().writes(), checkpoint);
    GameConfig& gc = h.config();
    EXPECT_EQ(gc.money, 8000);
    EXPECT_EQ(gc.curExp, 0);
    EXPECT_EQ(gc.totalRankScore, 0);
    EXPECT_EQ(scoreShown(s), 0);
    EXPECT_EQ(goldShown(s), 0);
}

TEST(SummaryScene, NoTargetGrantsNothing) {
    GameHarness h;
    Outcome o;
    // The level stays passed and is no replay, so the missing target alone is what blocks the
    // rewards and their writes.
    o.target = 0;
    auto* s = openSummary(h, o);
    ASSERT_NE(s, nullptr);
    h.seconds(4.0);
    h.tap(kContinueX, kContinueY);
    h.seconds(5.0);
    EXPECT_EQ(h.store().writeCount(), 0);
    EXPECT_TRUE(s->plusSign->isVisible());
}

TEST(SummaryScene, SecondContinueClearsTheCheckpointAndLeaves) {
    struct Case {
        int level;
        bool passed;
        bool toMaps;
    };
    // Only passing level 20 leads to the map selection. Failing it, or passing level 19 or 3,
    // returns to the level selection.
    const Case cases[] = {{20, true, true}, {20, false, false}, {19, true, false}, {3, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.passed ? " passed" : " failed"));
        GameHarness h;
        GameConfig& gc = h.config();
        // The checkpoint is filled with values that differ from the cleared ones (level 1, zeros
        // and false), otherwise a missing reset would go unnoticed.
        gc.setXMLLevel(4);
        gc.setXMLCurScore(900);
        gc.setXMLNum2(2);
        gc.setXMLNum3(1);
        gc.setXMLMissionTwoC(true);
        gc.setXMLMissionThreeC(true);
        Outcome o;
        o.map = 2;
        o.level = c.level;
        o.openLevel = c.level;
        o.passed = c.passed;
        o.mapsOpen = 3;
        ASSERT_NE(openSummary(h, o), nullptr);
        h.seconds(1.2);  // the Continue button has popped in
        h.tap(kContinueX, kContinueY);
        // The second press follows without a frame in between, so the button has to accept it as
        // soon as the first one has been handled.
        h.tap(kContinueX, kContinueY);
        h.frames(1);
        // After one frame the new scene is already running and no transition is in progress.
        EXPECT_FALSE(engine::SceneManager::instance().isInTransition());
        if (c.toMaps)
            EXPECT_NE(h.runningAs<SelectMapScene>(), nullptr);
        else
            EXPECT_NE(h.runningAs<SelectLevelScene>(), nullptr);
        EXPECT_EQ(gc.xmlLevel, 1);
        EXPECT_EQ(gc.xmlCurScore, 0);
        EXPECT_EQ(gc.xmlNum2, 0);
        EXPECT_EQ(gc.xmlNum3, 0);
        EXPECT_FALSE(gc.xmlMissionTwoC);
        EXPECT_FALSE(gc.xmlMissionThreeC);
        EXPECT_EQ(gc.bigLevelPassCount, 3);  // level 20 opens nothing; 19 of map 2 gives 3, already there
        EXPECT_EQ(h.audio().currentMusic(), "sounds/bg.mp3");
        EXPECT_TRUE(h.audio().musicLoops());
    }
}

TEST(SummaryScene, LevelNineteenOpensTheNextMapAtOnce) {
    struct Case {
        int map, before;
        bool passed;
        int after;
    };
    const Case cases[] = {
        {2, 2, true, 3}, {2, 1, true, 3}, {2, 4, true, 4}, {2, 2, false, 2}, {5, 5, true, 6}};
    for (const Case& c : cases) {
        GameHarness h;
        Outcome o;
        o.map = c.map;
        o.level = 19;
        o.openLevel = 19;
        o.passed = c.passed;
        o.mapsOpen = c.before;
        ASSERT_NE(openSummary(h, o), nullptr);
        // No time has passed since the scene opened, so the map is opened during set-up and does
        // not depend on the player waiting or pressing Continue.
        EXPECT_EQ(h.config().bigLevelPassCount, c.after) << c.map << " " << c.before;
        // The entry exists even for the failed case, because openSummary stored the starting count
        // through its setter.
        EXPECT_EQ(h.store().values().at("the_big_level_pass_count"), c.after);
    }
}

TEST(SummaryScene, LevelUpRaisesTheRoleLevelAndShowsItsPanel) {
    GameHarness h;
    Outcome o;
    o.curExp = 1500;  // + 1575 = 3075: level 2 with 1075 left (5000 needed for level 3)
    auto* s = openSummary(h, o);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(percentShown(s), 75);  // 1500 / 2000 before the reward
    h.seconds(4.0);
    // The score and gold writes of the first four seconds are dropped here, so that the list below
    // holds only what the experience step stores.
    h.store().resetCounters();
    h.tap(kContinueX, kContinueY);
    h.seconds(1.1);
    GameConfig& gc = h.config();
    EXPECT_EQ(gc.roleLevel, 2);
    EXPECT_EQ(gc.curExp, 1075);
    EXPECT_TRUE(s->leveledUp);
    // The sequence is compared exactly: the role level is written twice and the remaining
    // experience after it.
    const std::vector<std::string> writes = {"role_level", "role_level", "exp"};
    EXPECT_EQ(h.store().writes(), writes);

    h.seconds(4.0);
    EXPECT_TRUE(s->levelUpPanel->isVisible());
    EXPECT_EQ(s->levelUpPanel->getScale(), 1.f);
    // The experience panel is shrunk to nothing rather than hidden, so its scale is checked while
    // the level-up panel stands at full size.
    EXPECT_EQ(s->expPanel->getScale(), 0.f);
    // The members have different pointer types, and the braced list needs a single one, hence the
    // casts to the common base.
    for (engine::Node* n : {(engine::Node*)s->upperRibbon, (engine::Node*)s->lowerRibbon,
                            (engine::Node*)s->medal, (engine::Node*)s->badgeHolder, (engine::Node*)s->rays})
        EXPECT_TRUE(n->isVisible());
    EXPECT_TRUE(progresstest::played(h, "sounds/levelup.mp3"));
    EXPECT_EQ(readNumber(s->badgeHolder, 0, 50), 2);
    // The gold addition of the level just left (role level 1): 5 %, shown with its double.
    EXPECT_EQ(readNumber(s->goldAdditionHolder, 1120, 20), 5);
    EXPECT_EQ(readNumber(s->bonusDoubleHolder, 1120, 20), 10);
    EXPECT_EQ(readNumber(s->roleLevelHolder, 1120, 24), 2);
    EXPECT_EQ(percentShown(s), 21);  // 1075 / 5000
    // The bar follows the exact fraction, not the shown percent: 0.215 x 135 + 12 = 41.025, cut to
    // 41 and doubled to 82.
    EXPECT_EQ(s->movingBar->getPositionX(), 82.f);
}

TEST(SummaryScene, LevelUpToAnEmptyBarEndsAtZeroPercent) {
    GameHarness h;
    Outcome o;
    o.curExp = 425;  // + 1575 = 2000 exactly: level 2 with nothing left
    auto* s = openSummary(h, o);
    ASSERT_NE(s, nullptr);
    h.seconds(4.0);
    h.tap(kContinueX, kContinueY);
    h.seconds(6.0);
    EXPECT_EQ(h.config().roleLevel, 2);
    EXPECT_EQ(h.config().curExp, 0);
    // The count towards 100 was still running when the bar wrapped; it must not carry on from 0.
    EXPECT_FALSE(s->percentCounter.active);
    EXPECT_EQ(percentShown(s), 0);
}

TEST(SummaryScene, ScorePanelLabelsStampAndRecord) {
    struct Case {
        int missionsLeft;
        bool passed;
        int smallLevel, highLevel;
        int rounds;
        bool record;
    };
    // Only 1, 2 and 3 missions left have a label; 0 and 7 show none. A failed round is not
    // counted, so the fourth row clears 4 of 5 rounds, which equals the old best of 4 and sets no
    // record.
    const Case cases[] = {
        {0, true, 2, 0, 2, true},   {1, false, 2, 0, 1, true}, {2, false, 1, 0, 0, false},
        {3, false, 5, 4, 4, false}, {0, true, 6, 5, 6, true},  {7, false, 3, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("missionsLeft " + std::to_string(c.missionsLeft));
        GameHarness h;
        Outcome o;
        o.missionsLeft = c.missionsLeft;
        o.passed = c.passed;
        o.smallLevel = c.smallLevel;
        o.highLevel = c.highLevel;
        o.score = 5432;
        auto* s = openSummary(h, o);
        ASSERT_NE(s, nullptr);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s->missionsLeftLabels[i]->isVisible(), c.missionsLeft == i + 1) << i;
        EXPECT_EQ(s->passedStamp->isVisible(), c.passed);
        EXPECT_EQ(s->failedStamp->isVisible(), !c.passed);
        EXPECT_EQ(readNumber(s->roundsHolder, 1124, 20), c.rounds);
        EXPECT_EQ(s->recordMarker->isVisible(), c.record);
        // The score of the level is shown in full from the start, while the two reward numbers
        // still read 0 because their timers have not run.
        EXPECT_EQ(readNumber(s->levelScoreHolder, 1124, 20), 5432);
        EXPECT_EQ(scoreShown(s), 0);
        EXPECT_EQ(goldShown(s), 0);
    }
}

TEST(SummaryScene, HugeStoredValuesStayAtTheLargestInt) {
    GameHarness h;
    Outcome o;
    // Each of the three values is closer to the limit than its reward is large, so a plain
    // addition would overflow: the gold of 1050 goes 1040 beyond it.
    o.money = INT_MAX - 10;
    o.total = INT_MAX - 5;
    o.roleLevel = 76;  // the cap: the experience only accumulates
    o.curExp = INT_MAX - 100;
    ASSERT_NE(openSummary(h, o), nullptr);
    h.seconds(4.0);
    h.tap(kContinueX, kContinueY);
    h.seconds(5.0);
    GameConfig& gc = h.config();
    EXPECT_EQ(gc.money, INT_MAX);
    EXPECT_EQ(gc.totalRankScore, INT_MAX);
    EXPECT_EQ(gc.curExp, INT_MAX);
    EXPECT_EQ(gc.roleLevel, 76);
}

TEST(SummaryScene, FullBarBeforeALevelUpCountsOnlyTheNewLevel) {
    GameHarness h;
    Outcome o;
    o.curExp = 2000;  // already a full bar: + 1575 = 3575, level 2 with 1575 (31 %)
    auto* s = openSummary(h, o);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(percentShown(s), 100);
    h.seconds(4.0);
    h.tap(kContinueX, kContinueY);
    // This reaches the moment after the experience was paid but before the bar has wrapped. The
    // display still shows the old level's 100, although the role level is about to be shown anew.
    h.seconds(2.3);  // the bar move has begun: no count towards 100 starts from 100
    EXPECT_FALSE(s->percentCounter.active);
    EXPECT_EQ(percentShown(s), 100);
    h.seconds(3.0);
    EXPECT_EQ(h.config().roleLevel, 2);
    // 1575 of 5000 is 31.5 %, truncated to 31. The count for the new level starts from an empty
    // bar and not from the 100 shown before.
    EXPECT_EQ(percentShown(s), 31);
}

// Leaving with the second Continue before the reward timers fired still pays everything the level
// earned, once, and submits the new leaderboard total.
TEST(SummaryScene, QuickDoubleContinuePaysOutstandingRewardsOnce) {
    GameHarness h;
    ASSERT_NE(openSummary(h, {}), nullptr);
    GameConfig& gc = h.config();
    // At 0.7 s the score step is still 0.3 s away, so all three rewards are outstanding when the
    // scene is left.
    h.seconds(0.7);  // the Continue button is in; no reward step has run yet
    EXPECT_EQ(gc.totalRankScore, 0);
    h.tap(kContinueX, kContinueY);
    h.tap(kContinueX, kContinueY);
    h.frames(2);
    EXPECT_NE(h.runningAs<SelectLevelScene>(), nullptr);
    // The amounts match those of a player who waits for the timers, so leaving early has to run
    // the outstanding steps in full, experience included.
    EXPECT_EQ(gc.totalRankScore, 11200);
    EXPECT_EQ(gc.money, 9050);
    EXPECT_EQ(gc.curExp, 1575);
    EXPECT_EQ(progresstest::count(h.calls().calls(), "services.submit ldb1 11200"), 1);
    h.seconds(5.0);  // the old scene's timers are gone with it: nothing is paid twice
    EXPECT_EQ(gc.money, 9050);
    EXPECT_EQ(gc.curExp, 1575);
}
