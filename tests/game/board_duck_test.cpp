// Ducks on the real board: arrival, hop and fall, slides, the hit square, dying off the board, and
// that resting ducks stay exactly on their cells.
#include <box2d/box2d.h>

#include <algorithm>
#include <map>

#include "board/Helper.h"
#include "game/scene_probe.h"
#include "gameplay_fixture.h"

using namespace gameplay_test;

namespace {
using Probe = FizzwingSceneProbe;

/// Columns of one colour each: pairs everywhere, so the round never ends by itself.
devhooks::Grid stripes() {
    devhooks::Grid g{};
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 10; ++c) g[size_t(r)][size_t(c)] = c % board::kColours;
    return g;
}

}  // namespace

TEST_F(GameplayTest, DucksFlyInFromAboveAndTheTopRowLandsLast) {
    ASSERT_TRUE(devhooks::openLevel(1, 1));
    ASSERT_TRUE(devhooks::setNextBoard(stripes()));
    h.frames(1);
    const int introFrames = runUntil([&] { return scene()->round().boardActive; }, 400);
    // The intro runs 2.72 s before the board starts.
    EXPECT_NEAR(introFrames, 2.72 * 60, 2);
    ASSERT_EQ(scene()->liveDucks().size(), 110u);

    std::map<DuckNode*, int> landedAt;
    for (DuckNode* d : scene()->liveDucks()) {
        const engine::Vec2 p = d->boardPosition();
        // Created at twice the cell: x slides first (this frame's fall is overridden), so y is the start.
        const float low = float(2 * (96 * d->row + 500)), high = float(2 * (96 * d->row + 563));
        EXPECT_GE(p.y, low) << "row " << d->row;
        EXPECT_LE(p.y, high) << "row " << d->row;
        if (d->row == 10) {
            EXPECT_GE(p.y, 2920.f);
            EXPECT_LE(p.y, 3046.f);
        }
    }
    for (int frame = 1; frame < 600 && landedAt.size() < 110; ++frame) {
        h.frames(1);
        for (DuckNode* d : scene()->liveDucks()) {
            const engine::Vec2 p = d->boardPosition();
            if (!landedAt.count(d) && !d->movingVertically && !d->movingHorizontally &&
                p.y == float(d->targetY))
                landedAt[d] = frame;
        }
    }
    ASSERT_EQ(landedAt.size(), 110u);
    int lastFrame = 0, lastRow = -1;
    int lastInColumn[10] = {}, rowTenInColumn[10] = {};
    for (auto [d, f] : landedAt) {
        if (f > lastFrame) lastFrame = f, lastRow = d->row;
        if (d->row < 10) lastInColumn[d->column] = std::max(lastInColumn[d->column], f);
        if (d->row == 10) rowTenInColumn[d->column] = f;
        EXPECT_EQ(d->boardPosition().x, float(32 * d->column + 16));
        EXPECT_EQ(d->boardPosition().y, float(32 * d->row + 16 + 55));
    }
    for (int c = 0; c < 10; ++c)
        EXPECT_GT(rowTenInColumn[c], lastInColumn[c]) << "row 10 lands last in column " << c;
    EXPECT_EQ(lastRow, 10) << "the very last duck to land is a row-10 duck";
    EXPECT_EQ(countEffect("sounds/landing.mp3"), 110u) << "each arriving duck lands with a sound once";
    EXPECT_EQ(countEffect("sounds/landing2.mp3"), 0u);
}

TEST_F(GameplayTest, ArrivingDuckSlidesBeforeItFalls) {
    ASSERT_TRUE(devhooks::openLevel(1, 1));
    ASSERT_TRUE(devhooks::setNextBoard(stripes()));
    h.frames(1);
    runUntil([&] { return scene()->round().boardActive; }, 400);
    DuckNode* duck = scene()->duckAt(0, 9);
    ASSERT_NE(duck, nullptr);
    engine::Vec2 start = duck->boardPosition();
    int slideFrames = 0;
    while (duck->boardPosition().x > float(duck->targetX) || duck->movingHorizontally) {
        EXPECT_EQ(duck->boardPosition().y, start.y) << "no height lost during the slide";
        h.frames(1);
        ASSERT_LT(++slideFrames, 60);
    }
    // 608 -> 304 units at 10 a frame, with a last snap onto the column.
    EXPECT_EQ(slideFrames, 31);
    EXPECT_EQ(duck->boardPosition().x, 304.f);
    const float afterSlide = duck->boardPosition().y;
    h.frames(1);
    EXPECT_EQ(duck->boardPosition().y, afterSlide - 12.f) << "then it falls at 12 units a frame";
}

