#include "scenes/AttributeScene.h"

#include <algorithm>

#include "engine/director/scene_manager.h"
#include "engine/input/panel_guard.h"
#include "engine/platform.h"
#include "engine/resources/texture_cache.h"
#include "scenes/AttributeRules.h"
#include "scenes/ProgressUi.h"
#include "scenes/SelectMapScene.h"
#include "scenes/ShopScene.h"
#include "state/GameConfig.h"
#include "ui/DimPlate.h"

using namespace engine;
using progressui::addButton;
using progressui::addSprite;

namespace {

constexpr const char* kAttr1 = "image/attribute1.png";
constexpr const char* kAttr2 = "image/attribute2.png";
constexpr const char* kAttr3 = "image/attribute3.png";
constexpr const char* kGold = "image/attributegold.png";
constexpr const char* kHolderImage = "image/num_background_attr.png";
constexpr Rect kHolderCell{0, 0, 200, 60};

void click() {
    engine::audio().playEffect("sounds/click1.mp3");
}

// One colour's row and its cells, by array row (red, white, blue, yellow, green).
struct Colour {
    int attribute;
    float levelY, effectY, buttonY;  // the strips sit at x 380 and 308, the buttons at x 552
    Rect icon;
};
constexpr Colour kColours[AttributeScene::kRows] = {
    {1, 758, 708, 722, {0, 386, 158, 158}},    // red
    {2, 624, 576, 588, {158, 386, 158, 158}},  // white
    {4, 352, 302, 316, {474, 386, 158, 158}},  // blue
    {3, 488, 440, 452, {316, 386, 158, 158}},  // yellow
    {5, 216, 168, 180, {632, 386, 158, 158}},  // green
};

// The strip that shows `level` (0..6) in the row of attribute number `a`, in "image/attribute2.png".
Rect levelStripCell(int a, int level) {
    const float y = 58.f * level;
    switch (a) {
        case 1:
            return {0, y, 480, 58};
        case 2:
            return {480, y, 480, 58};
        case 3:
            return {0, 406 + y, 480, 58};
        case 4:
            return {480, 406 + y, 480, 58};
        default:
            // Green's strips are packed round the others: 0..3 in the left column, 4 slightly right of
            // the right column, 5 and 6 in the right column.
            if (level <= 3) return {0, 812 + y, 480, 58};
            if (level == 4) return {498, 812, 480, 58};
            return {480, 870 + 58.f * (level - 5), 480, 58};
    }
}

// The line of step s (1..5, the raise from level s) in attribute number a's panel, "image/attribute2.png".
Rect stepLineCell(int a, int s) {
    const float k = 34.f * (s - 1);
    switch (a) {
        case 1:
            return {960, 170, 412, 34};  // red's steps all read the same
        case 2:
            return {960, 238 + k, 412, 34};
        case 3:
            return {960, 442 + k, 412, 34};
        case 4:
            return {960, 646 + k, 412, 34};
        default:
            return {960, s < 5 ? 816.f : 850.f, 412, 34};
    }
}

void setAttributeLevel(int a, int value) {
    GameConfig::getSingleton().setAttributeLevelOf(attribute::colourOf(a), value);
}

}  // namespace

Scene* AttributeScene::createScene() {
    return makeAutoreleased<AttributeScene>([](AttributeScene* s) { return s->init(); });
}

AttributeScene::~AttributeScene() = default;

void AttributeScene::onEnter() {
    Scene::onEnter();
    // The coin shop and the item shop after it may have changed the gold (a rewarded video, a pack)
    // while this scene waited beneath.
    if (moneyHolder) addMoneyText(GameConfig::getSingleton().money);
}

int AttributeScene::rowOf(int a) {
    for (int r = 0; r < kRows; ++r)
        if (kColours[r].attribute == a) return r;
    return -1;
}

int AttributeScene::levelOf(int a) {
    const int colour = attribute::colourOf(a);
    return colour < 0 ? 0 : GameConfig::getSingleton().attributeLevelOf(colour);
}

