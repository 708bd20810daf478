// The in-game home menu (leave the level, settings, item shop, the level's missions) and the item
// panel, where the recolour item is armed with a colour before a duck is tapped.
#include "FizzwingScene.h"
#include "audio/Effects.h"
#include "board/BoardRules.h"
#include "board/DuckNode.h"
#include "board/ZOrders.h"
#include "engine/actions/actions.h"
#include "engine/director/scene_manager.h"
#include "engine/input/panel_guard.h"
#include "engine/platform.h"
#include "more/Stats.h"
#include "scenes/FizzwingShopScene.h"
#include "scenes/ProgressUi.h"
#include "scenes/SelectMapScene.h"
#include "scenes/SystemSettingScene.h"
#include "state/GameConfig.h"

namespace {

constexpr const char* kHome = "image/home.png";
// The item panel rests over the top bar when open and just above the screen when closed.
constexpr engine::Vec2 kPanelOpen{320, 1048};
constexpr engine::Vec2 kPanelClosed{320, 1224};
constexpr double kPanelSlide = 0.25;  // seconds

using sound::playEffect;

void pushOver(engine::Scene* scene) {
    if (scene) engine::SceneManager::instance().pushScene(scene);
}

/// Index into colourButtons (green, blue, yellow, white, red from the left) of a duck colour.
int buttonOfColour(int colour) {
    static constexpr int kButton[board::kColours] = {2, 4, 1, 0, 3};  // by colour index, yellow first
    return colour >= 0 && colour < board::kColours ? kButton[colour] : -1;
}

}  // namespace

void FizzwingScene::InitHomeUI() {
    using progressui::addButton;
    GameConfig& cfg = GameConfig::getSingleton();

    homeMenu = engine::Sprite::create("image/home_bg.png");
    homeMenu->setPosition(320, 568);
    addChild(homeMenu, zorder::kOverlay);
    addButton(homeMenu, kHome, {0, 320, 92, 92}, {92, 320, 92, 92}, {618, 960}, 1,
              [this](engine::MenuItem*) { menuCallbackSelectHideHomeUI(); });
    addButton(homeMenu, kHome, {0, 0, 294, 80}, {0, 80, 294, 80}, {384, 368}, 1,
              [this](engine::MenuItem*) { menuCallbackShowSelectLevePopUI(); });
    addButton(homeMenu, kHome, {294, 0, 294, 80}, {294, 80, 294, 80}, {384, 596}, 1,
              [this](engine::MenuItem*) { menuCallbackSelectShopHomeUI(); });
    addButton(homeMenu, kHome, {294, 160, 294, 80}, {294, 240, 294, 80}, {384, 482}, 1,
              [this](engine::MenuItem*) { menuCallbackSelectSettingHomeUI(); });

    BuildMissionRows();

    levelNumberHolder =
        progressui::addSprite(homeMenu, "image/num_background.png", {0, 0, 200, 60}, {564, 922}, 0);
    addMissionBigLevelNumberText(cfg.currLevel);
    const engine::Rect mapNames[5] = {
        {0, 564, 268, 52}, {268, 564, 268, 52}, {0, 616, 268, 52}, {268, 616, 268, 52}, {0, 668, 268, 52}};
    for (int i = 0; i < 5; ++i) {
        mapNameStrips[i] = progressui::addSprite(homeMenu, kHome, mapNames[i], {284, 922}, 0);
        mapNameStrips[i]->setVisible(false);
    }
    if (cfg.currBigLevel >= 1 && cfg.currBigLevel <= 5) mapNameStrips[cfg.currBigLevel - 1]->setVisible(true);
    homeMenu->setVisible(false);

    // The menu's picture covers the whole screen: a tap that hits none of its buttons must neither
    // select or pop the ducks beneath nor press a button of the top bar.
    engine::swallowTouchesWithin(homeMenu);
}

bool FizzwingScene::IsHomeMenuShown() const {
    return (homeMenu && homeMenu->isVisible()) || (homePopup && homePopup->isVisible());
}

void FizzwingScene::menuCallbackHomeMenu() {
    if (itemPanelOpen) return;
    playEffect("sounds/click1.mp3");
    if (homeMenu) homeMenu->setVisible(true);
}

void FizzwingScene::menuCallbackSelectHideHomeUI() {
    playEffect("sounds/mainclick.mp3");
    if (homeMenu) homeMenu->setVisible(false);
    if (homePopup) homePopup->setVisible(false);
    ShowBannarAd();
}

