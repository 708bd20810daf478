// The gameplay scene: the rounds of one level on the board.
#pragma once

#include "engine/core/scene.h"

class FizzwingScene : public engine::Scene {
public:
    static engine::Scene* createScene();
};
