// The round intro (round number and target fly across the empty board) and the banner placement.
#include "FizzwingScene.h"
#include "audio/Effects.h"
#include "engine/actions/actions.h"
#include "engine/platform.h"
#include "services/PluginCalls.h"
#include "state/GameConfig.h"

// The board starts from the last step of the second text's run, so a change to that run's timing
// also moves the start of play.
void FizzwingScene::ShowStageText() {
    using namespace engine;
    CacheTexs();
    GameConfig& cfg = GameConfig::getSingleton();

    // Both runs last 2.72 s; the board starts when the second one ends.
    if (stageText1) {
        // The text enters from the right, overshoots its rest at x 320 to 280 and settles back. It
        // leaves with a short move right to 360 before it flies off to the left.
        stageText1->setPosition(950, 614);
        stageText1->setVisible(true);
        addLeveltipNumber(cfg.smallLevel);
        stageText1->runAction(Sequence::create(
            {CallFunc::create([this] { PlayStartSound(); }), MoveTo::create(0.16, {280, 614}),
             MoveTo::create(0.16, {320, 614}), DelayTime::create(2.0), MoveTo::create(0.16, {360, 614}),
             DelayTime::create(0.08), MoveTo::create(0.16, {-630, 614})}));
    }
    if (stageText2) {
        // The 0.5 s delay and the shorter hold cancel out (0.5 + 1.5 = 2.0), so both texts start
        // to leave together, 2.32 s in.
        stageText2->setPosition(1000, 542);
        stageText2->setVisible(true);
        addTagetStageNumber(currentTarget);
        stageText2->runAction(Sequence::create(
            {DelayTime::create(0.5), MoveTo::create(0.16, {280, 542}), MoveTo::create(0.16, {320, 542}),
             DelayTime::create(1.5), MoveTo::create(0.16, {360, 542}), DelayTime::create(0.08),
             MoveTo::create(0.16, {-680, 542}), CallFunc::create([this] { StarPopDucks(); })}));
    }
}

void FizzwingScene::PlayStartSound() {
    sound::playEffect("sounds/readygo.mp3");
}

void FizzwingScene::ShowBannarAd() {
    // Without a config the banner is still asked for, with profile 1.
    GameConfig* cfg = GameConfig::getSingletonPtr();
    plugin::showBanner(cfg ? cfg->screenProfile : 1);
}
