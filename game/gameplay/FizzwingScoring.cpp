// Scoring of the gameplay scene and how it is shown: the rolling score, the combo labels that fly into
// it, the group popup, the praise texts, the target-reached banner, the pop particle effects and the
// end-of-round bonus.
#include <algorithm>
#include <limits>

#include "FizzwingScene.h"
#include "audio/Effects.h"
#include "board/BoardRules.h"
#include "board/ZOrders.h"
#include "engine/actions/actions.h"
#include "engine/platform.h"
#include "engine/resources/texture_cache.h"
#include "gameplay/ScoringRules.h"
#include "state/GameConfig.h"

namespace {

using sound::playEffect;

// Pop effect of each duck colour: particle file and its texture.
struct PopEffect {
    const char* plist;
    const char* texture;
};
constexpr PopEffect kPopEffects[5] = {
    {"effect/yellow.plist", "effect/jiaopu_yellow.png"}, {"effect/red.plist", "effect/jiaopu_red.png"},
    {"effect/blue.plist", "effect/jiaopu_blue.png"},     {"effect/green.plist", "effect/jiaopu_green.png"},
    {"effect/white.plist", "effect/jiaopu_white.png"},
};

// Where a combo label flies: onto the score display.
constexpr engine::Vec2 kScoreTarget{330, 1062};

/// Three quick blinks: off and on again, 0.1 s each way.
engine::Action* blinkThrice() {
    using namespace engine;
    return Repeat::create(Sequence::create({DelayTime::create(0.1), FadeTo::create(0.01, 0),
                                            DelayTime::create(0.1), FadeTo::create(0.01, 255)}),
                          3);
}

}  // namespace

engine::ParticleSystem* FizzwingScene::addPopEffect(int colour, int x, int y) {
    if (colour < 0 || colour >= board::kColours) return nullptr;
    engine::ParticleSystem* effect = engine::ParticleSystem::create(kPopEffects[colour].plist);
    if (!effect) return nullptr;
    addChild(effect, zorder::kBoardEffect);
    effect->setTexture(engine::TextureCache::instance().addImage(kPopEffects[colour].texture));
    effect->setPosition(float(2 * x), float(2 * y));
    effects.push_back(effect);
    return effect;
}

void FizzwingScene::addCurScoreNumberByAnim(int from, int to, int n) {
    if (to == from) return;
    StartScoreRoll(from, to, 0.1f * float(n) + 0.2f);
}

void FizzwingScene::StartScoreRoll(int from, int to, float seconds) {
    scoring::startRoll(scoreRoll, from, to, seconds);
    // Each tick adds a step after drawing, so a total within a step of the largest int would count past
    // it: such a total (only a damaged store gets there) is shown at once.
    if (scoreRoll.active && scoreRoll.final > std::numeric_limits<int>::max() - scoreRoll.step) {
        scoreRoll.active = false;
        scoreRoll.step = 1;
        scoreRoll.timer = 0.f;
        addCurScoreNumber(to);
    }
}

void FizzwingScene::PreShowBoomNum(int n, int x, int y) {
    boomCount = n;
    boomX = x;
    boomY = y;
    ++boomOrder;
}

void FizzwingScene::ShowBoomNum() {
    using namespace engine;
    const int n = boomCount;
    Sprite* popup = Sprite::create("image/numboom_bg.png");
    addChild(popup, boomOrder);
    addComboNewBigNum(popup, scoring::boomValue(n));
    popup->setPosition(float(2 * scoring::clampBoomX(n, boomX)), float(2 * boomY));
    popup->setOpacity(255);
    popup->setScale(1.f);
    // The skill's bonus goes in before the praise below looks at the roll's final value.
    Action* skill = ApplyPendingScoreSkill();
    popup->runAction(Sequence::create({MoveBy::create(0.1, {0, 72}), MoveBy::create(0.1, {0, 50}),
                                       MoveBy::create(0.1, {0, 36}), MoveBy::create(0.1, {0, 24}),
                                       MoveBy::create(0.1, {0, 18}), FadeOut::create(0.5), skill}));
    for (Node* digit : popup->getChildren())
        digit->runAction(Sequence::create({DelayTime::create(0.5), FadeOut::create(0.5)}));

    const int text = scoring::praiseTextFor(n);
    if (text >= 0) {
        ShowTextEffect(praiseTexts[text], scoring::praiseScaleFor(text));
        return;
    }
    if (scoreRoll.final >= currentTarget) ShowCongratulationTextEffect();
    pairRun = 0;
    tripleRun = 0;
}

