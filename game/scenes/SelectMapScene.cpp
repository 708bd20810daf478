/*
 * Shows the five maps, open or locked by the stored bigLevelPassCount, with the passed levels of
 * the open ones and the player's level, gold and total. init first ends leftovers and empties the
 * texture cache, then builds the nodes, and only after that reads the store to choose what shows.
 * A tap on an open map stores its number and replaces this scene with the level selection, while a
 * locked one opens a message panel. The item shop is instead pushed on top, so this scene survives
 * it and redraws the gold in onEnter; updateGame covers gold that changes while the scene is
 * running.
 */
#include "scenes/SelectMapScene.h"

#include <algorithm>

#include "app/HelloWorld.h"
#include "engine/director/scene_manager.h"
#include "engine/input/panel_guard.h"
#include "engine/platform.h"
#include "engine/resources/texture_cache.h"
#include "more/DailyLake.h"
#include "more/MorePanel.h"
#include "scenes/AttributeScene.h"
#include "scenes/FizzwingShopScene.h"
#include "scenes/ProgressUi.h"
#include "scenes/SelectLevelScene.h"
#include "services/PluginCalls.h"
#include "state/GameConfig.h"
#include "ui/Numerals.h"

using namespace engine;
using progressui::addButton;
using progressui::addSprite;

namespace {

constexpr const char* kIcons = "image/map_icon.png";
constexpr const char* kHolderImage = "image/num_background.png";

// An open and a locked button are both made from one entry at the same pos, so the artwork can
// switch without moving.
struct MapButton {
    Rect open, openSelected, locked;
    Vec2 pos;
};
// Maps 1..5; map 1 has no locked picture (it is always open).
constexpr MapButton kMaps[5] = {
    {{900, 140, 300, 310}, {1200, 140, 300, 310}, {}, {156, 396}},
    {{0, 140, 300, 310}, {300, 140, 300, 310}, {600, 140, 300, 310}, {478, 412}},
    {{0, 450, 300, 310}, {300, 450, 300, 310}, {600, 450, 300, 310}, {322, 600}},
    {{0, 760, 300, 310}, {300, 760, 300, 310}, {600, 760, 300, 310}, {158, 776}},
    {{900, 450, 300, 310}, {1200, 450, 300, 310}, {900, 760, 300, 310}, {458, 834}},
};
// Same order as kMaps: index 0 belongs to map 1. The two tables must be reordered together.
constexpr Vec2 kPassHolderPos[5] = {{192, 262}, {514, 274}, {300, 506}, {158, 650}, {506, 690}};

void click(const char* path) {
    engine::audio().playEffect(path);
}

}  // namespace

Scene* SelectMapScene::createScene() {
    return makeAutoreleased<SelectMapScene>([](SelectMapScene* s) { return s->init(); });
}

// Turns the stored count into the highest open map: 0 or -2 gives 1, 3 gives 3, 6 gives 5. Since
// the result stays within 1..5, the loops in init can index by it without further checks.
int SelectMapScene::openMapsFor(int bigLevelPassCount) {
    return std::clamp(bigLevelPassCount, 1, 5);
}

