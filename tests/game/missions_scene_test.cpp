// Missions on seeded boards: completion by pops, praise texts and the round target, only once each;
// the mission bar's run with the banner ad; the home button's variants; the mission rows; what a
// continued level restores; kind 10's progress across rounds.
#include "app/DumpViews.h"
#include "game/scene_probe.h"
#include "scoring_helpers.h"

using namespace scoring_test;

namespace {
using Probe = FizzwingSceneProbe;

// Plays taps on prepared boards and reads the outcome in three places: the scene's level state,
// the nodes that `Probe` reaches and the ad calls the harness records. A test that picks its own
// missions calls `setMissions` before it opens the level; mission one comes from the level itself.
// `tapCell` and `pop` then drive the board, while `settle`, `h.seconds` and `runUntil` let time
// pass before the next check. This helper returns the indices of all visible home buttons, so
// comparing with a one-element vector also proves that the other three are hidden.
std::vector<int> visibleVariants(FizzwingScene* s) {
    std::vector<int> v;
    for (int i = 0; i < 4; ++i)
        if (Probe::pieces(*s).homeButtons[i]->isVisible()) v.push_back(i);
    return v;
}

}  // namespace

class MissionsTest : public SceneTest {};

TEST_F(MissionsTest, PopMissionCompletesOnceWithTheBarAndTheBanner) {
    setMissions(Y, 8, kNoRule, 0);
    open(columns({{Y, 8}, {R, 2}, {Y, 9}, {B, 2}}));
    ASSERT_EQ(scene()->level().missionTwoKind, Y);
    // The result is dropped on purpose: reading the banner calls also empties them, so the list
    // compared below holds only what the mission bar caused.
    bannerCalls(h.calls());
    tapCell(0, 0);
    tapCell(0, 0);
    EXPECT_TRUE(scene()->IsMissionComplete(2));
    EXPECT_EQ(scene()->level().missionsLeft, 2);
    // The marks are indexed by mission number, 2 for mission two, while the bar strips, bar
    // holders, slashes and progress holders count from 0, so mission two is index 1 there.
    EXPECT_TRUE(Probe::pieces(*scene()).missionCompleteMarks[2]->isVisible());
    EXPECT_FALSE(Probe::pieces(*scene()).missionOpenMarks[2]->isVisible());
    EXPECT_EQ(visibleVariants(scene()), std::vector<int>{1});
    // The bar shows mission two only, and the seven banners are hidden while it is up.
    EXPECT_TRUE(Probe::pieces(*scene()).missionBarStrips[1]->isVisible());
    EXPECT_FALSE(Probe::pieces(*scene()).missionBarStrips[0]->isVisible());
    EXPECT_FALSE(Probe::pieces(*scene()).missionBarStrips[2]->isVisible());
    EXPECT_TRUE(Probe::pieces(*scene()).missionBarHolders[1]->isVisible());
    EXPECT_EQ(shownNumber(Probe::pieces(*scene()).missionBarHolders[1], kMissionDigit), 8);
    const std::vector<std::string> hidden = bannerCalls(h.calls());
    EXPECT_EQ(hidden, (std::vector<std::string>{"ads.hide banner", "ads.hide banner1", "ads.hide banner2",
                                                "ads.hide banner3", "ads.hide banner4", "ads.hide banner5",
                                                "ads.hide banner6"}));
    // The bar has reached 52 after 0.3 s, has not brought the ads back at 3.3 s, and is off screen
    // at -52 by 3.6 s. The checks depend on these steps adding up, so an extra wait in between
    // shifts them all.
    h.seconds(0.3);
    EXPECT_EQ(Probe::pieces(*scene()).missionBar->getPositionY(), 52.f);
    h.seconds(3.0);
    EXPECT_TRUE(bannerCalls(h.calls()).empty()) << "still up";
    h.seconds(0.3);
    EXPECT_EQ(Probe::pieces(*scene()).missionBar->getPositionY(), -52.f);
    EXPECT_EQ(bannerCalls(h.calls()), std::vector<std::string>{"ads.show " + h.ads().shownBanner});
    // Without this check an empty name could still match the expected "ads.show " call above.
    EXPECT_FALSE(h.ads().shownBanner.empty());

    settle();
    // Nine is enough for the mission's eight, so only the completed state keeps `missionsLeft`
    // from dropping to 1.
    pop(0, 1);  // the nine yellows, now in column 1
    EXPECT_EQ(scene()->level().missionsLeft, 2) << "a mission completes only once";
    EXPECT_TRUE(bannerCalls(h.calls()).empty());
}

