// The level briefing through the harness: missions and their strips, the furthest-round strip, the
// gold badges and the two buttons.
#include <gtest/gtest.h>

#include "progress_helpers.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/StateLevelScene.h"
#include "state/LevelRun.h"

using progresstest::openScene;
using progresstest::readNumber;

namespace {

// `furthest`: the furthest round passed in this level's runs, as the gameplay scene keeps it (and
// the game-wide highLevel with it).
StateLevelScene* openBriefing(GameHarness& h, int map, int level, int passCount = 0, int furthest = 0) {
    // The state is written before openScene because that call creates the scene and runs its first
    // frame; values set afterwards would come too late for what the scene builds on arrival.
    GameConfig& gc = h.config();
    gc.setCurrBigLevel(map);
    gc.setCurrLevel(level);
    if (map >= 1 && map <= 5) gc.setPassCountOf(map, passCount);
    gc.setHighLevel(furthest);
    // The round is noted for this map and level as well as in highLevel. With `furthest` 0 nothing
    // is noted, which gives the tests a level without a passed round.
    if (furthest > 0) levelrun::notePassedRound(map, level, furthest);
    return openScene<StateLevelScene>(h);
}

// Passed to readNumber, these turn a texture offset into a digit: a sprite cut at x 48 reads as
// (48 - 0) / 16 = 3.
constexpr float kMissionX0 = 0, kMissionW = 16;  // mission digits of "image/mission_text.png"

}  // namespace

TEST(Briefing, MissionStripRowByKind) {
    // The sampled kinds from 5 to 25 follow 56 + 32 * kind, so 15 gives 536. Kinds 0 to 4 have an
    // order of their own, for example 4 at 88 but 2 at 152. Kinds outside 0..25 fall back to 312,
    // the row the formula gives for 8.
    const std::pair<int, int> cases[] = {{0, 120},  {1, 56},   {2, 152},    {3, 184},
                                         {4, 88},   {5, 216},  {15, 536},   {25, 856},
                                         {26, 312}, {-1, 312}, {-100, 312}, {1000, 312}};
    for (auto [kind, y] : cases) EXPECT_EQ(StateLevelScene::missionStripY(kind), y) << "kind " << kind;
}

TEST(Briefing, ShowsTheLevelAndItsThreeMissions) {
    struct Case {
        int map, level;
        int rounds, twoY, twoNumber, threeY, threeNumber;
    };
    // The columns after the level are the round count of mission one, then strip row and number of
    // missions two and three. Map 2 level 5 expects 8 rounds, row 216 with number 5, and row 56 +
    // 32 * 17 = 600 with number 1.
    const Case cases[] = {
        {1, 1, 2, 56, 3, 184, 3},            // kinds 1 and 3
        {1, 4, 7, 88, 8, 56 + 32 * 18, 3},   // kind 4, kind 18
        {2, 5, 8, 216, 5, 56 + 32 * 17, 1},  // kind 5, kind 17
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map) + " level " + std::to_string(c.level));
        GameHarness h;
        auto* s = openBriefing(h, c.map, c.level);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(readNumber(s->levelHolder, 0, 36), c.level);
        // Mission one has the same strip row, y 24, in all three cases; just its number changes
        // with the level.
        EXPECT_EQ(s->missionStrips[0]->getTextureRect().origin.y, 24.f);
        EXPECT_EQ(s->missionStrips[1]->getTextureRect().origin.y, float(c.twoY));
        EXPECT_EQ(s->missionStrips[2]->getTextureRect().origin.y, float(c.threeY));
        EXPECT_EQ(readNumber(s->missionHolders[0], kMissionX0, kMissionW), c.rounds);
        EXPECT_EQ(readNumber(s->missionHolders[1], kMissionX0, kMissionW), c.twoNumber);
        EXPECT_EQ(readNumber(s->missionHolders[2], kMissionX0, kMissionW), c.threeNumber);
        for (auto* plate : s->missionPlates) EXPECT_TRUE(plate->isVisibleInTree());
    }
}

TEST(Briefing, NegativeMissionNumberHidesOnlyTheNumber) {
    GameHarness h;
    auto* s = openBriefing(h, 2, 11);  // mission three: kind 7, number -1
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->missionPlates[2]->isVisibleInTree());
    EXPECT_TRUE(s->missionStrips[2]->isVisibleInTree());
    // The digit holder alone is hidden, while plate and strip stay visible. The child count is
    // checked too, as readNumber returns -1 for an empty holder and could not tell that from a
    // number -1.
    EXPECT_FALSE(s->missionHolders[2]->isVisible());
    EXPECT_EQ(s->missionHolders[2]->getChildrenCount(), 0u);
    EXPECT_TRUE(s->missionHolders[1]->isVisible());
}