void FizzwingScene::menuCallbackShowSelectLevePopUI() {
    playEffect("sounds/mainclick.mp3");
    if (homePopup) homePopup->setVisible(true);
}

void FizzwingScene::menuCallbackHideSelectLevePopUI() {
    playEffect("sounds/mainclick.mp3");
    if (homePopup) homePopup->setVisible(false);
}

void FizzwingScene::menuCallbackSelectMapHomeUI() {
    playEffect("sounds/mainclick.mp3");
    // The round in progress is dropped: only the continue flag is written.
    GameConfig::getSingleton().setContinue(false);
    if (engine::Scene* map = SelectMapScene::createScene())
        engine::SceneManager::instance().replaceScene(map);
}

void FizzwingScene::menuCallbackSelectSettingHomeUI() {
    playEffect("sounds/mainclick.mp3");
    pushOver(SystemSettingScene::createScene());
}

void FizzwingScene::menuCallbackSelectShopHomeUI() {
    playEffect("sounds/mainclick.mp3");
    pushOver(FizzwingShopScene::createScene());
}

void FizzwingScene::menuCallbackSelectShowDuckUI() {
    if (GameConfig::getSingleton().fizzwingCount < 1) {
        pushOver(FizzwingShopScene::createScene());
        return;
    }
    if (itemPanelOpen) return;
    playEffect("sounds/click1.mp3");
    itemPanelOpen = true;
    ClearAllSelection();
    itemColour = -1;
    for (engine::MenuItem* button : colourButtons)
        if (button) button->unselected();
    if (itemPanel) {
        // Reopened while still sliding up: the closing's end must not hide the open panel.
        itemPanel->stopAllActions();
        itemPanel->setVisible(true);
        itemPanel->runAction(engine::MoveTo::create(kPanelSlide, kPanelOpen));
    }
    if (itemText1) itemText1->setVisible(true);
    if (itemText2) itemText2->setVisible(false);
}

void FizzwingScene::pickItemColour(int colour) {
    // The panel still slides up for a moment after closing, over the item button: a tap there must
    // not arm the item with the panel gone, or the next duck tapped would spend one unseen.
    if (!itemPanelOpen) return;
    playEffect("sounds/change_tap.mp3");
    itemColour = colour;
    const int picked = buttonOfColour(colour);
    for (int i = 0; i < 5; ++i)
        if (engine::MenuItem* button = colourButtons[i])
            i == picked ? button->selected() : button->unselected();
    if (itemText1) itemText1->setVisible(false);
    if (itemText2) itemText2->setVisible(true);
}

void FizzwingScene::menuCallbackSelectGreenDuck() {
    pickItemColour(board::Green);
}
void FizzwingScene::menuCallbackSelectBlueDuck() {
    pickItemColour(board::Blue);
}
void FizzwingScene::menuCallbackSelectYellowDuck() {
    pickItemColour(board::Yellow);
}
void FizzwingScene::menuCallbackSelectWhiteDuck() {
    pickItemColour(board::White);
}
void FizzwingScene::menuCallbackSelectRedDuck() {
    pickItemColour(board::Red);
}

void FizzwingScene::menuCallbackSelectHideDuckUI() {
    using namespace engine;
    playEffect("sounds/click2.mp3");
    itemPanelOpen = false;
    ClearAllSelection();
    itemColour = -1;
    for (MenuItem* button : colourButtons)
        if (button) button->unselected();
    // The prompts stay as they are: the next opening resets them.
    if (itemPanel) {
        itemPanel->runAction(MoveTo::create(kPanelSlide, kPanelClosed));
        itemPanel->runAction(Sequence::create(
            {DelayTime::create(kPanelSlide), CallFunc::create([this] { EnableHomeUITouch(); })}));
    }
}

void FizzwingScene::useItemOn(DuckNode& duck) {
    GameConfig* cfg = GameConfig::getSingletonPtr();
    if (!cfg || cfg->fizzwingCount < 1 || duck.colour == itemColour) return;
    duck.ChangeDuck(itemColour, false);
    stats::noteItemUsed();
    cfg->setFizzwingCount(cfg->fizzwingCount - 1);
    addFizzwingCountNumber(cfg->fizzwingCount);
    addFizzwingCountNumberTop(cfg->fizzwingCount);
    menuCallbackSelectHideDuckUI();
}

void FizzwingScene::EnableHomeUITouch() {
    itemPanelOpen = false;
    if (itemPanel) itemPanel->setVisible(false);
}

void FizzwingScene::menuCallbackShowFizzwingShop() {
    playEffect("sounds/mainclick.mp3");
    pushOver(FizzwingShopScene::createScene());
}