bool AttributeScene::init() {
    if (!Scene::init()) return false;
    TextureCache& cache = TextureCache::instance();
    cache.removeAllTextures();
    cache.purgeCachedData();
    selectedAttribute = 0;

    Sprite* bg = Sprite::create("image/attribute_bg1.jpg");
    bg->setPosition(320, 568);
    addChild(bg, 1);
    attributeTexture = cache.addImage(kAttr1);
    cache.addImage(kAttr3);
    cache.addImage(kGold);

    addButton(this, kAttr1, {354, 102, 84, 84}, {438, 102, 84, 84}, {590, 982}, 1,
              [this](MenuItem* i) { menuCallbackMapScene(i); });

    roleHolder = addSprite(this, kHolderImage, kHolderCell, {84, 864}, 2);
    addRoleLevelText(GameConfig::getSingleton().roleLevel);

    // Both buttons of a colour open its panel.
    using Callback = void (AttributeScene::*)(MenuItem*);
    const Callback opens[kRows] = {
        &AttributeScene::menuCallbackRedLevelUp, &AttributeScene::menuCallbackWhiteLevelUp,
        &AttributeScene::menuCallbackBlueLevelUp, &AttributeScene::menuCallbackYellowLevelUp,
        &AttributeScene::menuCallbackGreenLevelUp};
    for (int r = 0; r < kRows; ++r) {
        Callback open = opens[r];
        levelUpMenus[r] =
            addButton(this, kAttr1, {522, 0, 146, 90}, {522, 90, 146, 90}, {552, kColours[r].buttonY}, 1,
                      [this, open](MenuItem* i) { (this->*open)(i); });
    }
    for (int r = 0; r < kRows; ++r) {
        Callback open = opens[r];
        activateMenus[r] =
            addButton(this, kAttr1, {668, 0, 146, 90}, {668, 90, 146, 90}, {552, kColours[r].buttonY}, 1,
                      [this, open](MenuItem* i) { (this->*open)(i); });
    }
    for (int r = 0; r < kRows; ++r) {
        levelUpMenus[r]->setVisible(false);
        activateMenus[r]->setVisible(false);
    }

    cache.addImage(kAttr2);
    for (int r = 0; r < kRows; ++r) {
        const Colour& c = kColours[r];
        for (int level = 0; level <= attribute::kMaxLevel; ++level) {
            levelStrips[r][level] =
                addSprite(this, kAttr2, levelStripCell(c.attribute, level), {380, c.levelY}, 2);
            levelStrips[r][level]->setVisible(false);
        }
        for (int k = 0; k < attribute::kMaxLevel; ++k) {
            effectStrips[r][k] = addSprite(this, kAttr1, {0, 170.f + 36 * k, 334, 36}, {308, c.effectY}, 2);
            effectStrips[r][k]->setVisible(false);
        }
    }

    // The confirmation panel (its children in panel coordinates). Only red's icon starts visible; every
    // text starts hidden.
    upgradePanel = Sprite::create("image/attribute_bg2.png");
    upgradePanel->setPosition(320, 568);
    addChild(upgradePanel, 1000000);
    // The panel covers the colour rows: only its own buttons act while it is open.
    engine::swallowTouchesWithin(upgradePanel);
    for (int r = 0; r < kRows; ++r) {
        panelIcons[r] = addSprite(upgradePanel, kAttr1, kColours[r].icon, {384, 758}, 0);
        panelIcons[r]->setVisible(r == RedRow);
    }
    addButton(upgradePanel, kAttr1, {530, 186, 196, 100}, {530, 286, 196, 100}, {500, 380}, 1,
              [this](MenuItem* i) { menuCallbackLevelUpCancel(i); });
    addButton(upgradePanel, kAttr1, {334, 186, 196, 100}, {334, 286, 196, 100}, {268, 380}, 1,
              [this](MenuItem* i) { menuCallbackLevelUpOK(i); });
    activationText = addSprite(upgradePanel, kAttr2, {960, 884, 412, 76}, {384, 636}, 2);
    activationPrice = addSprite(upgradePanel, kGold, {0, 432, 360, 86}, {384, 486}, 3);
    activationText->setVisible(false);
    activationPrice->setVisible(false);
    for (int s = 1; s <= 5; ++s) {
        stepHeaders[s - 1] = addSprite(upgradePanel, kAttr2, {960, 34.f * (s - 1), 412, 34}, {384, 658}, 2);
        stepHeaders[s - 1]->setVisible(false);
    }
    for (int r = 0; r < kRows; ++r)
        for (int s = 1; s <= 5; ++s) {
            stepLines[r][s - 1] =
                addSprite(upgradePanel, kAttr2, stepLineCell(kColours[r].attribute, s), {384, 614}, 2);
            stepLines[r][s - 1]->setVisible(false);
        }
    for (int s = 1; s <= 5; ++s) {
        stepPrices[s - 1] = addSprite(upgradePanel, kGold, {0, 86.f * (s - 1), 360, 86}, {384, 486}, 2);
        stepPrices[s - 1]->setVisible(false);
    }
    upgradePanel->setVisible(false);

    for (int a = 1; a <= attribute::kAttributes; ++a) showAllLevelUpBtn(a);

    noGoldPanel = addSprite(this, kAttr3, {0, 0, 640, 376}, {320, 580}, 10000001);
    engine::swallowTouchesWithin(noGoldPanel);
    // The upgrade panel's icon and its OK and Cancel buttons reach past this panel: veil them.
    ui::addDimPlate(noGoldPanel, kAttr3, {704, 16, 32, 32});
    addSprite(noGoldPanel, kAttr3, {640, 420, 306, 84}, {320, 268}, 0);
    addButton(noGoldPanel, kAttr3, {170, 376, 170, 80}, {170, 456, 170, 80}, {438, 86}, 1,
              [this](MenuItem* i) { menuCallbackLevelUpPopGoldClose(i); });
    addButton(noGoldPanel, kAttr3, {0, 376, 170, 80}, {0, 456, 170, 80}, {202, 86}, 1,
              [this](MenuItem* i) { menuCallbackLevelUpPopShop(i); });
    noGoldPanel->setVisible(false);

    const GameConfig& gc = GameConfig::getSingleton();
    addSprite(this, "image/goldnum.png", {70, 96, 58, 44}, {356, 1004}, 1);
    moneyHolder = addSprite(this, kHolderImage, kHolderCell, {470, 1002}, 2);
    addMoneyText(gc.money);

    // Current and needed experience side by side: the first right-aligned up to its separator cell, the
    // second left-aligned after it.
    const int needed = gc.levelUpExpAt(gc.roleLevel);
    curExpHolder = addSprite(this, kHolderImage, kHolderCell, {384, 946}, 2);
    addCurExpText(gc.curExp);
    expHolder = addSprite(this, kHolderImage, kHolderCell, {404, 946}, 3);
    addExpText(needed);

    const attribute::ExpBar bar = attribute::expBar(gc.curExp, needed);
    addSprite(this, kAttr3, {590, 536, 236, 36}, {54, 916}, 102);
    expBar = addSprite(this, kAttr3, {590, 506, 354, 26}, {float(bar.barX), 918}, 5);
    percentHolder = addSprite(this, kHolderImage, kHolderCell, {360, 928}, 12);
    addExpPercentText(bar.percent);

    const int goldAddition = gc.goldAdditionAt(std::max(gc.roleLevel, 1) - 1);
    scoreBonusHolder = addSprite(this, kHolderImage, kHolderCell, {466, 880}, 15);
    addScorePercentText(attribute::scoreBonusFor(goldAddition));
    goldBonusHolder = addSprite(this, kHolderImage, kHolderCell, {466, 848}, 16);
    addGoldPercentText(goldAddition);
    return true;
}

