// The per-frame update of the gameplay scene, the end of a round and what follows it.
#include <box2d/box2d.h>

#include <algorithm>

#include "FizzwingScene.h"
#include "audio/Effects.h"
#include "board/BoardRules.h"
#include "board/DuckNode.h"
#include "board/Helper.h"
#include "engine/actions/actions.h"
#include "engine/core/random.h"
#include "engine/director/scene_manager.h"
#include "engine/platform.h"
#include "gameplay/MissionRules.h"
#include "gameplay/ScoringRules.h"
#include "more/DailyLake.h"
#include "more/Stats.h"
#include "scenes/SummaryScene.h"
#include "services/PluginCalls.h"
#include "state/GameConfig.h"
#include "state/LevelRun.h"

namespace {
constexpr float kWorldStep = 0.03f;  // seconds, whatever the frame's dt
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 1;
constexpr float kIdleEvery = 3.0f;  // seconds
constexpr float kRoundEndWait = 6.5f;

using sound::playEffect;

// The screen after a level: the daily's own summary, or the level summary once the statistics took
// the level. A failed level is one whose round target was missed.
engine::Scene* levelEndScene(bool passed, bool failed, int score) {
    if (daily::active()) return daily::finish(score);
    const GameConfig& cfg = GameConfig::getSingleton();
    stats::finishLevel(cfg.currBigLevel, passed, failed, score);
    return SummaryScene::createScene();
}
}  // namespace

void FizzwingScene::updateGame(float dt) {
    daily::onGameplayFrame();
    if (world) world->Step(kWorldStep, kVelocityIterations, kPositionIterations);
    if (!boardActive) return;
    stats::noteTime(dt);

    // Ducks, in the world's body order (newest first). The next body is taken before the current
    // duck may destroy its own.
    const float screenWidth = Helper::screenSize().width > 0.f ? Helper::screenSize().width : 640.f;
    for (b2Body* b = world ? world->GetBodyList() : nullptr; b;) {
        b2Body* next = b->GetNext();
        auto* node = reinterpret_cast<BodyNode*>(b->GetUserData().pointer);
        if (node && node->GetClassType() == 4 && node->idleSprite) {
            engine::Ptr<DuckNode> duck(static_cast<DuckNode*>(node));  // alive across its own removal
            if (duck->boardPosition().x > screenWidth) duck->DecLife(100.f);
            duck->UpdateLife(dt);
            if (duck->life >= 0.f && duck->idleSprite && duck->selectSprite) duck->syncSprites();
        }
        b = next;
    }

    // PopWait -> Regrid: the popped ducks have gone; the others drop from their lift.
    if (phase == BoardPhase::PopWait) {
        popTimer += dt;
        if (popTimer > popWait) {
            enterPhase(BoardPhase::Regrid);
            for (DuckNode* duck : ducks) {
                duck->movingVertically = true;
                duck->verticalSpeed = 10.f;
                duck->lifted = false;
            }
            ShowBoomNum();
            popTimer = 0.f;
        }
    }

    // Regrid -> Falling (updateGridInfo).
    if (phase == BoardPhase::Regrid) updateGridInfo();

    // Falling -> Idle once no duck falls (lifted ones excepted): empty columns close.
    if (phase == BoardPhase::Falling) {
        const bool falling = std::any_of(ducks.begin(), ducks.end(),
                                         [](const DuckNode* d) { return d->movingVertically && !d->lifted; });
        if (!falling) {
            doNoneLine();
            for (DuckNode* duck : ducks) duck->lifted = false;
            // Any count above the board's 110 ducks recolours them all; the bound keeps n + 1 defined.
            if (blueSkillColour >= 0)
                ChangeMaxColorDucks(blueSkillColour,
                                    std::min(GameConfig::getSingleton().blueLevelCount, 110) + 7);
            enterPhase(BoardPhase::Idle);
        }
    }

    idleTimer += dt;
    if (idleTimer > kIdleEvery && !ducks.empty()) {
        DuckNode* duck = ducks[size_t(engine::Random::next()) % ducks.size()];
        if (!duck->movingVertically && !duck->movingHorizontally && duck->selectSprite &&
            !duck->selectSprite->isVisible())
            duck->PlayIdleAnim();
        idleTimer = 0.f;
    }

    // Playing -> Ending: no group left once the board is still (EilliteDuckBySceneEnd).
    if (!HasEliminateDuck() && stage == RoundStage::Playing && phase != BoardPhase::PopWait)
        EilliteDuckBySceneEnd();

    // Before the round's end may clear the board for the next round or the summary.
    updateHint(dt);
    // Ending -> Ended after restartDelay (DelayRestartScene).
    if (stage == RoundStage::Ending) DelayRestartScene(dt);

    scoring::tickScoreRoll(scoreRoll, dt, [this](int v) { addCurScoreNumber(v); });
    scoring::tickBonusRoll(
        bonusRoll, dt, [this](int v) { addBonusScoreNumber(v); },
        [this] {
            // Counted down past zero: a single 0 in the middle of the bonus display.
            if (bonusDisplay) bonusDisplay->removeAllChildren();
            addBonusNumber(bonusDisplay, 0, engine::Vec2(37, 0));
        });

    // BombDelay -> PopWait after 0.75 s: the bomb's group and its victims pop.
    if (phase == BoardPhase::BombDelay) {
        bombTimer += dt;
        if (bombTimer > 0.75f) {
            removeAllBombStars();
            bombTimer = 0.f;
            GameConfig& cfg = GameConfig::getSingleton();
            const int oldTotal = cfg.curTotalScore;
            const int victims = std::min(int(bombVictims.size()), 16);
            const int newTotal = board::addScore(
                oldTotal, groupScores[std::clamp(bombGroupCount, 0, 110)] + groupScores[victims]);
            if (newTotal != oldTotal) StartScoreRoll(oldTotal, newTotal, float(bombGroupCount) * 0.1f + 0.2f);
            cfg.setCurTotalScore(newTotal);
            enterPhase(BoardPhase::PopWait);
        }
    }
}

