// Selecting and popping on the real board: the group a tap selects, the pop order and timing of a
// group, refused touches while the board is busy, compaction and closing of columns.
#include <algorithm>
#include <cstdio>

#include "app/DumpViews.h"
#include "game/scene_probe.h"
#include "gameplay_fixture.h"

using namespace gameplay_test;

namespace {
using Probe = FizzwingSceneProbe;
// The last string is row 0. The yellow group stands at (1,1), (2,1), (3,1) and (1,2), given as
// row, column; none of the other seven ducks has a side neighbour of its own colour, so tapping
// one of them finds no group.
const Picture kLShape = {"..........", "..........", "..........", "..........", "..........", "..........",
                         "..........", ".Y........", ".YB.......", "RYYB......", "BRBR......"};
}  // namespace

TEST_F(GameplayTest, FirstTapSelectsTheGroupAndLiftsIt) {
    open(gridOf(kLShape));
    DuckNode* corner = scene()->duckAt(1, 1);
    // Read before the tap, because selecting moves the duck and the later checks measure against
    // this height.
    const float restY = corner->boardPosition().y;
    tapCell(1, 1);
    EXPECT_EQ(scene()->round().selectionCount, 4);
    for (auto [r, c] : {std::pair{1, 1}, {2, 1}, {3, 1}, {1, 2}}) {
        DuckNode* d = scene()->duckAt(r, c);
        EXPECT_TRUE(d->selected);
        EXPECT_TRUE(d->lifted);
        EXPECT_TRUE(d->selectSprite->isVisible());
        EXPECT_FALSE(d->idleSprite->isVisible());
    }
    // The red duck right below the tapped one stays out: touching the group is not enough, the
    // colour must match.
    EXPECT_FALSE(scene()->duckAt(0, 1)->selected);
    EXPECT_TRUE(Probe::pieces(*scene()).hintPanel->isVisible());
    // Lifted by 10 and sunk back by 1 a frame: two frames of the tap have passed.
    EXPECT_EQ(corner->boardPosition().y, restY + 8.f);
    // Two frames have taken 2 off the lift of 10; these eight take the remaining 8, so the height
    // must match exactly again.
    h.frames(8);
    EXPECT_EQ(corner->boardPosition().y, restY);
    EXPECT_FALSE(scene()->isBoardBusy()) << "a sinking selection does not block touches";

    // A lone duck: nothing selected, the earlier selection cleared, the hint hidden.
    tapCell(0, 0);
    // The count is 1 although no duck is marked as selected, so a count above zero does not by
    // itself prove a selection.
    EXPECT_EQ(scene()->round().selectionCount, 1);
    EXPECT_FALSE(corner->selected);
    EXPECT_FALSE(scene()->duckAt(0, 0)->selected);
    EXPECT_FALSE(Probe::pieces(*scene()).hintPanel->isVisible());
}