void AttributeScene::showAllLevelUpBtn(int a) {
    const int r = rowOf(a);
    if (r < 0) return;
    const attribute::Row row = attribute::rowFor(levelOf(a));
    if (row.levelStrip >= 0) levelStrips[r][row.levelStrip]->setVisible(true);
    for (Sprite* strip : effectStrips[r]) strip->setVisible(false);
    activateMenus[r]->setVisible(row.activate);
    levelUpMenus[r]->setVisible(row.levelUp);
    if (row.effectStrip >= 0) effectStrips[r][row.effectStrip]->setVisible(true);
}

void AttributeScene::openPanel(int a) {
    click();
    selectedAttribute = a;
    for (Sprite* icon : panelIcons) icon->setVisible(false);
    const int level = levelOf(a);
    if (level < 0) return;

    for (Sprite* s : stepHeaders) s->setVisible(false);
    for (auto& lines : stepLines)
        for (Sprite* s : lines) s->setVisible(false);
    for (Sprite* s : stepPrices) s->setVisible(false);
    const attribute::PanelText text = attribute::panelFor(level);
    activationText->setVisible(text.activation);
    activationPrice->setVisible(text.activation);
    const int r = rowOf(a);
    if (text.step > 0) {
        stepHeaders[text.step - 1]->setVisible(true);
        stepLines[r][text.step - 1]->setVisible(true);
        stepPrices[text.step - 1]->setVisible(true);
    }
    panelIcons[r]->setVisible(true);
    upgradePanel->setVisible(true);
}