void FizzwingScene::enterPhase(BoardPhase next) {
    phase = next;
    noteStep();
}

void FizzwingScene::enterStage(RoundStage next) {
    stage = next;
    noteStep();
}

void FizzwingScene::noteStep() {
    if (stepLog) stepLog->push_back({phase, stage});
}

void FizzwingScene::startPopWait(float seconds) {
    popWait = seconds;
    enterPhase(BoardPhase::PopWait);
}

void FizzwingScene::startBombDelay() {
    popWait = 0.1f;
    enterPhase(BoardPhase::BombDelay);
}

bool FizzwingScene::HasEliminateDuck() const {
    for (const auto& row : grid)
        for (const DuckNode* duck : row)
            if (duck && (duck->movingVertically || duck->movingHorizontally)) return true;
    return board::hasPair(grid, [](const DuckNode* d) { return d ? d->colour : -1; });
}

void FizzwingScene::EilliteDuckBySceneEnd() {
    GameConfig& cfg = GameConfig::getSingleton();
    int n = 0;
    int leftByColour[board::kColours] = {};
    // Top row first, left to right in each row: the order in which they pop.
    for (int r = kRows - 1; r >= 0; --r)
        for (int c = 0; c < kColumns; ++c) {
            DuckNode* duck = grid[r][c];
            if (!duck) continue;
            ++n;
            duck->blinking = true;
            duck->endDelay = board::endDelayFor(n);
            if (duck->colour >= 0 && duck->colour < board::kColours) ++leftByColour[duck->colour];
        }
    playEffect("sounds/rewardscore1.mp3");
    addBonusDuckNumber(n);

    remainingCount = n;
    if (n == 0) stats::noteRoundCleared();
    roundBonus = n < 10 ? bonusTable[n] : 0;
    cfg.setCurTotalScore(board::addScore(cfg.curTotalScore, roundBonus));
    if (roundBonus > 0 && topBar)
        topBar->runAction(engine::Sequence::create(
            {engine::DelayTime::create(4.0), engine::CallFunc::create([this] { PlaySummaryScoreAnim(); })}));
    for (engine::Node* piece :
         {static_cast<engine::Node*>(bonusPicture), static_cast<engine::Node*>(bonusDisplay),
          static_cast<engine::Node*>(remainingDisplay)})
        if (piece) piece->setVisible(true);

    restartDelay = kRoundEndWait;
    enterStage(RoundStage::Ending);
    CheckRoundEndMissions(leftByColour, n);
}

