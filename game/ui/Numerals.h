// Numbers drawn from digit sprites: a glyph set (an image strip) and a layout (x positions by digit
// count, y, and what a longer number shows). Scenes keep their named placers and composers as one-line
// members over these two calls, e.g.
//   void addMoneyText(int v) { numerals::compose(numerals::Layout::ShopMoney, moneyHolder, v); }
// Positions are half-points of the holder's space: a digit at (x, y) is placed at (2x, 2y).
#pragma once

#include "engine/core/sprite.h"

namespace numerals {

/// Every digit glyph set of the game, named Scene_placer.
enum class Glyphs {
    SelectLevel_SmallLevelPass,  // "image/map_stage.png" (0, 0) 28x36
    SelectLevel_SmallLevel,      // "image/map_stage.png" (0, 36) 28x36
    SelectLevel_SmallLevelCoin,  // "image/map_stage.png" (0, 672) 28x36
    SelectLevel_Money,           // "image/goldnum.png" (0, 58) 26x38
    SelectLevel_Total,           // "image/goldnum.png" (0, 24) 24x34
    SelectMap_Money,             // "image/map_icon.png" (1168, 58) 26x38
    SelectMap_Total,             // "image/map_icon.png" (1168, 24) 24x34
    SelectMap_CurBigLevel,       // "image/map_icon.png" (1168, 0) 14x18
    SelectMap_Delimiter,         // "image/map_icon.png" (1308, 0) 14x18, one glyph
    StateLevel_Bonus,            // "image/numbonus.png" (0, 0) 36x48
    StateLevel_Mission,          // "image/mission_text.png" (0, 0) 16x22
    Summary_Summary,             // "image/summary1.png" (500, 662) 62x86, cell 9 at x 1056
    Summary_Gold,                // "image/summary1.png" (1120, 744) 36x50
    Summary_Level,               // "image/summary1.png" (1124, 682) 20x28
    Summary_Exp,                 // "image/summary1.png" (500, 748) 54x72
    Summary_ExpLevel,            // "image/summary1.png" (1120, 712) 24x32
    Summary_ExpLevelPercent,     // "image/summary1.png" (1360, 712) 20x28
    Summary_PassLevel,           // "image/summary1.png" (0, 682) 50x72
    Summary_SmallLevel,          // "image/summary1.png" (1120, 652) 20x26
    Fizzwing_Small,              // "image/number_small.png" (0, 0) 18x22
    Fizzwing_Big,                // "image/number_big.png" (0, 0) 38x46
    Fizzwing_Tishi,              // "image/numtishi.png" (0, 0) 28x40
    Fizzwing_Fizzwing,           // "image/fizzwing_num.png" (0, 0) 18x22
    Fizzwing_Bonus,              // "image/numbonus.png" (0, 0) 36x48
    Fizzwing_MissionBigLevel,    // "image/home.png" (0, 520) 32x42
    Fizzwing_Mission,            // "image/mission_text.png" (0, 0) 16x22
    Fizzwing_ComboNewBig,        // "image/num_combo_new.png" (0, 0) 66x86
    Fizzwing_ComboNew,           // "image/num_combo_new.png" (0, 86) 32x42
    Attribute_AttributeLevel,    // "image/attribute1.png" (0, 0) 48x66
    Attribute_Money,             // "image/goldnum.png" (0, 58) 26x38
    Attribute_Exp,               // "image/attribute1.png" (0, 148) 12x16, 11 cells, min(digit, 10)
    Attribute_LevelExpAddtion,   // "image/attribute1.png" (0, 66) 20x26
    Attribute_LevelExpPercent,   // "image/attribute1.png" (0, 92) 16x20, 11 cells, >10 -> cell 9
    Shop_Money,                  // "image/shop_btn.png" (0, 0) 26x38
    FizzwingShop_Money,          // "image/shop_btn.png" (0, 0) 26x38
    FizzwingShop_Total,          // "image/goldnum.png" (0, 24) 24x34
    Count
};

/// Every composer layout of the game, named after the composer(s) that use it.
enum class Layout {
    ShopMoney,            // ShopScene / FizzwingShopScene::addMoneyText
    MapLevelMoney,        // SelectLevelScene / SelectMapScene::addMoneyText
    AttributeMoney,       // AttributeScene::addMoneyText
    Total,                // addTotalText of SelectLevel, SelectMap, FizzwingShop
    RoleRank,             // addRoleRankText of SelectLevel, SelectMap
    StateLevelLevel,      // StateLevelScene::addLevelNumber
    Mission,              // the mission composers that do not hide
    MissionHiding,        // the mission composers marked "hides"
    MissionBigLevel,      // FizzwingScene::addMissionBigLevelNumberText
    FizzwingCount,        // FizzwingScene::addFizzwingCountNumber
    FizzwingCountTop,     // FizzwingScene::addFizzwingCountNumberTop
    CurScore,             // FizzwingScene::addCurScoreNumber
    CurLevel,             // FizzwingScene::addCurLevelNumber
    CurRoleLevel,         // FizzwingScene::addCurRoleLevelNumber
    TargetScore,          // FizzwingScene::addTargetScoreNumber
    BonusScore,           // FizzwingScene::addBonusScoreNumber
    BonusDuck,            // FizzwingScene::addBonusDuckNumber
    Leveltip,             // FizzwingScene::addLeveltipNumber
    TagetStage,           // FizzwingScene::addTagetStageNumber
    ComboNew,             // FizzwingScene::addComboNewNum
    ComboNewBig,          // FizzwingScene::addComboNewBigNum
    TishiScore,           // FizzwingScene::addTishiScoreNumber
    TishiScore2,          // FizzwingScene::addTishiScoreNumber2
    SummaryText,          // SummaryScene::addSummaryText
    SummaryGold,          // SummaryScene::addSummaryGoldText
    SummaryExp,           // SummaryScene::addSummaryExpText
    SummaryLevel,         // SummaryScene::addSummaryLevelText
    SummaryCurScore,      // SummaryScene::addSummaryCurScoreText
    SummaryTotalScore,    // SummaryScene::addSummaryTotalScoreText
    PassLevel,            // SummaryScene::addPassLevelText
    SummarySmallLevel,    // SummaryScene::addSmallLevelText, addGoldAdditionText
    ExpLevelExp,          // SummaryScene::addExpLevelExpText
    ExpLevelExpPercent,   // SummaryScene::addExpLevelExpPercentText
    AttributeRoleLevel,   // AttributeScene::addRoleLevelText
    AttributeCurExp,      // AttributeScene::addCurExpText
    AttributeExp,         // AttributeScene::addExpText
    AttributeExpPercent,  // AttributeScene::addExpPercentText
    AttributePercent,     // AttributeScene::addScorePercentText, addGoldPercentText
    LevelButton,          // SelectLevelScene's level-button numbers; does not empty the holder
    Count
};

/// Digit placer: one digit sprite of the set at (2x, 2y) in the holder, local z 0. A negative digit
/// draws nothing; a digit past the last cell uses the set's clamping rule. Returns the sprite or null.
engine::Sprite* placeDigit(Glyphs glyphs, engine::Node* holder, int digit, engine::Vec2 halfPoints);
/// The single-glyph delimiter set (SelectMap_Delimiter).
engine::Sprite* placeGlyph(Glyphs glyphs, engine::Node* holder, engine::Vec2 halfPoints);

/// Composer: empties the holder and draws value with `glyphs` by the layout's positions; negative
/// values leave the holder unchanged (hiding layouts empty and hide it instead; 0 or more shows it).
void compose(Layout layout, Glyphs glyphs, engine::Node* holder, int value);
/// The glyph set a layout draws with when it has one fixed placer (most do). Layouts shared by scenes
/// whose placers differ (money, total, role rank, level buttons) default to the first scene listed
/// beside the layout; the others pass their glyphs to compose().
Glyphs defaultGlyphs(Layout layout);
inline void compose(Layout layout, engine::Node* holder, int value) {
    compose(layout, defaultGlyphs(layout), holder, value);
}

/// SelectMapScene::addBigLevelText: a, the slash and b into the holder without emptying it first.
void composeBigLevel(engine::Node* holder, int a, int b);

}  // namespace numerals
