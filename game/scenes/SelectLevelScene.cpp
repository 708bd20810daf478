/*
 * Builds the twenty-level grid of the map in currBigLevel and starts the level that is tapped.
 * Each cell stacks a playable button, a passed button, a lock and two number holders at one place;
 * init creates them all with only the lock showing, and ShowLevelsPass then reveals the right ones
 * from the stored pass count. The level number travels as the tag of the menu item, so one
 * callback serves the whole grid. currBigLevel must be set before the scene is created, because it
 * picks both the gold cells and the pass count.
 */
#include "scenes/SelectLevelScene.h"

#include <algorithm>

#include "engine/director/scene_manager.h"
#include "engine/platform.h"
#include "scenes/ProgressUi.h"
#include "scenes/SelectMapScene.h"
#include "scenes/StateLevelScene.h"
#include "scenes/SummaryRules.h"
#include "state/GameConfig.h"
#include "ui/Numerals.h"

using namespace engine;
using progressui::addButton;
using progressui::addSprite;

namespace {

constexpr const char* kStage = "image/map_stage.png";
constexpr const char* kHolderImage = "image/num_background1.png";

// Cells (128 x 148) of map_stage by kind of level.
struct CellSet {
    // The two tables below fill these fields by position, so their order must match: a swap would
    // still compile and show the wrong picture.
    Rect playable, playableSelected, passed, passedSelected, locked;
};
// In the image the locked cell comes first, at x 326, and the others follow 128 apart; here it is
// listed last, to suit the struct.
constexpr CellSet kOrdinary{
    {454, 0, 128, 148}, {582, 0, 128, 148}, {710, 0, 128, 148}, {838, 0, 128, 148}, {326, 0, 128, 148}};
constexpr CellSet kGold{{470, 624, 128, 148},
                        {598, 624, 128, 148},
                        {726, 624, 128, 148},
                        {854, 624, 128, 148},
                        {342, 624, 128, 148}};

// One digit at 14, two at 7 and 21 (half-points), y 9, added to the holder; nothing outside 0..99.
void drawLevelNumber(numerals::Glyphs glyphs, Node* holder, int n) {
    // The null test pairs with holderOf, which returns null for a level outside the grid: such a
    // number is dropped without drawing.
    if (holder) numerals::compose(numerals::Layout::LevelButton, glyphs, holder, n);
}

// A holder of level n, or null for a number outside the grid.
Sprite* holderOf(Sprite* const (&holders)[SelectLevelScene::kLevels], int n) {
    // Level 1 maps to index 0 and level 20 to index 19; 0 and 21 give null. Taking the array by
    // reference keeps its size in the type, so an array of another length does not compile.
    return n >= 1 && n <= SelectLevelScene::kLevels ? holders[n - 1] : nullptr;
}

}  // namespace

Scene* SelectLevelScene::createScene() {
    return makeAutoreleased<SelectLevelScene>([](SelectLevelScene* s) { return s->init(); });
}

// The map is checked before the store is asked, so passCountOf sees only valid numbers. The clamp
// turns a stored 23 into 20 and -1 into 0, which keeps the n - 1 indexing in ShowLevelsPass inside
// the arrays.
int SelectLevelScene::passedLevelsOf(int map) {
    if (map < 1 || map > GameConfig::kMaps) return 0;
    return std::clamp(GameConfig::getSingleton().passCountOf(map), 0, kLevels);
}

bool SelectLevelScene::init() {
    if (!Scene::init()) return false;
    GameConfig& gc = GameConfig::getSingleton();
    int map = gc.currBigLevel;

    Sprite* board = Sprite::create("image/map_bg3.png");
    board->setPosition(320, 568);
    addChild(board, 5);
    Sprite* bg = Sprite::create("image/map_bg1.png");
    bg->setPosition(384, 568);
    addChild(bg, 1);

    addSprite(this, "image/goldnum.png", {0, 140, 82, 44}, {46, 1102}, 2);
    addSprite(this, "image/goldnum.png", {70, 96, 58, 44}, {182, 1104}, 2);
    addSprite(this, "image/goldnum.png", {82, 140, 140, 44}, {428, 1102}, 2);

    // Grid: four columns, five rows from the top; the five nodes of a cell share its position.
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Numbers run left to right, then down: row 2, column 3 is level 4 * 2 + 3 + 1 = 12,
            // kept at index 11.
            int n = 4 * r + c + 1;
            int i = n - 1;
            // One test picks both the cell pictures and, further down, the digit pictures, so a
            // gold cell gets gold artwork and coin digits together.
            bool gold = summary::goldTierOf(map, n) != 0;
            const CellSet& cells = gold ? kGold : kOrdinary;
            // Level 1 sits at (140, 830) and level 20 at (500, 342). Rows are 122 apart but the
            // cells are 148 high, so neighbouring rows overlap; the rising z draws each lower row
            // over the one above.
            Vec2 pos{140.f + 120.f * c, 830.f - 122.f * r};
            int z = 10 + r;
            MenuItem* item = nullptr;
            levelMenus[i] = addButton(
                this, kStage, cells.playable, cells.playableSelected, pos, z,
                [this](MenuItem* it) { menuCallbackStartGame(it); }, &item);
            // addButton has just stored the new item here. The tag is the only thing that tells
            // menuCallbackStartGame which level was tapped, so both buttons of a cell need it.
            item->setTag(n);
            levelMenus[i]->setVisible(false);
            passedLevelMenus[i] = addButton(
                this, kStage, cells.passed, cells.passedSelected, pos, z,
                [this](MenuItem* it) { menuCallbackStartGame(it); }, &item);
            item->setTag(n);
            passedLevelMenus[i]->setVisible(false);
            lockSprites[i] = addSprite(this, kStage, cells.locked, pos, z);
            levelNumberHolders[i] = addSprite(this, kHolderImage, {0, 0, 56, 36}, pos, z);
            levelNumberHolders[i]->setVisible(false);
            // The number is drawn once into each hidden holder, as these composers do not empty it
            // first; ShowLevelsPass later only switches the holders on.
            gold ? addSmallLevelCoin(n) : addSmallLevel(n);
            passNumberHolders[i] = addSprite(this, kHolderImage, {0, 0, 56, 36}, pos, z);
            passNumberHolders[i]->setVisible(false);
            gold ? addSmallPassLevelCoin(n) : addSmallPassLevel(n);
        }
    }

    // Must follow the grid loop, since it dereferences the menus, locks and holders made there.
    ShowLevelsPass();

    addButton(this, kStage, {0, 72, 326, 100}, {0, 172, 326, 100}, {320, 182}, 10,
              [this](MenuItem* it) { menuCallbackSelectMap(it); });

    roleHolder = addSprite(this, kHolderImage, {0, 0, 200, 60}, {110, 1102}, 2);
    moneyHolder = addSprite(this, kHolderImage, {0, 0, 200, 60}, {294, 1102}, 2);
    totalHolder = addSprite(this, kHolderImage, {0, 0, 300, 60}, {550, 1102}, 2);
    addRoleRankText(gc.roleLevel);
    addTotalText(gc.totalRankScore);
    addMoneyText(gc.money);
    return true;
}

