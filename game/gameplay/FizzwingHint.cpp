// Hints on the board: the group the installed provider would pop next, its ducks pulsing under a hint
// highlight for two seconds or until the next tap. A hint only draws: it plays no sound, selects
// nothing, writes nothing to the store and draws nothing from the random source, so a tap after it
// behaves exactly as it would have without it.
#include <algorithm>

#include "FizzwingScene.h"
#include "board/BoardRules.h"
#include "board/DuckNode.h"
#include "engine/actions/actions.h"
#include "hint/Hint.h"
#include "state/GameConfig.h"

namespace {
// Above the ducks (drawn at -1) and below every panel of the scene.
constexpr int kHintOrder = 0;
constexpr float kPulseSeconds = 0.35f;
}  // namespace

bool hint::viewOfRunningRound(RoundView& out) {
    const FizzwingScene* scene = FizzwingScene::instance();
    const GameConfig* cfg = GameConfig::getSingletonPtr();
    if (!scene || !cfg) return false;
    scene->describeRound(*cfg, out);
    return true;
}

void FizzwingScene::describeRound(const GameConfig& cfg, hint::RoundView& out) const {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const DuckNode* d = grid[r][c];
            out.grid[size_t(r)][size_t(c)] =
                int8_t(d && d->colour >= 0 && d->colour < board::kColours ? d->colour : -1);
        }
    for (int k = 0; k < board::kColours; ++k) out.skillLevel[size_t(k)] = cfg.attributeLevelOf(k);
    out.missionKind = {missionTwoKind, missionThreeKind};
    out.missionNumber = {missionTwoNumber, missionThreeNumber};
    out.missionComplete = {IsMissionComplete(2), IsMissionComplete(3)};
    out.score = cfg.curTotalScore;
    out.target = currentTarget;
    out.greatPops = greatPops;
    out.pairRun = pairRun;
    out.tripleRun = tripleRun;
    out.doubleStreaks = doubleStreaks;
    out.tripleStreaks = tripleStreaks;
    out.clearedRounds = clearedRounds;
}

bool FizzwingScene::hintAllowed() const {
    return boardActive && !roundEnding() && !isBoardBusy() && !IsHomeMenuShown() && !itemPanelOpen;
}

void FizzwingScene::requestHint() {
    hint::Provider* provider = hint::provider();
    if (!provider || !hintAllowed()) return;
    hint::RoundView view;
    if (!hint::viewOfRunningRound(view)) return;
    provider->request(view);
    hintAwaited = true;
}

void FizzwingScene::clearHint() {
    if (hintAwaited)
        if (hint::Provider* provider = hint::provider()) provider->cancel();
    hintAwaited = false;
    hintShownFor = -1.f;
    hintCells.clear();
    if (hintLayer) hintLayer->removeAllChildrenWithCleanup(true);
}

void FizzwingScene::showHint(int row, int column) {
    const DuckNode* duck = board::inside(row, column) ? grid[row][column] : nullptr;
    if (!duck) return;
    hintCells = board::floodGroup(grid, row, column, duck->colour,
                                  [](const DuckNode* d) { return d ? d->colour : -1; });
    if (hintCells.size() < 2) {
        hintCells.clear();
        return;
    }
    // The layer outlives the rounds' clearing of the scene's children: it is put back when missing.
    if (!hintLayer) hintLayer = engine::Node::create();
    if (hintLayer->getParent() != this) {
        hintLayer->removeFromParentAndCleanup(true);
        addChild(hintLayer.get(), kHintOrder);
    }
    hintLayer->removeAllChildrenWithCleanup(true);
    const float offset = GameConfig::getSingleton().boardOffsetY;
    for (auto [r, c] : hintCells) {
        engine::Sprite* glow = engine::Sprite::create("image/hint_glow.png");
        glow->setPosition(float(2 * board::cellX(c)), float(2 * board::cellY(r, offset)));
        glow->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::Spawn::create({engine::ScaleTo::create(kPulseSeconds, 1.12f),
                                                             engine::FadeTo::create(kPulseSeconds, 150)}),
                                      engine::Spawn::create({engine::ScaleTo::create(kPulseSeconds, 0.92f),
                                                             engine::FadeTo::create(kPulseSeconds, 255)})})));
        hintLayer->addChild(glow);
    }
    hintShownFor = 0.f;
}

void FizzwingScene::updateHint(float dt) {
    if (hintAwaited)
        if (hint::Provider* provider = hint::provider())
            if (std::optional<hint::Answer> a = provider->poll()) {
                hintAwaited = false;
                if (hintAllowed() && a->row >= 0) showHint(a->row, a->column);
            }
    if (hintShownFor >= 0.f) {
        hintShownFor += dt;
        if (hintShownFor >= hint::kShowSeconds || !hintAllowed()) clearHint();
    }
    // The idle hint counts stillness only: any movement, pop or panel starts the count again.
    if (!hintAllowed()) {
        stillFor = 0.f;
        return;
    }
    stillFor += dt;
    if (stillFor >= hint::kIdleSeconds) {
        stillFor = 0.f;
        if (!hintAwaited && hintShownFor < 0.f && hint::idleHintOn(GameConfig::getSingleton().store()))
            requestHint();
    }
}

void FizzwingScene::hintTapped() {
    stillFor = 0.f;
    clearHint();
}
