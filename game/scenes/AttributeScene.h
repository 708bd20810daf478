// The attribute upgrades: the five colour skills bought and raised with gold, with the role level, the
// experience bar and the role bonuses. Opened from the map selection and returning there.
#pragma once

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "engine/input/menu.h"
#include "ui/Numerals.h"

class AttributeScene : public engine::Scene {
  public:
    static engine::Scene* createScene();
    bool init() override;
    ~AttributeScene() override;
    /// Also on coming back from the shops pushed over it: the gold is redrawn as it is now.
    void onEnter() override;

    /// Colours of the per-colour arrays, in this order.
    enum RowIndex { RedRow, WhiteRow, BlueRow, YellowRow, GreenRow, kRows };
    /// The array row of an attribute number (1 red, 2 white, 3 yellow, 4 blue, 5 green); -1 outside.
    static int rowOf(int attribute);
    /// The stored level of an attribute number (0 outside 1..5).
    static int levelOf(int attribute);

    // Bound to both the level-up and the activate button of their colour: open the upgrade panel.
    void menuCallbackRedLevelUp(engine::MenuItem* item);
    void menuCallbackWhiteLevelUp(engine::MenuItem* item);
    void menuCallbackYellowLevelUp(engine::MenuItem* item);
    void menuCallbackBlueLevelUp(engine::MenuItem* item);
    void menuCallbackGreenLevelUp(engine::MenuItem* item);
    /// Buys the step of the open panel, or opens noGoldPanel over it when the gold is short.
    void menuCallbackLevelUpOK(engine::MenuItem* item);
    void menuCallbackLevelUpCancel(engine::MenuItem* item);
    void menuCallbackLevelUpPopGoldClose(engine::MenuItem* item);
    /// Pushes the coin shop; this scene and its open panel wait beneath.
    void menuCallbackLevelUpPopShop(engine::MenuItem* item);
    void menuCallbackMapScene(engine::MenuItem* item);

    /// Brings one colour's row in line with its level: its level strip, its effect strip and which of
    /// its two buttons shows. Does not hide the other level strips; callers do that where the level
    /// changed. Nothing for an attribute number outside 1..5.
    void showAllLevelUpBtn(int attribute);

    // Digit placers and composers.
    using G = numerals::Glyphs;
    using L = numerals::Layout;
    static engine::Sprite* addAttributeLevelNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Attribute_AttributeLevel, h, d, p);
    }
    static engine::Sprite* addMoneyNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Attribute_Money, h, d, p);
    }
    static engine::Sprite* addExpNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Attribute_Exp, h, d, p);
    }
    static engine::Sprite* addLevelExpAddtionNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Attribute_LevelExpAddtion, h, d, p);
    }
    static engine::Sprite* addLevelExpPercentNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Attribute_LevelExpPercent, h, d, p);
    }
    void addRoleLevelText(int v) { numerals::compose(L::AttributeRoleLevel, roleHolder, v); }
    void addMoneyText(int v) { numerals::compose(L::AttributeMoney, moneyHolder, v); }
    void addCurExpText(int v) { numerals::compose(L::AttributeCurExp, curExpHolder, v); }
    void addExpText(int v) { numerals::compose(L::AttributeExp, expHolder, v); }
    void addExpPercentText(int v) { numerals::compose(L::AttributeExpPercent, percentHolder, v); }
    void addScorePercentText(int v) { numerals::compose(L::AttributePercent, scoreBonusHolder, v); }
    void addGoldPercentText(int v) { numerals::compose(L::AttributePercent, goldBonusHolder, v); }

    // Children of the scene (or of upgradePanel), owned by the node tree; rows by RowIndex.
    engine::Sprite* roleHolder = nullptr;
    engine::Ptr<engine::Texture> attributeTexture;  // "image/attribute1.png", held for the scene's life
    engine::Menu* levelUpMenus[kRows] = {};
    engine::Menu* activateMenus[kRows] = {};
    engine::Sprite* levelStrips[kRows][7] = {};   // level 0..6
    engine::Sprite* effectStrips[kRows][6] = {};  // what level 1..6 does
    engine::Sprite* activationText = nullptr;
    engine::Sprite* activationPrice = nullptr;
    engine::Sprite* stepHeaders[5] = {};  // the steps from level 1..5
    engine::Sprite* stepLines[kRows][5] = {};
    engine::Sprite* upgradePanel = nullptr;
    engine::Sprite* panelIcons[kRows] = {};
    engine::Sprite* stepPrices[5] = {};
    int selectedAttribute = 0;  // attribute number of the open panel; 0 before any
    engine::Sprite* noGoldPanel = nullptr;
    engine::Sprite* moneyHolder = nullptr;
    engine::Sprite* curExpHolder = nullptr;
    engine::Sprite* expHolder = nullptr;
    engine::Sprite* percentHolder = nullptr;
    engine::Sprite* expBar = nullptr;
    engine::Sprite* scoreBonusHolder = nullptr;
    engine::Sprite* goldBonusHolder = nullptr;

  private:
    void openPanel(int attribute);
};
