// The level selection through the harness: which cells show which button, gold levels, openLevel, the
// replay rule on tapping, the level numbers and the back button.
#include <gtest/gtest.h>

#include "progress_helpers.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/SelectMapScene.h"
#include "scenes/StateLevelScene.h"
#include "scenes/SummaryScene.h"

using progresstest::openScene;
using progresstest::readNumber;

namespace {

// With p levels passed, cells 1..p are Passed, cell p + 1 is Playable and the rest are Locked.
enum class Cell { Passed, Playable, Locked };

// What a cell shows, checked to be exactly one of the three.
Cell shownAs(SelectLevelScene* s, int n) {
    // Levels count from 1 and the scene's arrays from 0. A button counts only together with its
    // number holder, so a button without its number makes the sum below 0 and fails the check. The
    // function still returns a value then, with Locked as the fallback.
    int i = n - 1;
    bool passed = s->passedLevelMenus[i]->isVisible() && s->passNumberHolders[i]->isVisible();
    bool playable = s->levelMenus[i]->isVisible() && s->levelNumberHolders[i]->isVisible();
    bool locked = s->lockSprites[i]->isVisible();
    EXPECT_EQ(int(passed) + int(playable) + int(locked), 1) << "level " << n;
    return passed ? Cell::Passed : playable ? Cell::Playable : Cell::Locked;
}

// Four cells to a row, 120 apart, with rows stepping down by 122 from y 830. Level 6 has r = 1 and
// c = 1, which gives (260, 708).
engine::Vec2 cellPos(int n) {
    int r = (n - 1) / 4, c = (n - 1) % 4;
    return {140.f + 120.f * c, 830.f - 122.f * r};
}

// The map and its pass count are set before the scene is created. Maps outside 1..5 have no pass
// count to set, so their `passCount` argument is ignored.
SelectLevelScene* openLevels(GameHarness& h, int map, int passCount) {
    h.config().setCurrBigLevel(map);
    if (map >= 1 && map <= 5) h.config().setPassCountOf(map, passCount);
    return openScene<SelectLevelScene>(h);
}

}  // namespace

TEST(LevelSelection, CellsFollowThePassCount) {
    struct Case {
        int map, stored, passed;  // passed: how the grid counts it
    };
    // 25 and -3 come only from a damaged store; a map outside 1..5 has nothing passed.
    const Case cases[] = {{1, 0, 0},   {2, 4, 4},  {3, 19, 19}, {4, 20, 20},
                          {5, 25, 20}, {1, -3, 0}, {7, 0, 0},   {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map) + " stored " + std::to_string(c.stored));
        GameHarness h;
        h.config().openLevel = 5;  // an earlier map's value: the scene must overwrite it
        auto* s = openLevels(h, c.map, c.stored);
        ASSERT_NE(s, nullptr);
        for (int n = 1; n <= 20; ++n) {
            // With 4 passed, levels 1 to 4 are Passed, 5 is Playable and 6 to 20 are Locked. With
            // 20 passed, n never reaches 21, so no cell is Playable.
            Cell want = n <= c.passed ? Cell::Passed : n == c.passed + 1 ? Cell::Playable : Cell::Locked;
            EXPECT_EQ(shownAs(s, n), want) << "level " << n;
        }
        // openLevel comes from the count limited to 0..20, not from the stored one: 25 gives 21
        // and -3 gives 1.
        EXPECT_EQ(h.config().openLevel, c.passed + 1);  // 21 on a full map: every level a replay
    }
}

