// The map selection: five maps, open or locked, the top bar, leaderboard, attributes and shop.
#pragma once

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/input/menu.h"

class SelectMapScene : public engine::Scene {
  public:
    static engine::Scene* createScene();
    bool init() override;

    /// Maps shown open for a stored count of open maps: at least map 1, never past map 5.
    static int openMapsFor(int bigLevelPassCount);

    /// Per frame: redraws the gold when a rewarded video asked for it.
    void updateGame(float dt);
    /// Also on coming back from the item shop pushed over it: the gold is redrawn as it is now.
    void onEnter() override;

    void menuCallbackStartGameOne(engine::MenuItem* item);
    void menuCallbackStartGameTwo(engine::MenuItem* item);
    void menuCallbackStartGameThree(engine::MenuItem* item);
    void menuCallbackStartGameFour(engine::MenuItem* item);
    void menuCallbackStartGameFive(engine::MenuItem* item);
    void menuCallbackShowLockMessage(engine::MenuItem* item);
    void menuCallbackHideMessageUI(engine::MenuItem* item);
    void menuCallbackAttribute(engine::MenuItem* item);
    void menuCallbackShop(engine::MenuItem* item);
    void menuCallbackGameCenter(engine::MenuItem* item);
    void menuCallbackGameMore(engine::MenuItem* item);
    void menuCallbackLoginScene(engine::MenuItem* item);

    // Children of the scene, owned by the node tree. Index 0 of the two menu arrays is map 2.
    engine::Menu* openMapMenus[4] = {};
    engine::Menu* lockedMapMenus[4] = {};
    engine::Sprite* passHolders[5] = {};
    engine::Sprite* roleHolder = nullptr;
    engine::Sprite* moneyHolder = nullptr;
    engine::Sprite* totalHolder = nullptr;
    engine::Sprite* curTotalHolder = nullptr;  // kept in the layout; nothing draws into it
    engine::Sprite* lockMessagePanel = nullptr;
    engine::Menu* mapOneMenu = nullptr;
    class MorePanel* morePanel = nullptr;  // daily lake, statistics, hints; hidden until "More"

    void addRoleRankText(int v);
    void addTotalText(int v);
    void addMoneyText(int v);
    /// a, a slash and b into `holder`, without emptying it first.
    void addBigLevelText(engine::Node* holder, int a, int b);

  private:
    void startMap(int map, float fade);
};