// The place k in the order sets the wait: 0, 0.1, 0.2 and 0.3 s for the four ducks. The order
// starts at the tapped duck, goes up its column and then to the right.
TEST_F(GameplayTest, LShapedGroupPopsInFillOrderATenthOfASecondApart) {
    open(gridOf(kLShape));
    // Held so the test may look at them after they popped.
    engine::Ptr<DuckNode> order[4] = {scene()->duckAt(1, 1), scene()->duckAt(2, 1), scene()->duckAt(3, 1),
                                      scene()->duckAt(1, 2)};
    tapCell(1, 1);
    settle();
    h.audio().clearCalls();
    const engine::Vec2 p = cellCentre(1, 1);
    h.press(p.x, p.y);  // the second tap
    for (int k = 0; k < 4; ++k) {
        // The press has already run a frame, so the first duck may have popped by now; a negative
        // life is therefore accepted in place of a scheduled pop.
        EXPECT_TRUE(order[k]->popScheduled || order[k]->life < 0) << k;
        EXPECT_NEAR(order[k]->popDelay, 0.1f * float(k), 1e-6) << k;
    }
    // 11 ducks less the group of 4. They leave the list before their delays run out, so the list
    // cannot be used to see whether pops are outstanding.
    EXPECT_EQ(scene()->liveDucks().size(), 7u) << "the group left the live list at once";
    EXPECT_TRUE(scene()->isBoardBusy());

    std::vector<std::pair<std::string, int>> pops;
    // Each pass reads the log before it advances, so frame 0 holds the sound made during the press
    // itself. The loop runs past the last pop, due after 0.3 s or 18 frames.
    for (int frame = 0; frame <= 30; ++frame) {
        for (const auto& path : h.audio().effectPaths())
            if (path.rfind("sounds/pang", 0) == 0) pops.emplace_back(path, frame);
        // Emptying the log after reading it counts a sound once, under the frame it came in.
        h.audio().clearCalls();
        h.frames(1);
    }
    ASSERT_EQ(pops.size(), 4u);
    EXPECT_EQ(pops[0], (std::pair<std::string, int>{"sounds/pang01.mp3", 0}))
        << "the tapped duck pops at once";
    EXPECT_EQ(pops[1].first, "sounds/pang02.mp3");
    EXPECT_EQ(pops[2].first, "sounds/pang03.mp3");
    EXPECT_EQ(pops[3].first, "sounds/pang04.mp3");
    EXPECT_NEAR(pops[3].second, 18, 1) << "the last one 0.3 s later";
    // 5 x 4 x 4 = 80 for a group of four.
    EXPECT_EQ(h.config().curTotalScore, 80);
}

TEST_F(GameplayTest, TouchesAreRefusedWhileTheBoardIsBusy) {
    // Column 0: a yellow pair under a green pair; column 1: a blue pair.
    open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "G.........", "G.........", "YB........", "YB........"}));
    // A touch right on a live duck, straight into the scene's handler: refused means not taken.
    auto refused = [&](const char* state) {
        // A failed ASSERT leaves just this lambda; the test body goes on to the next state.
        ASSERT_FALSE(scene()->liveDucks().empty()) << state;
        engine::Touch touch;
        // Touch points are twice the board's units: column 0 is centred at x 16 on the board and
        // at 32 for a touch.
        touch.location_ = scene()->liveDucks().front()->boardPosition() * 2.f;
        engine::TouchEvent event;
        const size_t taps = countEffect("sounds/tap.mp3");
        // Called directly because the return value tells whether the touch was taken, which a tap
        // through the harness does not report.
        EXPECT_FALSE(scene()->onTouchBegan(&touch, &event)) << state;
        EXPECT_TRUE(inspect::board()["busy"].get<bool>()) << state;
        EXPECT_EQ(countEffect("sounds/tap.mp3"), taps) << state;
    };
    tapCell(0, 0);
    const engine::Vec2 p = cellCentre(0, 0);
    h.press(p.x, p.y);
    // Press and release run one frame apiece, less than the 0.1 s (6 frames) the second yellow
    // waits, so a pop is still outstanding.
    h.release(p.x, p.y);
    ASSERT_TRUE(scene()->round().popPending());
    refused("pop wait");
    // The cell can be empty until a green lands in it, so the null test has to come before the
    // flag is read.
    runUntil([&] { return scene()->duckAt(0, 0) && scene()->duckAt(0, 0)->accelerating; }, 60);
    refused("falling");
    settle();

    // The greens now fill column 0; popping them empties it and column 1 slides over.
    tapCell(0, 0);
    tapCell(0, 0);
    // Column 0 is empty until the blues arrive from the right, hence the null test again.
    runUntil([&] { return scene()->duckAt(0, 0) && scene()->duckAt(0, 0)->movingHorizontally; }, 200);
    EXPECT_EQ(scene()->duckAt(0, 0)->colour, board::Blue);
    refused("sliding");
    settle();
    EXPECT_FALSE(inspect::board()["busy"].get<bool>());
    engine::Touch touch;
    touch.location_ = cellCentre(0, 0);
    engine::TouchEvent event;
    EXPECT_TRUE(scene()->onTouchBegan(&touch, &event)) << "still again: taken";
    EXPECT_EQ(scene()->round().selectionCount, 2);
}

