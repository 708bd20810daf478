#include "scenes/FizzwingShopScene.h"

#include "engine/director/scene_manager.h"
#include "engine/input/panel_guard.h"
#include "engine/platform.h"
#include "gameplay/FizzwingScene.h"
#include "scenes/ProgressUi.h"
#include "scenes/ShopScene.h"
#include "services/PluginCalls.h"
#include "state/GameConfig.h"

using namespace engine;
using progressui::addButton;
using progressui::addSprite;

namespace {

constexpr const char* kButtons = "image/shop_btn.png";
constexpr const char* kPanel = "image/attribute3.png";
constexpr const char* kHolderImage = "image/num_background.png";
constexpr const char* kClick = "sounds/mainclick.mp3";

}  // namespace

Scene* FizzwingShopScene::createScene() {
    return makeAutoreleased<FizzwingShopScene>([](FizzwingShopScene* s) { return s->init(); });
}

bool FizzwingShopScene::init() {
    if (!Scene::init()) return false;

    Sprite* bg = Sprite::create("image/shop1.png");
    bg->setPosition(320, 568);
    addChild(bg, 1);
    addButton(this, kButtons, {0, 474, 92, 88}, {0, 562, 92, 88}, {86, 218}, 1,
              [this](MenuItem* i) { menuCallbackCloseUI(i); });
    // The three packs share their pictures; the artwork behind them names the pack.
    const Rect pack{0, 38, 132, 66}, packPressed{132, 38, 132, 66};
    addButton(this, kButtons, pack, packPressed, {522, 566}, 1,
              [this](MenuItem* i) { menuCallbackPurchase1(i); });
    addButton(this, kButtons, pack, packPressed, {522, 458}, 1,
              [this](MenuItem* i) { menuCallbackPurchase5(i); });
    addButton(this, kButtons, pack, packPressed, {522, 352}, 1,
              [this](MenuItem* i) { menuCallbackPurchase20(i); });
    addButton(this, kButtons, {92, 474, 190, 88}, {92, 562, 190, 88}, {474, 218}, 1,
              [this](MenuItem* i) { menuCallbackFree(i); });
    moneyHolder = addSprite(this, kHolderImage, {0, 0, 200, 60}, {528, 904}, 2);
    countHolder = addSprite(this, kHolderImage, {0, 0, 300, 60}, {462, 648}, 2);

    // Drawn over the packs: a tap on it reaches only its own two buttons, never a pack beneath.
    noGoldPanel = addSprite(this, kPanel, {0, 0, 640, 376}, {320, 580}, 15);
    engine::swallowTouchesWithin(noGoldPanel);
    addSprite(noGoldPanel, kPanel, {640, 420, 306, 84}, {320, 268}, 15);
    addButton(noGoldPanel, kPanel, {170, 376, 170, 80}, {170, 456, 170, 80}, {438, 86}, 1,
              [this](MenuItem* i) { menuCallbackLevelUpPopGoldClose(i); });
    addButton(noGoldPanel, kPanel, {0, 376, 170, 80}, {0, 456, 170, 80}, {202, 86}, 1,
              [this](MenuItem* i) { menuCallbackLevelUpPopShop(i); });
    noGoldPanel->setVisible(false);

    const GameConfig& gc = GameConfig::getSingleton();
    addMoneyText(gc.money);
    addTotalText(gc.fizzwingCount);

    plugin::itemShopSetUp();
    schedule([this](float dt) { updateGame(dt); }, "updateGame");
    return true;
}

void FizzwingShopScene::updateGame(float) {
    if (!m_bUpdateGold) return;
    addMoneyText(GameConfig::getSingleton().money);
    m_bUpdateGold = false;
}

void FizzwingShopScene::purchase(shop::Pack pack) {
    engine::audio().playEffect(kClick);
    GameConfig& gc = GameConfig::getSingleton();
    const shop::Purchase after = shop::buy(gc.money, gc.fizzwingCount, pack);
    if (!after.bought) {
        noGoldPanel->setVisible(true);
        return;
    }
    {
        // The gold and the items it bought are saved together or not at all.
        engine::SettingsBatch batch(engine::settings());
        gc.setMoney(after.money);
        gc.setFizzwingCount(after.items);
    }
    addMoneyText(gc.money);
    addTotalText(gc.fizzwingCount);
    // The gameplay scene waits beneath when the shop came from a level: its counters must be right
    // the moment the shop is popped.
    if (FizzwingScene* scene = FizzwingScene::instance()) {
        scene->addFizzwingCountNumber(gc.fizzwingCount);
        scene->addFizzwingCountNumberTop(gc.fizzwingCount);
    }
}

void FizzwingShopScene::menuCallbackPurchase1(MenuItem*) {
    purchase(shop::kPackOne);
}
void FizzwingShopScene::menuCallbackPurchase5(MenuItem*) {
    purchase(shop::kPackFive);
}
void FizzwingShopScene::menuCallbackPurchase20(MenuItem*) {
    purchase(shop::kPackTwenty);
}

void FizzwingShopScene::menuCallbackFree(MenuItem*) {
    // No sound: the video (or nothing, while one is still loading) follows at once.
    plugin::freeGoldButton();
}

void FizzwingShopScene::menuCallbackCloseUI(MenuItem*) {
    engine::audio().playEffect(kClick);
    SceneManager::instance().popScene();
}

void FizzwingShopScene::menuCallbackLevelUpPopGoldClose(MenuItem*) {
    engine::audio().playEffect(kClick);
    noGoldPanel->setVisible(false);
}

void FizzwingShopScene::menuCallbackLevelUpPopShop(MenuItem*) {
    engine::audio().playEffect(kClick);
    noGoldPanel->setVisible(false);
    // Pop, then push in the same frame: the coin shop takes this shop's place over the scene beneath.
    SceneManager::instance().popScene();
    SceneManager::instance().pushScene(ShopScene::createScene());
}
