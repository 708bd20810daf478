/*
 * Builds the screen shown after a daily lake from the last finished run's result, read once while
 * the scene is set up. Figures are drawn into holder nodes on the score panel, so the day's
 * outcome must be settled before the scene is created. The continue button leads to a new map
 * screen.
 */
#include "more/DailySummaryScene.h"

#include "engine/director/scene_manager.h"
#include "engine/platform.h"
#include "more/DailyLake.h"
#include "more/MoreUi.h"
#include "scenes/ProgressUi.h"
#include "scenes/SelectMapScene.h"

using namespace engine;
using moreui::Digits;
using moreui::Label;

Scene* DailySummaryScene::createScene() {
    return makeAutoreleased<DailySummaryScene>([](DailySummaryScene* s) { return s->init(); });
}

bool DailySummaryScene::init() {
    if (!Scene::init()) return false;
    // Without a finished run the scene still builds, showing 1970-01-01 and zeros.
    const daily::Result r = daily::lastResult().value_or(daily::Result{});

    Sprite* bg = Sprite::create("image/summary_bg1.png");
    bg->setPosition(384, 568);
    addChild(bg, 1);
    // The summary's score panel in the More panel's art: "Daily lake" on its band, the date under it.
    scorePanel = progressui::addSprite(this, moreui::kImage, {0, 1480, 540, 500}, {320, 642}, 10);
    scorePanel->runAction(progressui::popIn(0.2));
    moreui::date(moreui::holder(scorePanel, {270, 380}), r.day.year, r.day.month, r.day.day, Digits::Small);

    moreui::label(scorePanel, Label::Score, 60, 300);
    scoreHolder = moreui::holder(scorePanel, {380, 300});
    moreui::number(scoreHolder, r.score, Digits::Big);
    moreui::label(scorePanel, Label::Gold, 60, 234);
    goldHolder = moreui::holder(scorePanel, {380, 234});
    moreui::number(goldHolder, r.reward, Digits::Small);
    moreui::label(scorePanel, Label::TodaysBest, 60, 180);
    // This is the verified best, so it can be below the score above it: with a score of 5200 and a
    // best of 4800 both stand as they are, and the Verifying label is added below.
    bestHolder = moreui::holder(scorePanel, {380, 180});
    moreui::number(bestHolder, r.best, Digits::Small);
    moreui::label(scorePanel, Label::DaysInARow, 60, 126);
    streakHolder = moreui::holder(scorePanel, {380, 126});
    moreui::number(streakHolder, r.streak, Digits::Small);
    // A new best shows once its record has replayed; meanwhile the panel says so.
    if (r.score > r.best) moreui::label(scorePanel, Label::Verifying, 130, 60);

    // The button is a child of the scene, not of the panel, so its position is in scene
    // coordinates and the panel's pop-in does not move it.
    progressui::addButton(this, moreui::kImage, {920, 1000, 200, 80}, {920, 1080, 200, 80}, {320, 324}, 12,
                          [this](MenuItem* i) { menuCallbackContinue(i); });
    engine::audio().stopBackgroundMusic();
    engine::audio().playBackgroundMusic("sounds/summary_bg.mp3", false);
    return true;
}

void DailySummaryScene::menuCallbackContinue(MenuItem*) {
    engine::audio().playEffect("sounds/click1.mp3");
    SceneManager::instance().replaceSceneWithFade(0.2f, SelectMapScene::createScene());
}