TEST_F(GameplayTest, ArmedRedBombRefusesTouchesUntilItGoesOff) {
    h.config().setRedLevelCount(1);  // a red group of 15 fires the bomb
    open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "BYBYBYBYBY", "RRRRRRRRRR", "RRRRRYBYBY"}));
    // Ten reds in row 1 and five in row 0 make exactly 15, so the first tap selects the group and
    // arms the bomb as well.
    tapCell(0, 0);
    EXPECT_EQ(scene()->round().selectionCount, 15);
    EXPECT_TRUE(scene()->round().redBombArmed);
    EXPECT_EQ(scene()->round().redGroup.size(), 15u);
    // Side and corner neighbours that are not red, each once: row 2 (10) and row 0 columns 5..9 (5).
    EXPECT_EQ(scene()->round().bombVictims.size(), 15u);
    // The second tap turns the armed state into a pending one: the armed flag drops and the boom
    // sounds once, while the board stays busy.
    tapCell(0, 0);
    EXPECT_TRUE(scene()->round().bombPending());
    EXPECT_FALSE(scene()->round().redBombArmed);
    EXPECT_EQ(countEffect("sounds/boom.mp3"), 1u);
    EXPECT_TRUE(scene()->isBoardBusy());
    const size_t taps = countEffect("sounds/tap.mp3");
    tapCell(2, 0);
    EXPECT_EQ(countEffect("sounds/tap.mp3"), taps) << "bomb delay";
}

TEST_F(GameplayTest, RedGroupBelowItsThresholdOnlySelects) {
    h.config().setRedLevelCount(1);
    // One red fewer than in the test above: 10 + 4 = 14, just under the threshold, with a yellow
    // at (0,4) in the fifth one's place.
    open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "BYBYBYBYBY", "RRRRRRRRRR", "RRRRYBYBYB"}));
    tapCell(0, 0);
    EXPECT_EQ(scene()->round().selectionCount, 14);
    EXPECT_FALSE(scene()->round().redBombArmed);
    EXPECT_TRUE(scene()->round().redGroup.empty());
    EXPECT_TRUE(scene()->duckAt(0, 0)->selectSprite->isVisible());
    EXPECT_FALSE(scene()->duckAt(0, 0)->skillSprite->isVisible());
}

TEST_F(GameplayTest, ColumnsCompactKeepingTheirOrder) {
    // Column 4 holds ducks in rows 0, 3 and 7 only; the yellow pair pops elsewhere.
    open(gridOf({"..........", "..........", "..........", "....G.....", "..........", "..........",
                 "..........", "....B.....", "..........", "..........", "YY..R....."}));
    // The node pointers are kept to show that the same ducks move down, in the same order, and are
    // not replaced by new ones.
    DuckNode* r0 = scene()->duckAt(0, 4);
    DuckNode* r3 = scene()->duckAt(3, 4);
    DuckNode* r7 = scene()->duckAt(7, 4);
    ASSERT_TRUE(r0 && r3 && r7);
    tapCell(0, 0);
    tapCell(0, 0);
    settle();
    // Columns 0 to 3 are empty now, so column 4 closes up to column 0.
    EXPECT_EQ(scene()->duckAt(0, 0), r0);
    EXPECT_EQ(scene()->duckAt(1, 0), r3);
    EXPECT_EQ(scene()->duckAt(2, 0), r7);
    EXPECT_EQ(r7->row, 2);
    EXPECT_EQ(r7->column, 0);
    EXPECT_EQ(r7->boardPosition().x, 16.f);
    EXPECT_EQ(r7->boardPosition().y, 135.f);
    for (int r = 3; r < 11; ++r) EXPECT_EQ(scene()->duckAt(r, 0), nullptr);
    EXPECT_EQ(scene()->liveDucks().size(), 3u);
}

