// Whole levels on random boards, and leaving the scene in the middle of things: every teardown path
// frees each duck, sprite and body once (run under AddressSanitizer and LeakSanitizer).
#include <algorithm>

#include "board/BoardRules.h"
#include "engine/core/scene.h"
#include "gameplay_fixture.h"
#include "scenes/SummaryScene.h"

using namespace gameplay_test;

namespace {

/// The cell of the largest group on the board, or (-1, -1) when there is none.
std::pair<int, int> largestGroup(const devhooks::Grid& g) {
    std::pair<int, int> best{-1, -1};
    size_t bestSize = 1;
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 10; ++c) {
            if (g[size_t(r)][size_t(c)] < 0) continue;
            auto group = board::floodGroup(g, r, c, g[size_t(r)][size_t(c)], [](int v) { return v; });
            if (group.size() > bestSize) bestSize = group.size(), best = {r, c};
        }
    return best;
}

}  // namespace

class LevelTest : public GameplayTest {
  protected:
    /// Plays the current round by popping the largest group until the round ends. Returns the pops.
    int playRound() {
        int pops = 0;
        runUntil([&] { return scene()->round().boardActive; }, 400);
        settle();
        while (!scene()->round().roundEnding() && pops < 200) {
            auto [r, c] = largestGroup(colours());
            if (r < 0) break;
            tapCell(r, c);
            EXPECT_GE(scene()->round().selectionCount, 2);
            tapCell(r, c);
            ++pops;
            settle();
        }
        return pops;
    }
};

TEST_F(LevelTest, SeededLevelPlaysRoundAfterRound) {
    ASSERT_TRUE(devhooks::openLevel(1, 1));
    h.frames(1);
    FizzwingScene* level = scene();
    ASSERT_NE(level, nullptr);
    int score = 0;
    int pops = playRound();
    EXPECT_GT(pops, 5);
    EXPECT_TRUE(level->round().roundEnding());
    EXPECT_GT(h.config().curTotalScore, score);
    EXPECT_EQ(level->liveDucks().size(), size_t(level->round().remainingCount));
    score = h.config().curTotalScore;
    ASSERT_GE(score, 1000) << "the seeded board passes round 1";
    h.seconds(6.6);
    ASSERT_EQ(scene(), level) << "round 2 in the same scene";
    EXPECT_EQ(h.config().smallLevel, 2);
    playRound();
    EXPECT_TRUE(level->round().roundEnding());
    h.seconds(6.6);
    EXPECT_NE(h.runningAs<SummaryScene>(), nullptr) << "two rounds in level 1-1, then the summary";
    EXPECT_EQ(scene(), nullptr);
}

TEST_F(LevelTest, ReopeningTheLevelMidPopKeepsTheNewSceneAsInstance) {
    open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "YYYYYYYYYY", "RRRRRRRRRR", "BBBBBBBBBB"}));
    FizzwingScene* old = scene();
    tapCell(0, 0);
    tapCell(0, 0);  // ten ducks waiting to pop, their bodies and sprites still in the old scene
    ASSERT_TRUE(old->round().popPending());
    ASSERT_TRUE(devhooks::openLevel(1, 1));
    FizzwingScene* fresh = scene();
    ASSERT_NE(fresh, old);
    h.frames(3);  // the old scene is replaced and freed
    EXPECT_EQ(FizzwingScene::instance(), fresh);
    EXPECT_EQ(h.running(), fresh);
    runUntil([&] { return fresh->round().boardActive; }, 400);
    EXPECT_EQ(fresh->liveDucks().size(), 110u);
}

