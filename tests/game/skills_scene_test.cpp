// The colour skills on seeded boards: when they fire, yellow's and white's bonus and pictures, the red
// bomb with its victims, blue's recolour, green's drop, and the most common colour.
#include <limits>

#include "engine/resources/texture_cache.h"
#include "game/scene_probe.h"
#include "scoring_helpers.h"

using namespace scoring_test;

namespace {
using Probe = FizzwingSceneProbe;

/// n ducks of `colour` from the bottom left, row by row, and a red-blue-red-blue row on top of them
/// that holds no pair (for a red group, a blue-white one).
devhooks::Grid block(int colour, int n) {
    devhooks::Grid g = emptyGrid();
    for (int i = 0; i < n; ++i) g[size_t(i / 10)][size_t(i % 10)] = colour;
    const int a = colour == R ? B : R, b = colour == R ? W : B;
    const int top = (n + 9) / 10;
    for (int c = 0; c < 10; ++c) g[size_t(top)][size_t(c)] = c % 2 ? a : b;
    return g;
}

int countColour(const devhooks::Grid& g, int colour) {
    int n = 0;
    for (const auto& row : g)
        for (int k : row) n += k == colour;
    return n;
}

}  // namespace

class SkillsTest : public SceneTest {
  protected:
    void setLevel(int colour, int level) { h.config().setAttributeLevelOf(colour, level); }
};

