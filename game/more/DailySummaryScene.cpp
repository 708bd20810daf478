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
    const daily::Result r = daily::lastResult().value_or(daily::Result{});

    Sprite* bg = Sprite::create("image/summary_bg1.png");
    bg->setPosition(384, 568);
    addChild(bg, 1);
    scorePanel = progressui::addSprite(this, "image/summary1.png", {0, 0, 532, 466}, {320, 642}, 10);
    scorePanel->runAction(progressui::popIn(0.2));

    // Title and date above the panel, the figures on it.
    Node* title = Node::create();
    title->setPosition(320, 930);
    addChild(title, 11);
    moreui::label(title, Label::DailyLake, -70, 30);
    moreui::date(moreui::holder(title, {0, -20}), r.day.year, r.day.month, r.day.day, Digits::Small);

    moreui::label(scorePanel, Label::Score, 60, 330);
    scoreHolder = moreui::holder(scorePanel, {360, 330});
    moreui::number(scoreHolder, r.score, Digits::Big);
    moreui::label(scorePanel, Label::Gold, 60, 250);
    goldHolder = moreui::holder(scorePanel, {360, 250});
    moreui::number(goldHolder, r.reward, Digits::Small);
    moreui::label(scorePanel, Label::TodaysBest, 60, 190);
    bestHolder = moreui::holder(scorePanel, {360, 190});
    moreui::number(bestHolder, r.best, Digits::Small);
    moreui::label(scorePanel, Label::DaysInARow, 60, 130);
    streakHolder = moreui::holder(scorePanel, {360, 130});
    moreui::number(streakHolder, r.streak, Digits::Small);
    if (r.score > r.best) moreui::label(scorePanel, Label::Verifying, 120, 80);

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