TEST_F(LevelTest, LeavingTheSceneInEveryBusyStateFreesTheBoard) {
    // Leaving by replacement at each moment a board holds ducks in some transient state.
    const char* states[] = {"pop wait", "falling", "bomb delay", "blinking"};
    for (const char* state : states) {
        SCOPED_TRACE(state);
        if (std::string(state) == "bomb delay") h.config().setRedLevelCount(1);
        if (std::string(state) == "blinking")
            open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                         "..........", "..........", "..........", "..........", "RBRBRBRBRB"}));
        else
            open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                         "..........", "..........", "BYBYBYBYBY", "RRRRRRRRRR", "RRRRRYBYBY"}));
        FizzwingScene* s = scene();
        if (std::string(state) != "blinking") {
            tapCell(0, 0);
            tapCell(0, 0);
        }
        if (std::string(state) == "falling")
            runUntil([&] { return s->round().gridDirty() || s->round().settlePending(); }, 60);
        if (std::string(state) == "falling") h.frames(3);
        engine::SceneManager::instance().replaceScene(engine::Scene::create());
        h.frames(2);
        EXPECT_EQ(FizzwingScene::instance(), nullptr);
    }
}

TEST_F(LevelTest, ContinuingASavedRunStartsAtItsRound) {
    h.config().setContinue(true);
    h.config().setXMLCurLevel(1);
    h.config().setXMLContinueCount(1);
    h.config().setXMLLevel(2);
    h.config().setXMLCurScore(1500);
    h.config().setXMLMissionTwoC(true);
    h.config().setXMLMissionThreeC(true);
    ASSERT_TRUE(devhooks::openLevel(1, 1));
    EXPECT_EQ(h.config().smallLevel, 2);
    EXPECT_EQ(h.config().curTotalScore, 1500);
    EXPECT_EQ(h.config().xmlContinueCount, 0);
    EXPECT_EQ(scene()->level().missionsLeft, 1);
    EXPECT_EQ(scene()->round().currentTarget, 3000);
    // The count is used up: the next continue of the level starts over.
    ASSERT_TRUE(devhooks::openLevel(1, 1));
    EXPECT_EQ(h.config().smallLevel, 1);
    EXPECT_EQ(h.config().curTotalScore, 0);
    EXPECT_EQ(h.config().xmlContinueCount, 2);
    EXPECT_FALSE(h.config().isContinue);
    // Without continue a level starts at round 1 with six continues.
    ASSERT_TRUE(devhooks::openLevel(1, 1));
    EXPECT_EQ(h.config().smallLevel, 1);
    EXPECT_EQ(h.config().xmlContinueCount, 6);
    h.frames(2);
}

namespace {

struct Outcome {
    devhooks::Grid endBoard{}, nextBoard{};
    int score = 0, pops = 0;
};

/// Opens level 1-1 on a fresh harness with `seed` and pops the largest group until round 1 ends.
Outcome playSeeded(uint32_t seed) {
    GameHarness::Options options;
    options.seed = seed;
    GameHarness h(options);
    Outcome out;
    if (!devhooks::openLevel(1, 1)) return out;
    FizzwingScene* s = FizzwingScene::instance();
    auto colours = [&] {
        devhooks::Grid g{};
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 10; ++c)
                g[size_t(r)][size_t(c)] = s->duckAt(r, c) ? s->duckAt(r, c)->colour : -1;
        return g;
    };
    h.seconds(7);
    while (!s->round().roundEnding() && out.pops < 200) {
        auto [r, c] = largestGroup(colours());
        if (r < 0) break;
        const engine::Vec2 p = cellCentre(r, c);
        h.tap(p.x, p.y);
        h.tap(p.x, p.y);
        h.seconds(2.5);
        ++out.pops;
    }
    out.endBoard = colours();
    out.score = h.config().curTotalScore;
    h.seconds(14);
    // A failed round hands over to the summary: then there is no next board.
    s = FizzwingScene::instance();
    if (s) out.nextBoard = colours();
    return out;
}

}  // namespace

TEST(LevelDeterminism, ASeedReplaysTheSameBoardsAndScore) {
    const Outcome a = playSeeded(7), b = playSeeded(7), other = playSeeded(8);
    EXPECT_GT(a.pops, 5);
    EXPECT_GE(a.score, 1000) << "round 2 follows";
    EXPECT_EQ(a.pops, b.pops);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.endBoard, b.endBoard);
    EXPECT_EQ(a.nextBoard, b.nextBoard);
    EXPECT_NE(a.nextBoard, other.nextBoard) << "another seed, another board";
}