TEST_F(SkillsTest, FiresFromTheSmallestGroupOfItsLevel) {
    struct Case {
        int level, group;
        bool fires;
    } cases[] = {{0, 30, false}, {1, 14, false}, {1, 15, true}, {2, 14, true}, {2, 13, false},
                 {4, 12, true},  {5, 11, true},  {6, 10, true}, {6, 9, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE("level " + std::to_string(k.level) + ", group of " + std::to_string(k.group));
        setLevel(Y, k.level);
        open(block(Y, k.group));
        tapCell(0, 0);
        EXPECT_EQ(scene()->round().selectionCount, k.group);
        EXPECT_EQ(scene()->round().yellowSkillPending, k.fires);
        EXPECT_EQ(scene()->duckAt(0, 0)->skillSprite->isVisible(), k.fires);
        EXPECT_EQ(scene()->duckAt(0, 0)->selectSprite->isVisible(), !k.fires);
    }
}

TEST_F(SkillsTest, YellowDoublesUpToLevelThreeAndTreblesFromFour) {
    struct Case {
        int level, total;
        const char* picture;
    } cases[] = {{2, 2250, "image/skill_yellowdouble.png"}, {4, 3375, "image/skill_yellowtreble.png"}};
    for (const Case& k : cases) {
        SCOPED_TRACE("level " + std::to_string(k.level));
        setLevel(Y, k.level);
        open(block(Y, 15));
        EXPECT_EQ(Probe::pieces(*scene()).yellowSkillPicture, k.picture);
        tapCell(0, 0);
        tapCell(0, 0);
        runUntil([&] { return !scene()->round().yellowSkillPending; }, 200);
        EXPECT_EQ(h.config().curTotalScore, k.total);
        engine::Sprite* skill = Probe::pieces(*scene()).yellowSkillSprite;
        EXPECT_TRUE(skill->isVisible());
        EXPECT_EQ(harness::worldPosition(skill), engine::Vec2(320, 480));
        // The animation starts when the popup's 1 s run is over: 32 frames of 0.05 s.
        h.seconds(1.1);
        EXPECT_EQ(skill->getScale(), 1.5f);
        EXPECT_EQ(skill->getTexture(), engine::TextureCache::instance().addImage(k.picture));
        h.seconds(1.7);
        EXPECT_FALSE(skill->isVisible());
        EXPECT_EQ(scene()->scoreShown(), k.total);
    }
}

TEST_F(SkillsTest, WhiteAddsItsBonusByLevelAndShowsItsPicture) {
    setLevel(W, 3);
    open(block(W, 13));
    tapCell(0, 0);
    EXPECT_TRUE(scene()->round().whiteSkillPending);
    tapCell(0, 0);
    runUntil([&] { return !scene()->round().whiteSkillPending; }, 200);
    EXPECT_EQ(h.config().curTotalScore, 845 + 1200);
    EXPECT_EQ(effectCount("sounds/whitebonus.mp3"), 1u);
    h.seconds(1.1);
    engine::Sprite* third = Probe::pieces(*scene()).whiteSkillSprites[2];
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(third->getScale(), 1.5f);
    EXPECT_EQ(third->getTexture(), engine::TextureCache::instance().addImage("image/skill_whitescore2.png"));
    for (int k : {0, 1, 3, 4, 5}) EXPECT_FALSE(Probe::pieces(*scene()).whiteSkillSprites[k]->isVisible());
    h.seconds(1.6);
    EXPECT_FALSE(third->isVisible());
    EXPECT_EQ(third->getScale(), 1.f);
}

TEST_F(SkillsTest, RedBombTakesItsNeighboursAndScoresThemAsOneGroupOfAtMostSixteen) {
    struct Case {
        const char* name;
        int level;
        devhooks::Grid grid;
        int group, victims, score, popup;
    } cases[] = {
        {"12 red with 9 around", 4,
         [] {
             // Red in rows 0-1, columns 0-5; around it column 6 of rows 0-1 and row 2 of columns 0-6.
             devhooks::Grid g = emptyGrid();
             for (int r = 0; r < 2; ++r)
                 for (int c = 0; c < 6; ++c) g[size_t(r)][size_t(c)] = R;
             g[0][6] = B, g[1][6] = W;
             for (int c = 0; c < 7; ++c) g[2][size_t(c)] = c % 2 ? G : B;
             g[0][8] = g[0][9] = Y;  // keeps the round going
             return g;
         }(),
         12, 9, 720 + 405, 500},
        {"10 red with 20 around", 6, redRowInACheckerboard(), 10, 20, 500 + 1280, 320},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        setLevel(R, k.level);
        open(k.grid);
        const int row = k.group == 12 ? 0 : 5;
        tapCell(row, 0);
        ASSERT_TRUE(scene()->round().redBombArmed);
        EXPECT_EQ(int(scene()->round().redGroup.size()), k.group);
        EXPECT_EQ(int(scene()->round().bombVictims.size()), k.victims);
        std::vector<engine::Ptr<DuckNode>> victims(scene()->round().bombVictims.begin(),
                                                   scene()->round().bombVictims.end());
        h.audio().clearCalls();
        tapCell(row, 0);
        EXPECT_EQ(effectCount("sounds/boom.mp3"), 1u);
        EXPECT_TRUE(scene()->round().bombPending());
        EXPECT_EQ(scene()->round().boomCount, k.group - 2) << "the popup of a group two smaller";
        for (auto& v : victims) {
            EXPECT_TRUE(v->silentPop);
            EXPECT_FALSE(v->idleSprite->isVisible());
        }
        h.seconds(0.7);
        EXPECT_EQ(h.config().curTotalScore, 0) << "scored when the blast is over";
        h.seconds(0.1);
        EXPECT_EQ(h.config().curTotalScore, k.score);
        settle();
        for (auto& v : victims) EXPECT_EQ(v->body, nullptr) << "destroyed";
        EXPECT_EQ(effectCount("sounds/pang01.mp3"), 0u) << "blast victims pop without a sound";
        std::vector<engine::Sprite*> popups = harness::imagesOf(scene(), "image/numboom_bg.png");
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(shownNumber(popups[0], kPopupDigit), k.popup);
    }
}

TEST_F(SkillsTest, AbandonedBombDoesNotFire) {
    setLevel(R, 6);
    // Ten red in row 0; above them a yellow pair and a row without pairs.
    devhooks::Grid g = emptyGrid();
    for (int c = 0; c < 10; ++c) g[0][size_t(c)] = R;
    g[1][0] = g[1][1] = Y;
    for (int c = 2; c < 10; ++c) g[1][size_t(c)] = c % 2 ? B : W;
    open(g);
    tapCell(0, 0);
    ASSERT_TRUE(scene()->round().redBombArmed);
    tapCell(1, 0);
    EXPECT_EQ(scene()->round().selectionCount, 2);
    EXPECT_FALSE(scene()->round().redBombArmed) << "another selection clears the bomb";
    EXPECT_TRUE(scene()->round().redGroup.empty());
    EXPECT_TRUE(scene()->round().bombVictims.empty());
    // The red group is no longer selected: a tap on it selects it again instead of firing.
    tapCell(0, 0);
    EXPECT_TRUE(scene()->round().redBombArmed);
    EXPECT_FALSE(scene()->round().bombPending());
    EXPECT_EQ(effectCount("sounds/boom.mp3"), 0u);
    EXPECT_EQ(int(scene()->liveDucks().size()), 20);
}

TEST_F(SkillsTest, BlueRecoloursLevelPlusEightDucksIntoTheMostCommonColour) {
    struct Case {
        const char* name;
        bool manyOthers;
        int changed;
    } cases[] = {{"plenty of other colours", true, 9}, {"only five of other colours", false, 5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        setLevel(B, 1);
        // Fifteen blue in rows 0-1 with five white and red beside them, green above; with many
        // others, a white-red checker of 25 more on top.
        devhooks::Grid g = emptyGrid();
        for (int i = 0; i < 15; ++i) g[size_t(i / 10)][size_t(i % 10)] = B;
        for (int c = 5; c < 10; ++c) g[1][size_t(c)] = c % 2 ? W : R;
        for (int r = 2; r < (k.manyOthers ? 4 : 3); ++r) g[size_t(r)].fill(G);
        if (k.manyOthers)
            for (int i = 0; i < 25; ++i) g[size_t(4 + i / 10)][size_t(i % 10)] = (i + i / 10) % 2 ? W : R;
        open(g);
        const int greensBefore = countColour(colours(), G);
        const int items = h.config().fizzwingCount;
        tapCell(0, 0);
        ASSERT_EQ(scene()->round().selectionCount, 15);
        EXPECT_EQ(scene()->round().blueSkillColour, G);
        h.audio().clearCalls();
        tapCell(0, 0);
        settle();
        EXPECT_EQ(effectCount("sounds/change_color.mp3"), size_t(k.changed));
        EXPECT_EQ(countColour(colours(), G), greensBefore + k.changed);
        EXPECT_EQ(h.config().fizzwingCount, items) << "a skill recolour costs no item";
    }
}

TEST_F(SkillsTest, MostCommonColourTieGoesToTheLowerIndex) {
    // Three green and three white, two yellow: green and white tie, green wins.
    open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "..........", "GWGWGW....", "YBYBRR...."}));
    EXPECT_EQ(Probe::chooseMaxColourDuck(*scene()), G);
    // Selected ducks do not count.
    for (DuckNode* d : scene()->liveDucks())
        if (d->colour == G) d->selected = true;
    EXPECT_EQ(Probe::chooseMaxColourDuck(*scene()), W);
}