TEST(Briefing, FurthestRoundStripOnlyForAnUnpassedLevelWithARound) {
    struct Case {
        int level, highLevel;
        bool shown;
    };
    // Map 2 with four levels passed: level 5 is the one in progress, level 3 a replay.
    const Case cases[] = {{5, 3, true}, {5, 0, false}, {3, 3, false}, {3, 0, false}, {4, 9, false}};
    // Both conditions must hold. Level 5 with round 3 shows the strip, and with round 0 it does
    // not. Level 4 counts as passed with a pass count of 4, so even its round 9 stays hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " highLevel " + std::to_string(c.highLevel));
        GameHarness h;
        auto* s = openBriefing(h, 2, c.level, 4, c.highLevel);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->highRoundStrip->isVisible(), c.shown);
        // A hidden strip must also have no digits: readNumber then gives -1, so a number drawn
        // into an invisible holder would fail here.
        EXPECT_EQ(readNumber(s->highRoundHolder, kMissionX0, kMissionW), c.shown ? c.highLevel : -1);
    }
}

TEST(Briefing, FurthestRoundIsThatOfTheLevelItself) {
    GameHarness h;
    GameConfig& gc = h.config();
    // With 19 levels passed, level 20 of map 1 is the one in progress. Its strip is therefore
    // hidden for want of a round of its own, not because the level is passed.
    gc.setPassCountOf(1, 19);
    // Round 1 of map 2 level 1 was passed and the level left: highLevel is 1 for the whole game.
    gc.setHighLevel(1);
    levelrun::notePassedRound(2, 1, 1);
    struct Case {
        int map, level, shown;  // shown: the round on the strip, -1 for no strip
    };
    // Both levels open in the same harness with highLevel at 1. A strip driven by highLevel alone
    // would wrongly show 1 on map 1 level 20.
    const Case cases[] = {{1, 20, -1}, {2, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map) + " level " + std::to_string(c.level));
        gc.setCurrBigLevel(c.map);
        gc.setCurrLevel(c.level);
        auto* s = openScene<StateLevelScene>(h);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->highRoundStrip->isVisible(), c.shown > 0);
        EXPECT_EQ(readNumber(s->highRoundHolder, kMissionX0, kMissionW), c.shown);
    }
    EXPECT_EQ(gc.highLevel, 1) << "the stored key is left as it is";
}

TEST(Briefing, GoldBadgeByTier) {
    struct Case {
        int map, level, tier;
    };
    const Case cases[] = {{1, 9, 2}, {2, 19, 3}, {3, 2, 1}, {1, 4, 0}, {5, 18, 3}, {4, 3, 1}};
    for (const Case& c : cases) {
        GameHarness h;
        auto* s = openBriefing(h, c.map, c.level);
        ASSERT_NE(s, nullptr);
        // At most one badge is visible. Tier 0, as for map 1 level 4, matches no t in 1..3 and so
        // expects all three hidden.
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(s->goldBadges[t - 1]->isVisible(), t == c.tier)
                << c.map << "-" << c.level << " tier " << t;
    }
}

TEST(Briefing, CloseGoesBackAtOnceAndWritesNothing) {
    GameHarness h;
    ASSERT_NE(openBriefing(h, 1, 2), nullptr);
    // Reset after the briefing is open, so that writes made while preparing it are not counted
    // against the close button.
    h.store().resetCounters();
    h.tap(74, 68);
    EXPECT_TRUE(progresstest::played(h, "sounds/mainclick.mp3"));
    h.frames(1);
    // After a single frame the level selection must already be running, with no transition left to
    // wait for.
    EXPECT_FALSE(engine::SceneManager::instance().isInTransition());
    EXPECT_NE(h.runningAs<SelectLevelScene>(), nullptr);
    EXPECT_EQ(h.store().writeCount(), 0);
}

TEST(Briefing, StartOpensTheGameplaySceneWithoutAFade) {
    GameHarness h;
    auto* s = openBriefing(h, 1, 1);
    ASSERT_NE(s, nullptr);
    h.store().resetCounters();
    h.tap(320, 332);
    EXPECT_TRUE(progresstest::played(h, "sounds/mainclick.mp3"));
    h.frames(1);
    EXPECT_FALSE(engine::SceneManager::instance().isInTransition());
    // `s` is only compared as a pointer here, not dereferenced, since the briefing has been
    // replaced by now.
    EXPECT_NE(h.running(), s);
    EXPECT_NE(h.running(), nullptr);
}
