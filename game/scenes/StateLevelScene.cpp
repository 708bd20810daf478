/*
 * Builds the briefing shown before a level is played and leads on to play or back to the level
 * choice. init() takes the current map and level from GameConfig and lays out the whole screen in
 * one pass: mission plates, buttons, the furthest round and a gold badge. Every figure is composed
 * into a holder sprite kept in a member, so a holder has to be created before its number is drawn.
 * The two button callbacks replace the scene.
 */
#include "scenes/StateLevelScene.h"

#include "engine/director/scene_manager.h"
#include "engine/platform.h"
#include "engine/resources/texture_cache.h"
#include "gameplay/FizzwingScene.h"
#include "gameplay/MissionRules.h"
#include "scenes/ProgressUi.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/SummaryRules.h"
#include "state/GameConfig.h"
#include "state/LevelRun.h"
#include "ui/Numerals.h"

using namespace engine;
using progressui::addButton;
using progressui::addSprite;

namespace {

constexpr const char* kStage = "image/map_stage.png";
constexpr const char* kMissionText = "image/mission_text.png";
constexpr const char* kHolderImage = "image/num_background.png";
constexpr Rect kHolderCell{0, 0, 200, 60};
constexpr int kMissionOneStripY = 24;  // "clear n rounds"

}  // namespace

Scene* StateLevelScene::createScene() {
    return makeAutoreleased<StateLevelScene>([](StateLevelScene* s) { return s->init(); });
}

int StateLevelScene::missionStripY(int kind) {
    return missions::stripYOf(kind);
}

// Builds a plate with its text strip and number holder and records all three under `index`, which
// must be 0 to 2 because the arrays are not bounds-checked. The plate is returned without a
// parent, so the caller has to add it to the scene. The number writers use the recorded holder, so
// they can run only after this.
Sprite* StateLevelScene::addMissionPlate(int index, Vec2 pos, int stripY) {
    Sprite* plate = Sprite::create(kStage, {0, 548, 440, 74});
    plate->setPosition(pos);
    // The strip is a 400 x 32 window into the mission text picture, so choosing a mission's
    // wording means choosing the y of that window.
    missionStrips[index] = addSprite(plate, kMissionText, {0, float(stripY), 400, 32}, {212, 36}, 1);
    missionHolders[index] = addSprite(plate, kHolderImage, kHolderCell, {416, 36}, 1);
    missionPlates[index] = plate;
    return plate;
}

bool StateLevelScene::init() {
    if (!Scene::init()) return false;
    GameConfig& gc = GameConfig::getSingleton();
    int map = gc.currBigLevel, level = gc.currLevel;

    TextureCache& cache = TextureCache::instance();
    cache.addImage(kStage);
    cache.addImage(kMissionText);
    cache.addImage(kHolderImage);

    Sprite* bg = Sprite::create("image/summary_bg1.png");
    bg->setPosition(384, 568);
    addChild(bg, 1);
    addSprite(this, kStage, {450, 150, 532, 466}, {320, 652}, 2);

    // Has to stand before addLevelNumber(), which draws into this holder.
    levelHolder = addSprite(this, kHolderImage, kHolderCell, {380, 846}, 12);

    // Mission one is always the number of rounds to clear.
    addChild(addMissionPlate(0, {320, 744}, kMissionOneStripY), 5);
    closeMenu = addButton(this, kStage, {328, 150, 96, 100}, {328, 252, 96, 100}, {74, 68}, 10,
                          [this](MenuItem* i) { menuCallbackClose(i); });
    addLevelNumber(level);
    startMenu = addButton(this, kStage, {0, 272, 326, 100}, {0, 372, 326, 100}, {320, 332}, 5,
                          [this](MenuItem* i) { menuCallbackStart(i); });
    addMissionLevelNumberText(gc.roundsOf(map, level));

    // Missions two and three differ from level to level: the stored kind picks the text row and a
    // separate stored number fills the holder.
    addChild(addMissionPlate(1, {320, 664}, missionStripY(gc.missionTwoTypeOf(map, level))), 5);
    addMissionTwoNumberText(gc.missionTwoNumberOf(map, level));
    addChild(addMissionPlate(2, {320, 584}, missionStripY(gc.missionThreeTypeOf(map, level))), 5);
    addMissionThreeNumberText(gc.missionThreeNumberOf(map, level));

    highRoundStrip = addSprite(this, kStage, {0, 624, 290, 44}, {320, 468}, 5);
    highRoundStrip->setVisible(false);
    highRoundHolder = addSprite(this, kHolderImage, kHolderCell, {426, 468}, 5);
    // The furthest round of this level's own runs: highLevel is one value for the whole game, raised
    // in any level. A passed level (a replay) never shows it.
    int passed = map >= 1 && map <= GameConfig::kMaps ? gc.passCountOf(map) : 0;
    // With 7 levels of the map passed, level 8 looks up its furthest round, while level 7 gets 0.
    // A map number outside the valid range counts as having no passed levels.
    const int furthest = level > passed ? levelrun::furthestRound(map, level) : 0;
    // A furthest round of 0 leaves the strip hidden and its holder without a number.
    if (furthest >= 1) {
        highRoundStrip->setVisible(true);
        addHighLevelNumberText(furthest);
    }

    const Rect badges[3] = {{0, 710, 106, 112}, {106, 710, 106, 112}, {212, 710, 106, 112}};
    int tier = summary::goldTierOf(map, level);
    for (int t = 0; t < 3; ++t) {
        goldBadges[t] = addSprite(this, kStage, badges[t], {560, 870}, 5);
        // All three badges share one spot and at most one is visible. Level 9 of map 1 is tier 2,
        // so goldBadges[1] shows; an ordinary level has tier 0, which matches none.
        goldBadges[t]->setVisible(tier == t + 1);
    }
    return true;
}

void StateLevelScene::menuCallbackStart(MenuItem*) {
    engine::audio().playEffect("sounds/mainclick.mp3");
    SceneManager::instance().replaceScene(FizzwingScene::createScene());
}

void StateLevelScene::menuCallbackClose(MenuItem*) {
    engine::audio().playEffect("sounds/mainclick.mp3");
    SceneManager::instance().replaceScene(SelectLevelScene::createScene());
}

using numerals::Layout;
void StateLevelScene::addLevelNumber(int v) {
    numerals::compose(Layout::StateLevelLevel, levelHolder, v);
}
void StateLevelScene::addMissionLevelNumberText(int v) {
    numerals::compose(Layout::Mission, numerals::Glyphs::StateLevel_Mission, missionHolders[0], v);
}
void StateLevelScene::addMissionTwoNumberText(int v) {
    numerals::compose(Layout::MissionHiding, numerals::Glyphs::StateLevel_Mission, missionHolders[1], v);
}
void StateLevelScene::addMissionThreeNumberText(int v) {
    numerals::compose(Layout::MissionHiding, numerals::Glyphs::StateLevel_Mission, missionHolders[2], v);
}
void StateLevelScene::addHighLevelNumberText(int v) {
    numerals::compose(Layout::Mission, numerals::Glyphs::StateLevel_Mission, highRoundHolder, v);
}
