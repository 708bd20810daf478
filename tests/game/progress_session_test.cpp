// A whole session from the title, as a player would tap it: start, map 1, level 1, its briefing, both
// rounds of the level on the seeded board (always popping the largest group), the summary with its two
// Continue presses, and back at the level selection with the rewards stored.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/DumpViews.h"
#include "app/HelloWorld.h"
#include "board/DuckNode.h"
#include "gameplay/FizzwingScene.h"
#include "progress_helpers.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/SelectMapScene.h"
#include "scenes/StateLevelScene.h"
#include "scenes/SummaryScene.h"

namespace {

struct Cell {
    int row = -1, column = -1, size = 0;
};

// The largest group of two or more same-coloured ducks joined by their sides, from the board dump.
Cell largestGroup(const nlohmann::json& grid) {
    constexpr int kRows = FizzwingScene::kRows, kColumns = FizzwingScene::kColumns;
    std::array<std::array<bool, kColumns>, kRows> seen{};
    Cell best;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            int colour = grid[r][c].get<int>();
            if (colour < 0 || seen[r][c]) continue;
            int size = 0;
            std::vector<std::pair<int, int>> stack{{r, c}};
            seen[r][c] = true;
            while (!stack.empty()) {
                auto [y, x] = stack.back();
                stack.pop_back();
                ++size;
                const int dy[4] = {1, -1, 0, 0}, dx[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    int ny = y + dy[k], nx = x + dx[k];
                    if (ny < 0 || ny >= kRows || nx < 0 || nx >= kColumns || seen[ny][nx]) continue;
                    if (grid[ny][nx].get<int>() != colour) continue;
                    seen[ny][nx] = true;
                    stack.push_back({ny, nx});
                }
            }
            if (size >= 2 && size > best.size) best = {r, c, size};
        }
    }
    return best;
}

// Plays the running gameplay scene until it hands over to another scene; returns the number of pops.
int playUntilTheLevelEnds(GameHarness& h) {
    int pops = 0;
    for (int frame = 0; frame < 60 * 600; ++frame) {
        auto* scene = h.runningAs<FizzwingScene>();
        if (!scene) break;
        nlohmann::json board = inspect::board();
        if (board.is_null() || !board["active"].get<bool>() || board["busy"].get<bool>() ||
            board["ending"].get<bool>()) {
            h.frames(1);
            continue;
        }
        Cell cell = largestGroup(board["grid"]);
        DuckNode* duck = cell.size ? scene->duckAt(cell.row, cell.column) : nullptr;
        if (!duck || !duck->idleSprite) {
            h.frames(1);
            continue;
        }
        engine::Vec2 at = harness::worldPosition(duck->idleSprite);
        h.tap(at.x, at.y);  // selects the group
        h.tap(at.x, at.y);  // pops it
        ++pops;
    }
    return pops;
}

}  // namespace

TEST(Session, FromTheTitleThroughLevelOneAndBack) {
    GameHarness h;
    ASSERT_NE(h.runningAs<HelloWorld>(), nullptr);
    const int moneyBefore = h.config().money;

    h.tap(320, 200);  // start
    h.seconds(0.8);
    ASSERT_NE(h.runningAs<SelectMapScene>(), nullptr);
    h.tap(156, 396);  // map 1
    h.seconds(0.5);
    ASSERT_NE(h.runningAs<SelectLevelScene>(), nullptr);
    EXPECT_EQ(h.config().openLevel, 1);
    h.tap(140, 830);  // level 1
    h.seconds(0.5);
    ASSERT_NE(h.runningAs<StateLevelScene>(), nullptr);
    EXPECT_EQ(h.config().currLevel, 1);
    h.tap(320, 332);  // start
    h.frames(1);
    ASSERT_NE(h.runningAs<FizzwingScene>(), nullptr);

    int pops = playUntilTheLevelEnds(h);
    EXPECT_GT(pops, 0);
    h.frames(1);
    auto* summary = h.runningAs<SummaryScene>();
    ASSERT_NE(summary, nullptr) << inspect::config().dump();
    const nlohmann::json atSummary = inspect::config();
    EXPECT_TRUE(atSummary["levelPassed"].get<bool>()) << atSummary.dump();
    EXPECT_EQ(atSummary["currPassCountOne"].get<int>(), 1);

    h.seconds(4.0);  // score and gold counted
    h.tap(320, 324);
    h.seconds(6.0);  // experience counted, the bar moved
    h.tap(320, 324);
    h.frames(2);
    auto* levels = h.runningAs<SelectLevelScene>();
    ASSERT_NE(levels, nullptr);

    // Level 1 passed, level 2 open; the rewards of map 1 level 1 at role level 1 are stored.
    EXPECT_TRUE(levels->passedLevelMenus[0]->isVisible());
    EXPECT_TRUE(levels->levelMenus[1]->isVisible());
    EXPECT_EQ(h.config().openLevel, 2);
    const nlohmann::json after = inspect::config();
    const int score = atSummary["curTotalScore"].get<int>(), target = atSummary["targetScore"].get<int>();
    EXPECT_EQ(after["money"].get<int>(), moneyBefore + summary::goldReward(1, 1, score, target, 5, true))
        << after.dump();
    // Level 1 pays less than the 2000 needed for role level 2.
    EXPECT_EQ(after["roleLevel"].get<int>(), 1);
    EXPECT_EQ(after["curExp"].get<int>(), summary::expReward(1, 1, score, target, 1, true));
    EXPECT_EQ(after["totalRankScore"].get<int>(), summary::rankScore(1, 1, score, target));
    EXPECT_EQ(h.store().values().at("money"), after["money"].get<int>());
    EXPECT_EQ(h.store().values().at("exp"), after["curExp"].get<int>());
    EXPECT_EQ(h.store().values().at("total_rank_score"), after["totalRankScore"].get<int>());
    EXPECT_EQ(after["xmlLevel"].get<int>(), 1);
    EXPECT_EQ(h.audio().currentMusic(), "sounds/bg.mp3");
}