TEST_F(GameplayTest, HopThenAcceleratingFallAndOneLandingSoundPerColumn) {
    // A yellow pair at the bottom of columns 0 and 1; above them alternating colours without pairs.
    open(gridOf({"RB........", "BR........", "RB........", "BR........", "RB........", "BR........",
                 "RB........", "BR........", "RB........", "BR........", "YY........"}));
    DuckNode* top = scene()->duckAt(10, 0);
    ASSERT_NE(top, nullptr);
    h.audio().clearCalls();
    tapCell(0, 0);
    tapCell(0, 0);
    std::vector<float> ys{top->boardPosition().y};
    for (int i = 0; i < 120 && top->body; ++i) {
        h.frames(1);
        ys.push_back(top->boardPosition().y);
    }
    std::vector<int> steps;
    for (size_t i = 1; i < ys.size(); ++i) steps.push_back(int(ys[i] - ys[i - 1]));
    // Drop the wait before the grid changed and the rest after landing.
    auto first = std::find_if(steps.begin(), steps.end(), [](int s) { return s != 0; });
    auto last = std::find_if(steps.rbegin(), steps.rend(), [](int s) { return s != 0; }).base();
    std::vector<int> motion(first, last);
    // Hop up 10, 9, 8, 7 to one cell above, a still frame, then the fall 0, 1, 2 ... 9, 9 and the snap
    // from one step below the target (row 9 at 359) back onto it.
    const std::vector<int> expected{10, 9, 8, 7, 0, 0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -9, -9, -9, 6};
    EXPECT_EQ(motion, expected);
    EXPECT_EQ(top->boardPosition().y, 359.f);
    EXPECT_EQ(top->row, 9);
    settle();
    EXPECT_EQ(countEffect("sounds/landing2.mp3"), 2u) << "two columns fell, one sound each";
    EXPECT_EQ(countEffect("sounds/landing.mp3"), 0u);
}

TEST_F(GameplayTest, HitSquareIs62PointsFromTheCellCorner) {
    open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "..........", "RBRBRBRBRB", "YYRBRBRBRB"}));
    // Cell (0, 0) spans x 0..64 and y 110..174 on screen.
    struct Case {
        float dx, dy;
        bool hit;
    } cases[] = {{0, 0, true},    {1, 1, true},    {62, 62, true},  {62, 30, true},
                 {63, 30, false}, {30, 63, false}, {63, 63, false}, {-1, 30, false}};
    for (const Case& k : cases) {
        Probe::clearAllSelection(*scene());
        Probe::round(*scene()).selectionCount = 0;
        settle();
        h.tap(k.dx, 110.f + k.dy);
        EXPECT_EQ(scene()->duckAt(0, 0)->selected, k.hit) << "at (" << k.dx << ", " << k.dy << ")";
        EXPECT_EQ(scene()->round().selectionCount, k.hit ? 2 : 0) << "at (" << k.dx << ", " << k.dy << ")";
    }
}

TEST_F(GameplayTest, ResestingDucksStayExactlyOnTheirCells) {
    open(stripes());
    // Through a selection, a pop, the fall and a column slide.
    tapCell(0, 0);
    tapCell(0, 0);
    settle();
    for (int frame = 0; frame < 300; ++frame) {
        h.frames(1);
        if (frame % 50) continue;
        for (DuckNode* d : scene()->liveDucks()) {
            ASSERT_EQ(d->boardPosition().x, float(32 * d->column + 16));
            ASSERT_EQ(d->boardPosition().y, float(32 * d->row + 16 + 55));
            ASSERT_EQ(d->idleSprite->getPosition(), d->boardPosition() * 2.f) << "sprites follow the body";
        }
    }
    // Ducks never touch each other in the world: not a single contact exists.
    EXPECT_EQ(Probe::world(*scene())->GetContactCount(), 0);
}

TEST_F(GameplayTest, DuckPushedRightOfTheScreenDiesAfterTwentyFrames) {
    open(stripes());
    DuckNode* duck = scene()->duckAt(5, 5);
    ASSERT_NE(duck, nullptr);
    duck->moveBodyTo(2000.f, float(duck->targetY));
    h.frames(20);
    EXPECT_EQ(duck->life, 0.f) << "100 a frame from 2000";
    EXPECT_NE(duck->body, nullptr);
    engine::Ptr<DuckNode> keep(duck);
    h.frames(1);
    EXPECT_EQ(duck->body, nullptr);
    EXPECT_EQ(scene()->duckAt(5, 5), nullptr);
    EXPECT_EQ(std::count(scene()->liveDucks().begin(), scene()->liveDucks().end(), duck), 0)
        << "no longer live";
    EXPECT_EQ(scene()->liveDucks().size(), 109u);
    h.frames(5);  // and nothing touches it afterwards
}
