// Shared by the More tests: playing the daily lake through the harness with plain taps.
#pragma once

#include <gtest/gtest.h>

#include "board/DuckNode.h"
#include "gameplay/FizzwingScene.h"
#include "gameplay_fixture.h"
#include "harness.h"
#include "more/DailyLake.h"
#include "more/DailySummaryScene.h"

namespace more_test {

inline bool boardStill(FizzwingScene* s) {
    if (!s->round().boardActive || s->round().roundEnding() || s->isBoardBusy()) return false;
    for (DuckNode* d : s->liveDucks()) {
        if (d->movingVertically || d->movingHorizontally || d->hopping) return false;
        const engine::Vec2 p = d->boardPosition();
        if (p.x != float(d->targetX) || p.y != float(d->targetY)) return false;
    }
    return true;
}

/// The lowest, then leftmost, cell of a group of two or more; row -1 when none.
inline std::pair<int, int> firstGroup(FizzwingScene* s) {
    for (int r = 0; r < FizzwingScene::kRows; ++r)
        for (int c = 0; c < FizzwingScene::kColumns; ++c) {
            DuckNode* d = s->duckAt(r, c);
            if (!d) continue;
            DuckNode* right = c + 1 < FizzwingScene::kColumns ? s->duckAt(r, c + 1) : nullptr;
            DuckNode* up = r + 1 < FizzwingScene::kRows ? s->duckAt(r + 1, c) : nullptr;
            if ((right && right->colour == d->colour) || (up && up->colour == d->colour)) return {r, c};
        }
    return {-1, -1};
}

/// Pops the first group (a tap to select, a tap to pop) whenever the board is still, until the scene
/// `Done` runs. Returns the sizes and colours popped.
template <class Done>
std::vector<std::pair<int, int>> playUntil(GameHarness& h, int maxFrames = 60 * 60 * 30) {
    std::vector<std::pair<int, int>> pops;
    // The scene change of a start takes a frame and a fade.
    for (int f = 0; f < 120 && h.running() != FizzwingScene::instance(); ++f) h.frames(1);
    for (int f = 0; f < maxFrames; ++f) {
        if (h.runningAs<Done>()) return pops;
        FizzwingScene* s = FizzwingScene::instance();
        if (s && h.running() == s && boardStill(s)) {
            auto [r, c] = firstGroup(s);
            if (r >= 0) {
                const int colour = s->duckAt(r, c)->colour;
                const engine::Vec2 p = gameplay_test::cellCentre(r, c);
                h.tap(p.x, p.y);
                const int n = s->round().selectionCount;
                h.tap(p.x, p.y);
                pops.push_back({n, colour});
                continue;
            }
        }
        h.frames(1);
    }
    ADD_FAILURE() << "the level did not end";
    return pops;
}

inline std::vector<std::pair<int, int>> playDaily(GameHarness& h) {
    return playUntil<DailySummaryScene>(h);
}

}  // namespace more_test
