#include "scenes/ShopScene.h"

#include "engine/director/scene_manager.h"
#include "engine/platform.h"
#include "scenes/FizzwingShopScene.h"
#include "scenes/ProgressUi.h"
#include "state/GameConfig.h"

using namespace engine;
using progressui::addButton;
using progressui::addSprite;

namespace {
constexpr const char* kButtons = "image/shop_btn.png";
}

Scene* ShopScene::createScene() {
    return makeAutoreleased<ShopScene>([](ShopScene* s) { return s->init(); });
}

bool ShopScene::init() {
    if (!Scene::init()) return false;
    Sprite* bg = Sprite::create("image/shop.png");
    bg->setPosition(320, 568);
    addChild(bg, 1);
    addButton(this, kButtons, {0, 474, 92, 88}, {0, 562, 92, 88}, {86, 180}, 1,
              [this](MenuItem* i) { menuCallbackCloseUI(i); });
    addButton(this, kButtons, {258, 298, 258, 88}, {258, 386, 258, 88}, {474, 180}, 1,
              [this](MenuItem* i) { menuCallbackShowFizzwingShop(i); });
    moneyHolder = addSprite(this, "image/num_background.png", {0, 0, 200, 60}, {528, 942}, 2);
    addMoneyText(GameConfig::getSingleton().money);
    return true;
}

void ShopScene::toItemShop() {
    engine::audio().playEffect("sounds/mainclick.mp3");
    // Pop, then push in the same frame: the item shop takes this shop's place over the scene beneath.
    SceneManager::instance().popScene();
    SceneManager::instance().pushScene(FizzwingShopScene::createScene());
}

// Closing the coin shop leads to the item shop too: there is no way out but through it.
void ShopScene::menuCallbackCloseUI(MenuItem*) {
    toItemShop();
}
void ShopScene::menuCallbackShowFizzwingShop(MenuItem*) {
    toItemShop();
}