TEST(LevelSelection, GoldLevelsUseTheirOwnPicturesAndDigits) {
    GameHarness h;
    auto* s = openLevels(h, 2, 4);  // map 2: gold levels 5, 10, 19
    ASSERT_NE(s, nullptr);
    // Gold and ordinary cells have the same size, 128 x 148, and differ only in where they are cut
    // from the texture.
    const engine::Rect goldPlayable{470, 624, 128, 148}, goldLocked{342, 624, 128, 148};
    const engine::Rect playable{454, 0, 128, 148}, locked{326, 0, 128, 148};
    // The casts are unchecked: they rely on the menu's first child being its image item.
    auto normalCell = [](engine::Menu* m) {
        return static_cast<engine::ImageMenuItem*>(m->getChildren().front())->normalImage()->getTextureRect();
    };
    // Index 4 is level 5, the playable gold level after 4 passed. Indexes 9 and 18 are the locked
    // gold levels 10 and 19, and index 10 is the ordinary level 11.
    EXPECT_EQ(normalCell(s->levelMenus[4]), goldPlayable);
    EXPECT_EQ(normalCell(s->levelMenus[5]), playable);
    EXPECT_EQ(s->lockSprites[9]->getTextureRect(), goldLocked);
    EXPECT_EQ(s->lockSprites[18]->getTextureRect(), goldLocked);
    EXPECT_EQ(s->lockSprites[10]->getTextureRect(), locked);
    // Level 5 is drawn with the gold-level digit set (map_stage y 672), level 6 with the ordinary one.
    auto digitRow = [](engine::Node* holder) {
        return static_cast<engine::Sprite*>(holder->getChildren().front())->getTextureRect().origin.y;
    };
    EXPECT_EQ(digitRow(s->levelNumberHolders[4]), 672.f);
    // Neither level 5 nor level 6 is passed, yet their pass holders carry digits: both holders are
    // filled for a level and visibility decides which one is seen. The two ordinary sets differ, y
    // 36 for playable and y 0 for passed, while gold levels use y 672 for both.
    EXPECT_EQ(digitRow(s->passNumberHolders[4]), 672.f);
    EXPECT_EQ(digitRow(s->levelNumberHolders[5]), 36.f);
    EXPECT_EQ(digitRow(s->passNumberHolders[5]), 0.f);
}

TEST(LevelSelection, MapOneGoldLevelsAreLockedWithTheGoldPicture) {
    GameHarness h;
    auto* s = openLevels(h, 1, 0);
    ASSERT_NE(s, nullptr);
    for (int n : {3, 9, 20}) EXPECT_EQ(s->lockSprites[n - 1]->getTextureRect().origin.y, 624.f) << n;
    EXPECT_EQ(s->lockSprites[1]->getTextureRect().origin.y, 0.f);
}

TEST(LevelSelection, LevelNumbersSitAtTheirDigitPositions) {
    GameHarness h;
    auto* s = openLevels(h, 1, 0);
    ASSERT_NE(s, nullptr);
    for (int n = 1; n <= 20; ++n) {
        for (engine::Node* holder :
             {(engine::Node*)s->levelNumberHolders[n - 1], (engine::Node*)s->passNumberHolders[n - 1]}) {
            auto pos = progresstest::digitPositions(holder);
            // A single digit sits at x 28. Two digits sit at 14 and 42, one digit width of 28
            // apart and centred on the same 28. digitPositions sorts by x, so pos[0] is the tens
            // digit.
            if (n < 10) {
                ASSERT_EQ(pos.size(), 1u) << n;
                EXPECT_EQ(pos[0], engine::Vec2(28, 18));
            } else {
                ASSERT_EQ(pos.size(), 2u) << n;
                EXPECT_EQ(pos[0], engine::Vec2(14, 18));
                EXPECT_EQ(pos[1], engine::Vec2(42, 18));
            }
            EXPECT_EQ(readNumber(holder, 0, 28), n);
        }
    }
}

