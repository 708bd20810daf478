// The end of a daily lake: the summary's score panel with "Daily lake" and the date, the score, the
// gold it paid, the day's best and the days in a row. Its button returns to the map screen.
#pragma once

#include "engine/core/scene.h"
#include "engine/input/menu.h"

class DailySummaryScene : public engine::Scene {
  public:
    static engine::Scene* createScene();
    bool init() override;
    void menuCallbackContinue(engine::MenuItem* item);

    engine::Sprite* scorePanel = nullptr;
    engine::Node* scoreHolder = nullptr;
    engine::Node* goldHolder = nullptr;
    engine::Node* bestHolder = nullptr;
    engine::Node* streakHolder = nullptr;
};