TEST_F(SkillsTest, GreenDropsOneDuckOnEveryColumnThatIsNotFull) {
    setLevel(G, 1);
    // Column 0 all green and 4 green at the foot of column 1 (15); column 1 holds 7 more above them;
    // column 2 is full; columns 3..9 are empty.
    devhooks::Grid g = emptyGrid();
    for (int r = 0; r < 11; ++r) g[size_t(r)][0] = G;
    for (int r = 0; r < 4; ++r) g[size_t(r)][1] = G;
    for (int r = 4; r < 11; ++r) g[size_t(r)][1] = r % 2 ? Y : R;
    for (int r = 0; r < 11; ++r) g[size_t(r)][2] = r % 2 ? R : Y;
    open(g);
    tapCell(0, 0);
    ASSERT_TRUE(scene()->round().greenSkillPending);
    const int colour = scene()->round().greenSkillColour;
    EXPECT_GE(colour, 0);
    tapCell(0, 0);
    settle();
    EXPECT_EQ(effectCount("sounds/down.mp3"), 1u);
    const devhooks::Grid after = colours();
    auto height = [&](int c) {
        int n = 0;
        while (n < 11 && after[size_t(n)][size_t(c)] >= 0) ++n;
        return n;
    };
    EXPECT_EQ(height(0), 1) << "an emptied column gets one";
    EXPECT_EQ(after[0][0], colour);
    EXPECT_EQ(height(1), 8) << "seven left, one dropped on top";
    EXPECT_EQ(after[7][1], colour);
    EXPECT_EQ(height(2), 11) << "a full column gets none";
    for (int c = 3; c < 10; ++c) EXPECT_EQ(height(c), 1) << "column " << c;
}

TEST_F(SkillsTest, RecolourCountFromADamagedLevelStaysInRange) {
    // The count comes from a stored attribute level: the largest int recolours every other duck, a
    // negative one none, and neither overflows.
    open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "..........", "GWGWGW....", "YBYBRR...."}));
    Probe::changeMaxColourDucks(*scene(), G, -5);
    EXPECT_EQ(countColour(colours(), G), 3);
    Probe::changeMaxColourDucks(*scene(), G, std::numeric_limits<int>::max());
    EXPECT_EQ(countColour(colours(), G), 12);
}

TEST_F(SkillsTest, SkillBonusesStopAtTheLargestScore) {
    // A continued run can bring any stored score: the bonuses saturate instead of wrapping.
    struct Case {
        int colour, level;
    } cases[] = {{Y, 4}, {W, 6}};
    for (const Case& k : cases) {
        SCOPED_TRACE("colour " + std::to_string(k.colour));
        setLevel(k.colour, k.level);
        open(block(k.colour, 15));
        h.config().setCurTotalScore(std::numeric_limits<int>::max() - 2000);
        tapCell(0, 0);
        tapCell(0, 0);
        runUntil([&] { return !scene()->round().yellowSkillPending && !scene()->round().whiteSkillPending; },
                 200);
        EXPECT_EQ(h.config().curTotalScore, std::numeric_limits<int>::max());
        h.seconds(1.0);
        EXPECT_EQ(scene()->scoreShown(), std::numeric_limits<int>::max());
    }
}