// Works on the grid as init leaves it, since it reveals buttons and hides locks but never does the
// reverse. With 7 levels passed, 1 to 7 show as passed, 8 is playable, 9 to 20 stay locked and
// openLevel becomes 8.
void SelectLevelScene::ShowLevelsPass() {
    GameConfig& gc = GameConfig::getSingleton();
    int passed = passedLevelsOf(gc.currBigLevel);
    for (int n = 1; n <= passed; ++n) {
        passedLevelMenus[n - 1]->setVisible(true);
        passNumberHolders[n - 1]->setVisible(true);
        lockSprites[n - 1]->setVisible(false);
    }
    if (passed < kLevels) {
        int next = passed + 1;
        levelMenus[next - 1]->setVisible(true);
        levelNumberHolders[next - 1]->setVisible(true);
        lockSprites[next - 1]->setVisible(false);
        gc.openLevel = next;
    } else {
        // Every level of the map is passed: any of them played now is a replay. Left at an earlier
        // map's value, the summary would pay a replay here again.
        gc.openLevel = kLevels + 1;
    }
}

void SelectLevelScene::menuCallbackStartGame(MenuItem* item) {
    engine::audio().playEffect("sounds/click1.mp3");
    GameConfig& gc = GameConfig::getSingleton();
    int n = item->getTag();
    // A passed level starts afresh: no checkpoint of an unfinished level is resumed in it.
    if (n <= passedLevelsOf(gc.currBigLevel)) gc.setContinue(false);
    // Stored before StateLevelScene is created, so that scene is built with the chosen level
    // already in place.
    gc.setCurrLevel(n);
    SceneManager::instance().replaceSceneWithFade(0.2f, StateLevelScene::createScene());
}

void SelectLevelScene::menuCallbackSelectMap(MenuItem*) {
    engine::audio().playEffect("sounds/mainclick.mp3");
    SceneManager::instance().replaceSceneWithFade(0.2f, SelectMapScene::createScene());
}

using numerals::Glyphs;
void SelectLevelScene::addSmallLevel(int n) {
    drawLevelNumber(Glyphs::SelectLevel_SmallLevel, holderOf(levelNumberHolders, n), n);
}
void SelectLevelScene::addSmallLevelCoin(int n) {
    drawLevelNumber(Glyphs::SelectLevel_SmallLevelCoin, holderOf(levelNumberHolders, n), n);
}
void SelectLevelScene::addSmallPassLevel(int n) {
    drawLevelNumber(Glyphs::SelectLevel_SmallLevelPass, holderOf(passNumberHolders, n), n);
}
// Gold cells use the same coin digits whether passed or not; only ordinary cells change digits
// once passed.
void SelectLevelScene::addSmallPassLevelCoin(int n) {
    drawLevelNumber(Glyphs::SelectLevel_SmallLevelCoin, holderOf(passNumberHolders, n), n);
}
// Role level and total share one set of digit pictures and differ only in layout; the gold has its
// own set.
void SelectLevelScene::addRoleRankText(int v) {
    numerals::compose(numerals::Layout::RoleRank, Glyphs::SelectLevel_Total, roleHolder, v);
}
void SelectLevelScene::addTotalText(int v) {
    numerals::compose(numerals::Layout::Total, Glyphs::SelectLevel_Total, totalHolder, v);
}
void SelectLevelScene::addMoneyText(int v) {
    numerals::compose(numerals::Layout::MapLevelMoney, Glyphs::SelectLevel_Money, moneyHolder, v);
}