void FizzwingScene::ShowCombNum(int order, int x, int y) {
    using namespace engine;
    Sprite* label = comboLabels[scoring::comboLabelFor(order)];
    if (!label) return;
    // The bomb's ducks all show the same label at once: each restarts it from its own duck.
    label->stopAllActions();
    label->setPosition(float(2 * x), float(2 * y));
    label->setVisible(true);
    label->setOpacity(255);
    label->setScale(1.f);
    label->runAction(
        Spawn::create({MoveTo::create(0.5, kScoreTarget),
                       Sequence::create({DelayTime::create(0.49), ScaleTo::create(0.01, 0.f)})}));
}

void FizzwingScene::ShowTextEffect(engine::Sprite* text, float scale) {
    using namespace engine;
    playEffect("sounds/reward.mp3");

    scoring::PraiseRuns runs{greatPops, pairRun, tripleRun, doubleStreaks, tripleStreaks};
    scoring::countPraise(runs);
    greatPops = greatPops2 = runs.greatPops;
    pairRun = runs.pairRun;
    tripleRun = runs.tripleRun;
    doubleStreaks = runs.doubleStreaks;
    tripleStreaks = runs.tripleStreaks;
    CheckPraiseMissions();

    double startDelay = 0.01;
    if (scoreRoll.final >= currentTarget && targetBadge && !targetBadge->isVisible()) {
        ShowCongratulationTextEffect();
        startDelay = 2.5;  // the banner plays first
    }

    if (!text) return;
    text->stopAllActions();
    text->setPosition(320, 700);
    text->setVisible(true);
    text->setOpacity(0);
    text->setScale(scale);
    text->runAction(Sequence::create({DelayTime::create(startDelay), FadeTo::create(0.01, 255),
                                      ScaleTo::create(0.25, 1.f), blinkThrice(), DelayTime::create(1.0),
                                      FadeOut::create(0.5)}));
}

void FizzwingScene::ShowCongratulationTextEffect() {
    using namespace engine;
    // The badge stays visible for the rest of the round once the banner has played.
    if (!targetBadge || targetBadge->isVisible()) return;
    CheckLevelMission();
    playEffect("sounds/stageclear.mp3");

    if (congratulationBanner) {
        Sprite* banner = congratulationBanner;
        banner->stopAllActions();
        banner->setPosition(320, 570);
        banner->setVisible(true);
        banner->setOpacity(255);
        banner->setScale(2.f);
        // Shrinks in and blinks, then flies onto the badge's place while it shrinks and fades.
        banner->runAction(Sequence::create({ScaleTo::create(0.25, 1.f), blinkThrice(), DelayTime::create(1.0),
                                            MoveTo::create(0.333, {170, 1080})}));
        banner->runAction(Sequence::create({DelayTime::create(1.91), ScaleTo::create(0.333, 0.24f)}));
        banner->runAction(
            Sequence::create({DelayTime::create(1.91), FadeTo::create(0.333, 100), FadeOut::create(0.01)}));
    }

    targetBadge->setPosition(170, 1080);
    targetBadge->setVisible(true);
    targetBadge->setOpacity(0);
    targetBadge->runAction(Sequence::create({DelayTime::create(2.31), FadeTo::create(0.01, 255)}));
}

void FizzwingScene::PrePlayDuckEffects(int colour, int x, int y) {
    if (engine::ParticleSystem* effect = addPopEffect(colour, x, y)) effect->setVisible(false);
}

void FizzwingScene::PlayDuckEffects(int colour, int x, int y) {
    addPopEffect(colour, x, y);
}

void FizzwingScene::PlaySummaryScoreAnim() {
    if (remainingCount > 9) {
        remainingCount = 0;
        return;
    }
    const int cur = GameConfig::getSingleton().curTotalScore;
    const int a = bonusTable[std::clamp(remainingCount, 0, 10)];
    if (a != 0) StartScoreRoll(cur - a, cur, 0.8f);
    if (roundBonus != 0) scoring::startBonusRoll(bonusRoll, roundBonus, 0.8f);
    playEffect("sounds/score_loop2.mp3");
}