TEST(LevelSelection, TappingALevelSetsItAndFadesToItsBriefing) {
    struct Case {
        int level;
        bool continueAfter;  // isContinue was true before the tap
    };
    // Pass count 4: levels 1..4 are replays and start afresh; level 5 may resume its checkpoint.
    const Case cases[] = {{1, false}, {4, false}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameHarness h;
        // The flag is raised before the tap, so a false value afterwards can only come from the
        // replay rule. Level 4 is the last replay and level 5 the first level that keeps the flag.
        h.config().setContinue(true);
        ASSERT_NE(openLevels(h, 2, 4), nullptr);
        h.tap(cellPos(c.level).x, cellPos(c.level).y);
        EXPECT_EQ(h.config().currLevel, c.level);
        EXPECT_EQ(h.config().isContinue, c.continueAfter);
        EXPECT_TRUE(progresstest::played(h, "sounds/click1.mp3"));
        // This frame lets the scene change begin. framesUntilSettled returns 0 at once when no
        // transition is running, so counting straight after the tap could miss the fade.
        h.frames(1);
        // A 0.2 s fade at 60 frames a second is 12 frames. A fade that never ended would stop at
        // the helper's limit of 300 and fail here.
        EXPECT_NEAR(progresstest::framesUntilSettled(h), 12, 2);
        EXPECT_NE(h.runningAs<StateLevelScene>(), nullptr);
    }
}

TEST(LevelSelection, LockedCellsTakeNoTap) {
    GameHarness h;
    auto* s = openLevels(h, 1, 0);
    ASSERT_NE(s, nullptr);
    // With nothing passed only level 1 can be played, so level 6 is locked. Both the running scene
    // and currLevel must stay as they were.
    h.tap(cellPos(6).x, cellPos(6).y);
    h.frames(2);
    EXPECT_EQ(h.running(), s);
    EXPECT_EQ(h.config().currLevel, 1);
}

TEST(LevelSelection, BackButtonFadesToTheMapSelection) {
    GameHarness h;
    ASSERT_NE(openLevels(h, 1, 0), nullptr);
    h.tap(320, 182);
    EXPECT_TRUE(progresstest::played(h, "sounds/mainclick.mp3"));
    h.frames(1);
    EXPECT_NEAR(progresstest::framesUntilSettled(h), 12, 2);
    EXPECT_NE(h.runningAs<SelectMapScene>(), nullptr);
}

TEST(LevelSelection, TopBarShowsRoleLevelGoldAndTotal) {
    GameHarness h;
    h.config().setRoleLevel(7);
    h.config().setMoney(9050);
    h.config().setTotalRankScore(11200);
    auto* s = openLevels(h, 1, 0);
    ASSERT_NE(s, nullptr);
    // The last argument is the digit cell width in the texture: 24 for role level and total, 26
    // for gold. A wrong width would misread the digits.
    EXPECT_EQ(readNumber(s->roleHolder, 0, 24), 7);
    EXPECT_EQ(readNumber(s->moneyHolder, 0, 26), 9050);
    EXPECT_EQ(readNumber(s->totalHolder, 0, 24), 11200);
}

TEST(LevelSelection, ReplayOnAFullMapPaysNothingWhicheverMapWasShownBefore) {
    GameHarness h;
    ASSERT_NE(openLevels(h, 1, 3), nullptr);  // map 1 leaves openLevel at 4
    // The same harness is kept, so map 2 starts with the 4 left by map 1. Unless the scene raises
    // openLevel to 21, level 5 would lie above it and not count as a replay.
    ASSERT_NE(openLevels(h, 2, 20), nullptr);
    h.tap(cellPos(5).x, cellPos(5).y);
    ASSERT_EQ(h.config().currLevel, 5);
    h.frames(1);
    progresstest::framesUntilSettled(h);
    // Level 5 passed again as the gameplay scene leaves it for the summary.
    GameConfig& gc = h.config();
    gc.setMoney(8000);
    gc.levelPassed = true;
    gc.targetScore = 4000;
    gc.missionsLeft = 0;
    gc.setCurTotalScore(12000);
    // Cleared after the earlier screens, so that only calls made from the summary onwards are
    // examined below.
    h.calls().clear();
    auto* summary = openScene<SummaryScene>(h);
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->replay);
    // Time for the summary to run, so that a payment or submission made some time after its
    // arrival would be caught as well.
    h.seconds(4.0);
    EXPECT_EQ(gc.money, 8000);
    EXPECT_EQ(gc.totalRankScore, 0);
    for (const auto& call : h.calls().calls())
        EXPECT_EQ(call.rfind("services.submit", 0), std::string::npos) << call;
}
