// The level briefing: the level's three missions and the furthest round, before play.
#pragma once

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/input/menu.h"

class StateLevelScene : public engine::Scene {
  public:
    static engine::Scene* createScene();
    bool init() override;

    /// Row (pixel y) of "image/mission_text.png" that names a mission of this kind; unknown kinds,
    /// negative ones included, use the generic row 312.
    static int missionStripY(int kind);

    void menuCallbackStart(engine::MenuItem* item);
    void menuCallbackClose(engine::MenuItem* item);

    // Children of the scene, owned by the node tree.
    engine::Sprite* levelHolder = nullptr;
    engine::Sprite* missionPlates[3] = {};
    engine::Sprite* missionStrips[3] = {};
    engine::Sprite* missionHolders[3] = {};
    engine::Sprite* highRoundStrip = nullptr;
    engine::Sprite* highRoundHolder = nullptr;
    engine::Menu* closeMenu = nullptr;
    engine::Menu* startMenu = nullptr;
    engine::Sprite* goldBadges[3] = {};  // tiers 1, 2, 3

    void addLevelNumber(int v);
    void addMissionLevelNumberText(int v);
    void addMissionTwoNumberText(int v);
    void addMissionThreeNumberText(int v);
    void addHighLevelNumberText(int v);

  private:
    engine::Sprite* addMissionPlate(int index, engine::Vec2 pos, int stripY);
};