// The rule goes into mission three here and two gets none, so the other slot is covered. In the
// last case seven ducks exceed the three asked, which leaves the colour as the only reason to
// refuse.
TEST_F(MissionsTest, PopMissionNeedsItsColourAndCount) {
    struct Case {
        const char* name;
        int kind, number;
        bool completes;
    } cases[] = {{"seven yellow for eight", Y, 8, false},
                 {"seven yellow for seven", Y, 7, true},
                 {"seven yellow for a red mission", R, 3, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        setMissions(kNoRule, 0, k.kind, k.number);
        open(columns({{Y, 7}, {R, 2}}));
        pop(0, 0);
        EXPECT_EQ(scene()->IsMissionComplete(3), k.completes);
        EXPECT_EQ(scene()->level().missionsLeft, k.completes ? 2 : 3);
    }
}

TEST_F(MissionsTest, RedBombCountsItsRedGroupForARedMission) {
    h.config().setAttributeLevelOf(R, 6);
    setMissions(R, 10, Y, 3);
    devhooks::Grid g = emptyGrid();
    // The ten reds of row 0 form one group that meets the red mission's ten exactly.
    for (int c = 0; c < 10; ++c) g[0][size_t(c)] = R;
    // Blue and yellow alternate, which puts five yellows beside the reds. That is more than the
    // three mission three asks for, so counting them as popped would complete it.
    for (int c = 0; c < 10; ++c) g[1][size_t(c)] = c % 2 ? Y : B;
    g[2][0] = g[3][0] = G;
    open(g);
    tapCell(0, 0);
    tapCell(0, 0);
    // Checked before `settle`, while the bomb is still pending: the red mission completes from the
    // tapped group and does not wait for the blast.
    EXPECT_TRUE(scene()->round().bombPending());
    EXPECT_TRUE(scene()->IsMissionComplete(2));
    settle();
    EXPECT_FALSE(scene()->IsMissionComplete(3)) << "yellow victims of a bomb never count";
}

TEST_F(MissionsTest, PraiseMissionsCountRunsOfBigPops) {
    struct Case {
        const char* name;
        int kind, number;
        int pops;  // big pops in a row before the check
        bool completes;
    } cases[] = {{"one big pop, two in a row asked", 16, 1, 1, false},
                 {"two in a row", 16, 1, 2, true},
                 {"two in a row, three asked", 17, 1, 2, false},
                 {"three in a row", 17, 1, 3, true},
                 {"three big pops", 15, 3, 3, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        setMissions(k.kind, k.number, kNoRule, 0);
        // Seven ducks count as a big pop. Each emptied column lets the rest move left, so `pop(0,
        // 0)` meets the next colour every time; two greens stay behind even after three pops.
        open(columns({{Y, 7}, {R, 7}, {B, 7}, {G, 2}}));
        EXPECT_TRUE(Probe::pieces(*scene()).missionSlashes[1]->isVisible()) << "progress / number while open";
        EXPECT_EQ(shownNumber(Probe::pieces(*scene()).missionProgressHolders[1], kMissionDigit), 0);
        // Two big pops in a row make one double streak and three make one triple, so number 1 is
        // met by the second pop for kind 16 and by the third for kind 17.
        for (int i = 0; i < k.pops; ++i) pop(0, 0);
        EXPECT_EQ(scene()->IsMissionComplete(2), k.completes);
        // The shown progress is compared with the level's own counter, and only while the mission
        // is open.
        if (!k.completes) {
            const int progress = k.kind == 15   ? scene()->level().greatPops
                                 : k.kind == 16 ? scene()->level().doubleStreaks
                                                : scene()->level().tripleStreaks;
            EXPECT_EQ(shownNumber(Probe::pieces(*scene()).missionProgressHolders[1], kMissionDigit),
                      progress);
        }
    }
}

TEST_F(MissionsTest, LevelMissionOnlyOnTheLastRound) {
    open(columns({{Y, 2}, {R, 2}}));
    FizzwingScene* s = scene();
    ASSERT_EQ(h.config().roundsOf(1, 1), 2);
    ASSERT_EQ(h.config().smallLevel, 1);
    // The complete mark is switched on by hand so that the call has something to undo; otherwise
    // the hidden mark checked below would prove nothing.
    Probe::pieces(*s).missionCompleteMarks[1]->setVisible(true);
    Probe::showCongratulationText(*s);
    EXPECT_FALSE(s->IsMissionComplete(1)) << "round 1 of 2";
    EXPECT_TRUE(Probe::pieces(*s).missionOpenMarks[1]->isVisible());
    EXPECT_FALSE(Probe::pieces(*s).missionCompleteMarks[1]->isVisible());

    // Round 2 equals `roundsOf(1, 1)`, which makes this the last round, and the same call now
    // completes mission one.
    h.config().setSmallLevel(2);
    Probe::pieces(*s).targetBadge->setVisible(false);
    Probe::showCongratulationText(*s);
    EXPECT_TRUE(s->IsMissionComplete(1));
    EXPECT_EQ(s->level().missionsLeft, 2);
    EXPECT_TRUE(Probe::pieces(*s).missionBarStrips[0]->isVisible());
    EXPECT_EQ(shownNumber(Probe::pieces(*s).missionBarHolders[0], kMissionDigit), 2)
        << "the rounds of the level";
}

TEST_F(MissionsTest, HomeButtonShowsOneVariantForTheMissionsLeft) {
    open(columns({{Y, 2}, {R, 2}}));
    FizzwingScene* s = scene();
    EXPECT_EQ(visibleVariants(s), std::vector<int>{0});
    // Missions are completed directly and from three down to one, which shows that the variant
    // depends on how many are left and not on which ones.
    Probe::completeMission(*s, 3, true);
    EXPECT_EQ(visibleVariants(s), std::vector<int>{1});
    Probe::completeMission(*s, 2, true);
    EXPECT_EQ(visibleVariants(s), std::vector<int>{2});
    Probe::completeMission(*s, 1, true);
    EXPECT_EQ(visibleVariants(s), std::vector<int>{3}) << "no mission left";
    // Completing a finished mission again must leave the count at 0 and not take it to -1.
    Probe::completeMission(*s, 1, true);
    EXPECT_EQ(s->level().missionsLeft, 0);
}

TEST_F(MissionsTest, MissionRowsOfTheHomeMenu) {
    setMissions(Y, 8, 7, -1);
    open(columns({{Y, 2}, {R, 2}}));
    FizzwingScene* s = scene();
    // Index 0 is a filler so that the mission number can index the array; the rows are 44 apart.
    const float rowY[4] = {0, 796, 752, 708};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("mission " + std::to_string(k));
        EXPECT_EQ(Probe::pieces(*s).missionCompleteMarks[k]->getParent(), Probe::pieces(*s).homeMenu);
        EXPECT_EQ(Probe::pieces(*s).missionOpenMarks[k]->getPosition(), engine::Vec2(160, rowY[k] - 2));
        EXPECT_TRUE(Probe::pieces(*s).missionOpenMarks[k]->isVisible());
        EXPECT_FALSE(Probe::pieces(*s).missionCompleteMarks[k]->isVisible());
        EXPECT_EQ(Probe::pieces(*s).missionStrips[k]->getPosition(), engine::Vec2(390, rowY[k]));
        EXPECT_EQ(Probe::pieces(*s).missionNumberHolders[k - 1]->getPosition(), engine::Vec2(594, rowY[k]));
    }
    // The rect's y is the mission's strip offset: 120 for kind `Y` and 280 for kind 7, as
    // `stripYOf` gives them. Mission one has its own strip at 24.
    EXPECT_EQ(Probe::pieces(*s).missionStrips[1]->getTextureRect(), engine::Rect(0, 24, 400, 32));
    EXPECT_EQ(Probe::pieces(*s).missionStrips[2]->getTextureRect(), engine::Rect(0, 120, 400, 32));
    EXPECT_EQ(Probe::pieces(*s).missionStrips[3]->getTextureRect(), engine::Rect(0, 280, 400, 32));
    EXPECT_EQ(shownNumber(Probe::pieces(*s).missionNumberHolders[0], kMissionDigit), 2);
    EXPECT_EQ(shownNumber(Probe::pieces(*s).missionNumberHolders[1], kMissionDigit), 8);
    EXPECT_FALSE(Probe::pieces(*s).missionNumberHolders[2]->isVisible()) << "kind 7 has no number";
    EXPECT_FALSE(Probe::pieces(*s).missionSlashes[1]->isVisible());
    EXPECT_FALSE(Probe::pieces(*s).missionProgressHolders[1]->isVisible());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Probe::pieces(*s).mapNameStrips[i]->isVisible(), i == 0);
    EXPECT_EQ(shownNumber(Probe::pieces(*s).levelNumberHolder, 32), 1);
}