bool SelectMapScene::init() {
    if (!Scene::init()) return false;
    // A daily lake left through the home menu ends here, keeping nothing of the run.
    daily::abandon();
    // Hides the seven banners, then sets the services listener, initialises the services and submits
    // the leaderboard total, on every arrival whether the total changed or not.
    plugin::mapSelectionSetUp();

    TextureCache& cache = TextureCache::instance();
    // The cache is emptied before this scene creates its first sprite. Done later, it would also
    // drop the icon image loaded here, which nearly all the buttons below are cut from.
    cache.removeAllTextures();
    cache.purgeCachedData();
    cache.addImage(kIcons);

    // Background, exit and the bottom row.
    Sprite* bg = Sprite::create("image/map_bg1.png");
    bg->setPosition(384, 568);
    addChild(bg, 1);
    addButton(this, "image/map_exit.png", {0, 0, 66, 66}, {66, 0, 66, 66}, {48, 1034}, 10,
              [this](MenuItem* i) { menuCallbackLoginScene(i); });
    addButton(this, kIcons, {0, 0, 146, 140}, {146, 0, 146, 140}, {90, 84}, 10,
              [this](MenuItem* i) { menuCallbackAttribute(i); });
    addButton(this, kIcons, {292, 0, 146, 140}, {438, 0, 146, 140}, {244, 84}, 10,
              [this](MenuItem* i) { menuCallbackShop(i); });
    addButton(this, kIcons, {584, 0, 146, 140}, {730, 0, 146, 140}, {396, 84}, 10,
              [this](MenuItem* i) { menuCallbackGameCenter(i); });
    addButton(this, kIcons, {876, 0, 146, 140}, {1022, 0, 146, 140}, {548, 84}, 10,
              [this](MenuItem* i) { menuCallbackGameMore(i); });

    // Map buttons: the open and locked buttons of a map share one place.
    using Callback = void (SelectMapScene::*)(MenuItem*);
    // Parallel to kMaps: entry m must start map m + 1, or a button would open a map other than the
    // one it pictures.
    const Callback starts[5] = {
        &SelectMapScene::menuCallbackStartGameOne, &SelectMapScene::menuCallbackStartGameTwo,
        &SelectMapScene::menuCallbackStartGameThree, &SelectMapScene::menuCallbackStartGameFour,
        &SelectMapScene::menuCallbackStartGameFive};
    for (int m = 0; m < 5; ++m) {
        const MapButton& b = kMaps[m];
        Callback start = starts[m];
        // The lambda copies start, because the loop variable is gone by the time the button is
        // tapped.
        Menu* open = addButton(this, kIcons, b.open, b.openSelected, b.pos, 10,
                               [this, start](MenuItem* i) { (this->*start)(i); });
        // Map 1 stops here: its locked cell is empty and must not be made into a button. The other
        // maps go to slot m - 1, so map 2 is at index 0 and map 5 at index 3.
        if (m == 0) {
            mapOneMenu = open;
            continue;
        }
        // Both buttons of a map start hidden; the open count read near the end of init shows
        // exactly one of them.
        open->setVisible(false);
        openMapMenus[m - 1] = open;
        // The same cell serves as normal and pressed picture, so a locked map does not change its
        // look under the finger; the answer to the tap is the message panel.
        lockedMapMenus[m - 1] = addButton(this, kIcons, b.locked, b.locked, b.pos, 10,
                                          [this](MenuItem* i) { menuCallbackShowLockMessage(i); });
        lockedMapMenus[m - 1]->setVisible(false);
    }

    // Order 102 puts the message above the map buttons at 10 and the decorations at 21.
    lockMessagePanel = addSprite(this, kIcons, {0, 1072, 640, 376}, {320, 560}, 102);
    engine::swallowTouchesWithin(lockMessagePanel);  // a tap on the message opens no map beneath it
    addButton(lockMessagePanel, kIcons, {642, 1072, 170, 80}, {642, 1152, 170, 80}, {320, 84}, 10,
              [this](MenuItem* i) { menuCallbackHideMessageUI(i); });
    lockMessagePanel->setVisible(false);

    for (int m = 0; m < 5; ++m)
        passHolders[m] = addSprite(this, kHolderImage, {0, 0, 200, 60}, kPassHolderPos[m], 1);

    const std::pair<Rect, Vec2> decorations[] = {{{1200, 760, 168, 78}, {300, 368}},
                                                 {{1368, 760, 72, 78}, {440, 526}},
                                                 {{1200, 838, 116, 78}, {266, 656}},
                                                 {{1316, 838, 156, 78}, {314, 788}}};
    // Order 21 draws these over the map buttons, which are at 10.
    for (const auto& [cell, pos] : decorations) addSprite(this, kIcons, cell, pos, 21);

    // Top bar.
    addSprite(this, kIcons, {1168, 96, 70, 44}, {46, 1098}, 1);
    addSprite(this, kIcons, {1238, 96, 58, 44}, {182, 1100}, 1);
    addSprite(this, "image/goldnum.png", {82, 140, 140, 44}, {438, 1098}, 1);
    roleHolder = addSprite(this, kHolderImage, {0, 0, 200, 60}, {110, 1098}, 2);
    moneyHolder = addSprite(this, kHolderImage, {0, 0, 200, 60}, {294, 1098}, 2);
    totalHolder = addSprite(this, kHolderImage, {0, 0, 300, 60}, {550, 1096}, 2);
    curTotalHolder = addSprite(this, kHolderImage, {0, 0, 300, 60}, {366, 554}, 12);

    // Open maps. A damaged store (count below 1) or the count after the last map (6) still shows
    // maps 1 to the clamped count, so the open maps always match what the rest of the game expects.
    GameConfig& gc = GameConfig::getSingleton();
    int open = openMapsFor(gc.bigLevelPassCount);
    // Here m is the map number, hence m - 2 for the slot. With an open count of 3, maps 2 and 3
    // show their open button and maps 4 and 5 their locked one.
    for (int m = 2; m <= 5; ++m) {
        openMapMenus[m - 2]->setVisible(m <= open);
        lockedMapMenus[m - 2]->setVisible(m > open);
    }
    // Locked maps get no numbers. A stored count above the levels of a map is shown as that full
    // number, and one below 0 as 0.
    for (int m = 1; m <= open; ++m)
        addBigLevelText(passHolders[m - 1], std::clamp(gc.passCountOf(m), 0, GameConfig::kLevelsPerMap),
                        GameConfig::kLevelsPerMap);

    addRoleRankText(gc.roleLevel);
    addTotalText(gc.totalRankScore);
    addMoneyText(gc.money);

    morePanel = MorePanel::createIn(this);

    schedule([this](float dt) { updateGame(dt); }, "updateGame");
    return true;
}

