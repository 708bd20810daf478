// The level selection of one map: twenty level buttons, passed, gold and locked.
#pragma once

#include "engine/core/scene.h"

class SelectLevelScene : public engine::Scene {
public:
    static engine::Scene* createScene();
};