TEST_F(MissionsTest, ContinuedLevelRestoresMissionsTwoAndThreeAndTheStreaks) {
    // A saved run of map 1, level 1: round 2, mission two done, three double and one triple streak.
    GameConfig& cfg = h.config();
    // All saved values have to be in the config before `openLevel`, since the scene takes them
    // over as the level opens.
    cfg.setContinue(true);
    cfg.setXMLCurLevel(1);
    cfg.setXMLContinueCount(3);
    cfg.setXMLLevel(2);
    cfg.setXMLCurScore(4200);
    // `setXMLNum2` feeds `doubleStreaks` and `setXMLNum3` feeds `tripleStreaks`; the values 3 and
    // 1 differ so that a swap would show.
    cfg.setXMLNum2(3);
    cfg.setXMLNum3(1);
    cfg.setXMLMissionTwoC(true);
    cfg.setXMLMissionThreeC(false);
    // Mission three asks for five double streaks, so the three restored ones leave it open and
    // give it progress to show.
    setMissions(Y, 8, 16, 5);
    ASSERT_TRUE(devhooks::openLevel(1, 1));
    h.frames(1);
    FizzwingScene* s = FizzwingScene::instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(cfg.smallLevel, 2);
    EXPECT_EQ(s->level().doubleStreaks, 3);
    EXPECT_EQ(s->level().tripleStreaks, 1);
    EXPECT_TRUE(s->IsMissionComplete(2));
    EXPECT_FALSE(s->IsMissionComplete(3));
    // Missions one and three are still open; the restored mission two must be taken off the count
    // as well as marked.
    EXPECT_EQ(s->level().missionsLeft, 2);
    EXPECT_TRUE(Probe::pieces(*s).missionCompleteMarks[2]->isVisible());
    EXPECT_FALSE(Probe::pieces(*s).missionOpenMarks[2]->isVisible());
    EXPECT_TRUE(Probe::pieces(*s).missionOpenMarks[3]->isVisible());
    EXPECT_TRUE(Probe::pieces(*s).missionSlashes[2]->isVisible());
    EXPECT_EQ(shownNumber(Probe::pieces(*s).missionProgressHolders[2], kMissionDigit), 3)
        << "double streaks so far / 5";
    EXPECT_TRUE(Probe::pieces(*s).homeButtons[1]->isVisible());
}