// Runs on the first entry as well as on each return from a pushed scene, whereas init runs only
// once. The null test covers an entry before init has made the top bar.
void SelectMapScene::onEnter() {
    Scene::onEnter();
    // A purchase or a rewarded video in the shop changed the gold while this scene waited beneath.
    if (moneyHolder) addMoneyText(GameConfig::getSingleton().money);
}

// Polled each frame and idle unless updateMapGold is raised. Clearing the flag as it is handled
// gives one redraw per raise instead of one per frame.
void SelectMapScene::updateGame(float) {
    GameConfig& gc = GameConfig::getSingleton();
    if (!gc.updateMapGold) return;
    gc.updateMapGold = false;
    addMoneyText(gc.money);
}

// Shared by the five map buttons, which differ only in map number and fade time: 0.5 s for maps 3
// and 4, 0.2 s for the rest. The level grid takes its gold cells and pass count from currBigLevel
// while it is being built, so creating it before the store would show the map chosen earlier.
void SelectMapScene::startMap(int map, float fade) {
    click("sounds/click1.mp3");
    GameConfig::getSingleton().setCurrBigLevel(map);  // before the level selection reads it
    SceneManager::instance().replaceSceneWithFade(fade, SelectLevelScene::createScene());
}

void SelectMapScene::menuCallbackStartGameOne(MenuItem*) {
    startMap(1, 0.2f);
}
void SelectMapScene::menuCallbackStartGameTwo(MenuItem*) {
    startMap(2, 0.2f);
}
void SelectMapScene::menuCallbackStartGameThree(MenuItem*) {
    startMap(3, 0.5f);
}
void SelectMapScene::menuCallbackStartGameFour(MenuItem*) {
    startMap(4, 0.5f);
}
void SelectMapScene::menuCallbackStartGameFive(MenuItem*) {
    startMap(5, 0.2f);
}

void SelectMapScene::menuCallbackShowLockMessage(MenuItem*) {
    click("sounds/click2.mp3");
    lockMessagePanel->setVisible(true);
}

void SelectMapScene::menuCallbackHideMessageUI(MenuItem*) {
    click("sounds/click2.mp3");
    lockMessagePanel->setVisible(false);
}

// Replaces this scene rather than covering it, so coming back means a new map selection whose init
// reads the store afresh.
void SelectMapScene::menuCallbackAttribute(MenuItem*) {
    SceneManager::instance().replaceSceneWithFade(0.2f, AttributeScene::createScene());
}

// Coming back from the shop runs onEnter but not init, so the cache clearing and the service
// set-up are not repeated and only the gold is redrawn.
void SelectMapScene::menuCallbackShop(MenuItem*) {
    click("sounds/click2.mp3");
    // The shop is pushed over this scene through a 0.2 s fade and pops back to it.
    SceneManager::instance().pushSceneWithFade(0.2f, FizzwingShopScene::createScene());
}

void SelectMapScene::menuCallbackGameCenter(MenuItem*) {
    click("sounds/click2.mp3");
    plugin::leaderboardButton();
}

void SelectMapScene::menuCallbackGameMore(MenuItem*) {
    click("sounds/click2.mp3");
    // The panel is created near the end of init and opened again on each tap; without one the tap
    // only clicks.
    if (morePanel) morePanel->open();
}

void SelectMapScene::menuCallbackLoginScene(MenuItem*) {
    click("sounds/mainclick.mp3");
    SceneManager::instance().replaceSceneWithFade(0.5f, HelloWorld::createScene());
}

using numerals::Layout;
// Role level and total share one set of digit pictures; the layout alone sets them apart.
void SelectMapScene::addRoleRankText(int v) {
    numerals::compose(Layout::RoleRank, numerals::Glyphs::SelectMap_Total, roleHolder, v);
}
void SelectMapScene::addTotalText(int v) {
    numerals::compose(Layout::Total, numerals::Glyphs::SelectMap_Total, totalHolder, v);
}
void SelectMapScene::addMoneyText(int v) {
    numerals::compose(Layout::MapLevelMoney, numerals::Glyphs::SelectMap_Money, moneyHolder, v);
}
// Takes the holder as a parameter, unlike the composers above, because each map has its own; a is
// the passed count and b the number of levels.
void SelectMapScene::addBigLevelText(Node* holder, int a, int b) {
    numerals::composeBigLevel(holder, a, b);
}
