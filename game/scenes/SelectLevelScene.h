// The level selection of one map: twenty level buttons, passed, gold and locked.
#pragma once

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/input/menu.h"

class SelectLevelScene : public engine::Scene {
  public:
    static constexpr int kLevels = 20;

    static engine::Scene* createScene();
    bool init() override;

    /// Levels passed on a map as the grid shows them: 0 for a map outside 1..5, and a stored count
    /// outside 0..20 (a damaged store) shown as 0 or 20.
    static int passedLevelsOf(int map);

    /// Shows passed, playable and locked cells from the pass count and writes openLevel.
    void ShowLevelsPass();
    void menuCallbackStartGame(engine::MenuItem* item);
    void menuCallbackSelectMap(engine::MenuItem* item);

    // Children of the scene, owned by the node tree; index n - 1 for level n.
    engine::Menu* levelMenus[kLevels] = {};
    engine::Menu* passedLevelMenus[kLevels] = {};
    engine::Sprite* lockSprites[kLevels] = {};
    engine::Sprite* levelNumberHolders[kLevels] = {};
    engine::Sprite* passNumberHolders[kLevels] = {};
    engine::Sprite* roleHolder = nullptr;
    engine::Sprite* moneyHolder = nullptr;
    engine::Sprite* totalHolder = nullptr;

    // Level-button numbers (drawn without emptying the holder; n outside 0..99 draws nothing).
    void addSmallLevel(int n);
    void addSmallLevelCoin(int n);
    void addSmallPassLevel(int n);
    void addSmallPassLevelCoin(int n);
    void addRoleRankText(int v);
    void addTotalText(int v);
    void addMoneyText(int v);
};