TEST_F(MissionsTest, ClearedRoundsCountAcrossRounds) {
    setMissions(kNoRule, 0, 10, 2);
    // Fifteen yellow (1 125) and nothing else: an empty board, 2 000 bonus, round 1 passed.
    devhooks::Grid fifteen = emptyGrid();
    // Ten fill row 0 and five start row 1 (i = 12 lands in row 1, column 2), so all fifteen touch
    // and a single pop empties the board.
    for (int i = 0; i < 15; ++i) fifteen[size_t(i / 10)][size_t(i % 10)] = Y;
    open(fifteen);
    pop(0, 0);
    runUntil([&] { return scene()->round().roundEnding(); }, 200);
    EXPECT_EQ(scene()->level().clearedRounds, 1);
    EXPECT_FALSE(scene()->IsMissionComplete(3));
    EXPECT_EQ(shownNumber(Probe::pieces(*scene()).missionProgressHolders[2], kMissionDigit), 1);
    // The board for round two is handed over before that round begins, so that it too can be
    // emptied with one pop.
    ASSERT_TRUE(devhooks::setNextBoard(fifteen));
    // Waiting for the round number first keeps the next wait from being met by the board of round
    // one.
    runUntil([&] { return h.config().smallLevel == 2; }, 600);
    runUntil([&] { return scene()->round().boardActive; }, 400);
    settle();
    EXPECT_TRUE(Probe::pieces(*scene()).missionSlashes[2]->isVisible());
    EXPECT_EQ(shownNumber(Probe::pieces(*scene()).missionProgressHolders[2], kMissionDigit), 1)
        << "1 / 2 in round 2";
    pop(0, 0);
    runUntil([&] { return scene()->round().roundEnding(); }, 200);
    EXPECT_EQ(scene()->level().clearedRounds, 2);
    EXPECT_TRUE(scene()->IsMissionComplete(3));
}

TEST_F(MissionsTest, BoardDumpCarriesTheMissionsAndTheRollingScore) {
    setMissions(Y, 8, 16, 2);
    open(columns({{Y, 8}, {R, 2}}));
    tapCell(0, 0);
    tapCell(0, 0);
    // The dump is taken straight after the taps, with no `settle`, because the score must still be
    // rolling up to 320.
    nlohmann::json board = inspect::board();
    ASSERT_TRUE(board.is_object());
    EXPECT_EQ(board["missionsLeft"], 2);
    ASSERT_EQ(board["missions"].size(), 3u);
    // The comparison covers the whole object, so missions one and two must not carry a "progress"
    // key; only kind 16 has one below.
    EXPECT_EQ(board["missions"][0], (nlohmann::json{{"kind", -1}, {"number", 2}, {"complete", false}}));
    EXPECT_EQ(board["missions"][1], (nlohmann::json{{"kind", Y}, {"number", 8}, {"complete", true}}));
    EXPECT_EQ(board["missions"][2],
              (nlohmann::json{{"kind", 16}, {"number", 2}, {"complete", false}, {"progress", 0}}));
    EXPECT_EQ(board["rolling"]["active"], true);
    EXPECT_EQ(board["rolling"]["final"], 320);
    EXPECT_LT(board["rolling"]["shown"].get<int>(), 320);
    h.seconds(2.0);
    board = inspect::board();
    EXPECT_EQ(board["rolling"], (nlohmann::json{{"active", false}, {"shown", 320}, {"final", 320}}));
}
