// The map selection: five maps, open or locked, the top bar, leaderboard, attributes and shop.
#pragma once

#include "engine/core/scene.h"

class SelectMapScene : public engine::Scene {
public:
    static engine::Scene* createScene();
};
