/*
 * Prepares a round in two steps: AddBackground seeds the random numbers and fills the colour list,
 * then AddTarget shuffles the list and hands a duck for each filled cell to the host. The order
 * matters, since a daily round also sets its pending layout in the first step. That layout is
 * shared by all instances and serves one AddTarget. AddNewDucks works later, on the grid as the
 * host reports it.
 */
#include "board/WorldElement.h"

#include <algorithm>

#include "board/BoardHost.h"
#include "board/DuckNode.h"
#include "board/ZOrders.h"
#include "engine/core/random.h"
#include "engine/core/sprite.h"
#include "engine/platform.h"
#include "more/DailyLake.h"
#include "state/GameConfig.h"

namespace {
float offsetY() {
    GameConfig* cfg = GameConfig::getSingletonPtr();
    return cfg ? cfg->boardOffsetY : 0.f;
}
}  // namespace

std::optional<WorldElement::Layout>& WorldElement::pendingLayout() {
    // A function-local static, so a layout can be set before any WorldElement exists.
    static std::optional<Layout> layout;
    return layout;
}

void WorldElement::BuildWorld(b2World* world) {
    AddBackground(world);
}

void WorldElement::AddBackground(b2World*) {
    if (BoardHost* host = board::host()) {
        engine::Sprite* background = engine::Sprite::create("image/background.png");
        background->setPosition(384, 568);
        host->boardLayer().addChild(background, zorder::kBoardBack);
    }
    // A daily round's board and draws come from the day's seed, whatever ran before.
    const daily::Plan* dailyPlan = daily::plan();
    const int round = GameConfig::getSingletonPtr() ? GameConfig::getSingletonPtr()->smallLevel : 1;
    if (dailyPlan) {
        engine::Random::seed(daily::roundSeed(round));
        // Replaces any layout set earlier. The clamp keeps the index within the day's boards:
        // round 0 takes the first.
        setPendingLayout(dailyPlan->boards[size_t(std::clamp(round, 1, daily::kRounds) - 1)]);
    } else {
        engine::Random::seedFromClock();
    }
    int n = 0;
    if (GameConfig* cfg = GameConfig::getSingletonPtr())
        n = cfg->sameColorCountOf(cfg->currBigLevel, cfg->smallLevel);
    // The tables hold 0..110; whatever they hold, nothing is written outside the colour list.
    n = std::clamp(n, 0, board::kCells);
    // Drawn even when n is 0, so the number of draws does not depend on the level.
    int r = engine::Random::next();
    if (n > 0) std::fill(colours, colours + n, r % board::kColours);
    // The remaining cells cycle through the colours. With n = 20, the other 90 cells give 18 to
    // each of the five colours, and the chosen one has 38 in all.
    for (int i = n; i < board::kCells; ++i) colours[i] = i % board::kColours;
}

void WorldElement::Shuffle() {
    for (int i = 0; i < board::kCells; ++i)
        std::swap(colours[i], colours[engine::Random::next() % board::kCells]);
}

void WorldElement::AddTarget(b2World* world) {
    BoardHost* host = board::host();
    // Runs with a pending layout too, so the draws for the jitter below start at the same point of
    // a seeded sequence.
    for (int i = 0; i < 500; ++i) Shuffle();
    std::optional<Layout> layout = pendingLayout();
    // Cleared before any duck is made, so the next round does not get the same board again.
    pendingLayout().reset();
    for (int r = 0; r < board::kRows; ++r)
        for (int c = 0; c < board::kColumns; ++c) {
            // Drawn before the colour check, so empty cells use up a number as well.
            int j = engine::Random::next() % 64;
            int colour = layout ? (*layout)[r][c] : colours[10 * r + c];
            // A -1 in a layout leaves its cell empty.
            if (colour < 0 || colour >= board::kColours) continue;
            // Created at twice the cell's board position: far above and right of the cell, higher rows
            // higher (192 units per row) with up to 126 units of jitter.
            DuckNode* duck = DuckNode::stoneboxWithWorld(
                world, engine::Vec2(float(2 * board::cellX(c)), float(2 * (96 * r + 500 + j))), colour, r,
                board::cellX(c), board::cellY(r, offsetY()), c, r);
            if (!duck) continue;
            duck->verticalSpeed = 12.f;
            duck->landingSound = true;
            if (duck->idleSprite) duck->idleSprite->setVisible(false);
            if (host) host->addLiveDuck(duck, r, c);
        }
}

void WorldElement::AddNewDucks(b2World* world, int) {
    BoardHost* host = board::host();
    // Becomes the new ducks' zBase. It starts at 20, so the first refill gets 21, more than any
    // start row, and draws behind the start ducks.
    refillCount += 1;
    if (!host) return;
    const int colour = host->refillColour();
    if (colour < 0 || colour >= board::kColours) return;  // a duck without a colour has no body
    for (int c = 0; c < board::kColumns; ++c) {
        if (host->duckAt(board::kRows - 1, c)) continue;
        int top = -1;
        for (int r = 0; r < board::kRows; ++r)
            if (host->duckAt(r, c)) top = r;
        // The cell above the highest duck: with rows 0 to 3 filled it is 4, and in an empty column
        // top stays -1 and gives 0. Gaps lower down are not filled, so columns should be compacted
        // first.
        int r = top + 1;
        DuckNode* duck =
            DuckNode::stoneboxWithWorld(world, engine::Vec2(float(2 * board::cellX(c)), 1400.f), colour,
                                        refillCount, board::cellX(c), board::cellY(r, offsetY()), c, r);
        if (!duck) continue;
        duck->verticalSpeed = 8.f;
        host->addLiveDuck(duck, r, c);
    }
}
