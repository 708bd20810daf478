// Shared fixture of the board and gameplay tests: a launched harness with a gameplay scene opened
// directly on a board laid out from a picture of rows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/DevHooks.h"
#include "board/BoardRules.h"
#include "board/DuckNode.h"
#include "gameplay/FizzwingScene.h"
#include "harness.h"

namespace gameplay_test {

/// 11 rows drawn top (row 10) first, 10 cells each: Y R B G W for the colours, '.' for no duck.
using Picture = std::array<const char*, 11>;

inline devhooks::Grid gridOf(const Picture& rows) {
    devhooks::Grid g{};
    for (int i = 0; i < 11; ++i) {
        const std::string line = rows[size_t(i)];
        for (int c = 0; c < 10; ++c) {
            const char ch = c < int(line.size()) ? line[size_t(c)] : '.';
            const std::string colours = "YRBGW";
            const auto k = colours.find(ch);
            g[size_t(10 - i)][size_t(c)] = k == std::string::npos ? -1 : int(k);
        }
    }
    return g;
}

/// A full board where no two side neighbours share a colour (no group anywhere).
inline devhooks::Grid noPairs() {
    devhooks::Grid g{};
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 10; ++c) g[size_t(r)][size_t(c)] = (r + 2 * c) % board::kColours;
    return g;
}

/// Screen point at the centre of a cell's 64-point square.
inline engine::Vec2 cellCentre(int row, int column) {
    const auto [x, y] = board::cellOnScreen(row, column, 0.f);
    return {x, y};
}

class GameplayTest : public ::testing::Test {
  protected:
    GameHarness h;

    FizzwingScene* scene() const { return FizzwingScene::instance(); }

    /// Opens map/level on `grid` and runs until the intro is over and every duck has landed.
    void open(const devhooks::Grid& grid, int map = 1, int level = 1) {
        ASSERT_TRUE(devhooks::openLevel(map, level));
        ASSERT_TRUE(devhooks::setNextBoard(grid));
        h.frames(1);
        ASSERT_EQ(h.running(), scene());
        runUntil([&] { return scene()->round().boardActive; }, 400);
        settle();
    }

    /// Runs frames until pred holds; fails after maxFrames.
    template <class Pred>
    int runUntil(Pred pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return i;
            h.frames(1);
        }
        ADD_FAILURE() << "condition not reached in " << maxFrames << " frames";
        return maxFrames;
    }

    /// Runs until nothing moves and no pop, bomb or settle is pending.
    void settle(int maxFrames = 900) {
        runUntil([&] { return !scene()->isBoardBusy() && !anyMoving(); }, maxFrames);
    }

    bool anyMoving() const {
        // Flags and positions: new targets are handed out a frame before the flags go up.
        for (DuckNode* d : scene()->liveDucks()) {
            if (d->movingVertically || d->movingHorizontally || d->hopping) return true;
            const engine::Vec2 p = d->boardPosition();
            if (p.x != float(d->targetX) || p.y != float(d->targetY)) return true;
        }
        return false;
    }

    void tapCell(int row, int column) {
        const engine::Vec2 p = cellCentre(row, column);
        h.tap(p.x, p.y);
    }

    /// Colour grid of the scene now (-1 for empty), [row][column].
    devhooks::Grid colours() const {
        devhooks::Grid g{};
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 10; ++c) {
                DuckNode* d = scene()->duckAt(r, c);
                g[size_t(r)][size_t(c)] = d ? d->colour : -1;
            }
        return g;
    }

    size_t countEffect(const std::string& path) const {
        size_t n = 0;
        for (const auto& p : const_cast<GameHarness&>(h).audio().effectPaths()) n += p == path;
        return n;
    }
};

}  // namespace gameplay_test