void FizzwingScene::onDuckClearedForBonus(DuckNode& duck) {
    bonusCounter += 1;
    if (bonusCounter < 11) {
        playEffect("sounds/rewardscore.mp3");
        addBonusScoreNumber(bonusTable[bonusCounter]);
    } else if (!bonusOverflowPlayed) {
        playEffect("sounds/rewardscore2.mp3");
        bonusOverflowPlayed = true;
    }
    removeStar(&duck);
}

void FizzwingScene::CheckRoundEndMissions(const int leftByColour[5], int left) {
    missions::RoundEnd end;
    end.left = left;
    for (int c = 0; c < board::kColours; ++c) end.leftByColour[size_t(c)] = leftByColour[c];
    const int kinds[2] = {missionTwoKind, missionThreeKind};
    const int numbers[2] = {missionTwoNumber, missionThreeNumber};
    for (int kind : missions::kRoundEndOrder)
        for (int i = 0; i < 2; ++i) {
            if (kinds[i] != kind) continue;
            // Empty boards are counted by these kinds on every check, complete or not.
            if (missions::countsClearedRounds(kind) && left == 0) {
                ++clearedRounds;
                if (kind == missions::kind::ClearRounds && i == 0) addMissionTwoNumberTextCur(clearedRounds);
                if (kind == missions::kind::ClearRounds && i == 1)
                    addMissionThreeNumberTextCur(clearedRounds);
            }
            if (missions::roundEndCompletes(kind, numbers[i], end, clearedRounds) &&
                !IsMissionComplete(i + 2))
                CompleteMission(i + 2, true);
        }
}

void FizzwingScene::DelayRestartScene(float dt) {
    restartTimer += dt;
    if (restartTimer <= restartDelay) return;
    enterStage(RoundStage::Ended);
    restartDelay = 0.f;
    restartTimer = 0.f;

    GameConfig& cfg = GameConfig::getSingleton();
    const int score = cfg.curTotalScore;
    const int round = cfg.smallLevel;
    const int target = roundTargets[std::clamp(round, 0, 99)];

    if (score < target) {
        cfg.endedRound = round;
        cfg.setSmallLevel(1);
        plugin::hideAllBanners();
        cfg.levelPassed = false;
        cfg.setXMLLevel(1);
        cfg.setXMLCurScore(0);
        cfg.setXMLNum2(0);
        cfg.setXMLNum3(0);
        cfg.missionsLeft = missionsLeft;
        cfg.targetScore = target;
        tearDownForSummary();
        if (engine::Scene* summary = levelEndScene(false, true, score))
            engine::SceneManager::instance().replaceScene(summary);
        return;
    }

    const int rounds = daily::active() ? daily::kRounds : cfg.roundsOf(cfg.currBigLevel, cfg.currLevel);
    if (round < rounds) {
        plugin::hideAllBanners();
        cfg.setSmallLevel(round + 1);
        if (cfg.highLevel <= round) cfg.setHighLevel(round);
        levelrun::notePassedRound(cfg.currBigLevel, cfg.currLevel, round);
        cfg.setXMLMissionTwoC(IsMissionComplete(2));
        cfg.setXMLMissionThreeC(IsMissionComplete(3));
        cfg.setXMLCurScore(score);
        cfg.setXMLNum2(doubleStreaks);
        cfg.setXMLNum3(tripleStreaks);
        DestroyScene();
        initScene();
        return;
    }

    // The last round is passed: the level mission is done unless it was shown done already.
    cfg.endedRound = round;
    if (!IsMissionComplete(1)) CompleteMission(1, false);
    if (missionsLeft <= 0) {
        if (cfg.passCountOf(cfg.currBigLevel) < cfg.currLevel)
            cfg.setPassCountOf(cfg.currBigLevel, cfg.currLevel);
        cfg.setHighLevel(0);
        levelrun::clear(cfg.currBigLevel, cfg.currLevel);
        cfg.levelPassed = true;
        cfg.targetScore = target;
        tearDownForSummary();
        cfg.missionsLeft = 0;
        plugin::hideAllBanners();
    } else {
        cfg.missionsLeft = missionsLeft;
        cfg.levelPassed = false;
        cfg.targetScore = target;
        tearDownForSummary();
        plugin::hideAllBanners();
    }
    if (engine::Scene* summary = levelEndScene(cfg.levelPassed, false, score))
        engine::SceneManager::instance().replaceScene(summary);
    cfg.setXMLCurScore(0);
    cfg.setXMLNum2(0);
    cfg.setXMLNum3(0);
}