TEST_F(GameplayTest, SeveralEmptyColumnsCloseAtOnce) {
    // Columns 2 and 3 are empty from the start; popping column 0 empties it too.
    open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "..........", "YB..GBRWRW", "YR..RGWRWR"}));
    // Column 1 moves one place to the left, columns 4 to 9 move three: over the two old gaps and
    // the new one.
    tapCell(0, 0);
    tapCell(0, 0);
    settle();
    const auto g = colours();
    const std::vector<int> row0(g[0].begin(), g[0].end()), row1(g[1].begin(), g[1].end());
    // Yellow is 0, red 1, blue 2, green 3, white 4 and an empty cell -1. Row 0 without columns 0,
    // 2 and 3 reads R R G W R W R, which gives 1 1 3 4 1 4 1.
    EXPECT_EQ(row0, (std::vector<int>{1, 1, 3, 4, 1, 4, 1, -1, -1, -1}));
    EXPECT_EQ(row1, (std::vector<int>{2, 3, 2, 1, 4, 1, 4, -1, -1, -1}));
    for (DuckNode* d : scene()->liveDucks()) EXPECT_EQ(d->boardPosition().x, float(32 * d->column + 16));
}

TEST_F(GameplayTest, InspectionShowsTheBoard) {
    // Has to be asked before open(), which brings up the scene.
    EXPECT_TRUE(inspect::board().is_null()) << "no gameplay scene yet";
    open(gridOf(kLShape));
    tapCell(1, 1);
    const auto b = inspect::board();
    ASSERT_TRUE(b.is_object());
    EXPECT_EQ(b["grid"].size(), 11u);
    // Grid rows count from the bottom, so index 1 is "RYYB": 1, 0, 0, 2 and six empty cells.
    EXPECT_EQ(b["grid"][1], (nlohmann::json{1, 0, 0, 2, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(b["grid"][0][0], 2);
    EXPECT_EQ(b["ducks"], 11);
    EXPECT_EQ(b["score"], 0);
    EXPECT_EQ(b["round"], 1);
    EXPECT_EQ(b["target"], 1000);
    EXPECT_EQ(b["selection"], 4);
    EXPECT_EQ(b["active"], true);
    EXPECT_EQ(b["busy"], false);
    EXPECT_EQ(b["ending"], false);
}

TEST_F(GameplayTest, PopSoundsRiseWithTheOrderAndStopAtFifteen) {
    open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "RBRBRBRBRB", "YYYYYYYYYY", "YYYYYYYYYY"}));
    tapCell(0, 0);
    ASSERT_EQ(scene()->round().selectionCount, 20);
    h.audio().clearCalls();
    tapCell(0, 0);
    // The 20th duck waits 19 x 0.1 = 1.9 s, so 2.5 s covers the whole group.
    h.seconds(2.5);
    std::vector<std::string> pangs;
    for (const auto& p : h.audio().effectPaths())
        if (p.rfind("sounds/pang", 0) == 0) pangs.push_back(p);
    ASSERT_EQ(pangs.size(), 20u);
    for (int k = 0; k < 20; ++k) {
        char expected[32];
        // The number is the place plus one up to k = 13 (pang14); the last six ducks, k = 14 to
        // 19, share pang15.
        std::snprintf(expected, sizeof expected, "sounds/pang%02d.mp3", k < 14 ? k + 1 : 15);
        EXPECT_EQ(pangs[size_t(k)], expected) << "duck " << k;
    }
    EXPECT_EQ(h.config().curTotalScore, 2000) << "5 x 20 x 20";
}