void AttributeScene::menuCallbackRedLevelUp(MenuItem*) {
    openPanel(1);
}
void AttributeScene::menuCallbackWhiteLevelUp(MenuItem*) {
    openPanel(2);
}
void AttributeScene::menuCallbackYellowLevelUp(MenuItem*) {
    openPanel(3);
}
void AttributeScene::menuCallbackBlueLevelUp(MenuItem*) {
    openPanel(4);
}
void AttributeScene::menuCallbackGreenLevelUp(MenuItem*) {
    openPanel(5);
}

void AttributeScene::menuCallbackLevelUpOK(MenuItem*) {
    engine::audio().playEffect("sounds/buy.mp3");
    const int a = selectedAttribute;
    const int level = levelOf(a);
    // Only a level with a step can be bought: the panel may still be open after the selection moved to
    // a colour whose panel did not open (a negative level), and no step leads past the cap.
    if (!attribute::isAttribute(a) || !attribute::canRaise(level)) {
        upgradePanel->setVisible(false);
        return;
    }
    const int r = rowOf(a);
    for (int l = 0; l < attribute::kMaxLevel; ++l) levelStrips[r][l]->setVisible(false);

    GameConfig& gc = GameConfig::getSingleton();
    const int price = attribute::priceFrom(level);
    if (!attribute::covers(gc.money, price)) {
        noGoldPanel->setVisible(true);
        showAllLevelUpBtn(a);  // shows the unchanged level's strip again
        return;
    }
    {
        // The price and the level it bought are saved together or not at all.
        engine::SettingsBatch batch(engine::settings());
        gc.setMoney(gc.money - price);
        setAttributeLevel(a, level + 1);
    }
    addMoneyText(gc.money);
    for (Sprite* strip : effectStrips[r]) strip->setVisible(false);
    effectStrips[r][level]->setVisible(true);
    levelStrips[r][level + 1]->setVisible(true);

    showAllLevelUpBtn(a);
    upgradePanel->setVisible(false);
}

void AttributeScene::menuCallbackLevelUpCancel(MenuItem*) {
    click();
    upgradePanel->setVisible(false);
}

void AttributeScene::menuCallbackLevelUpPopGoldClose(MenuItem*) {
    click();
    noGoldPanel->setVisible(false);  // the upgrade panel beneath stays open
}

void AttributeScene::menuCallbackLevelUpPopShop(MenuItem*) {
    click();
    noGoldPanel->setVisible(false);
    SceneManager::instance().pushScene(ShopScene::createScene());
}

void AttributeScene::menuCallbackMapScene(MenuItem*) {
    click();
    SceneManager::instance().replaceSceneWithFade(0.5f, SelectMapScene::createScene());
}
