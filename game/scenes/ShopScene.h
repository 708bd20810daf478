// The coin shop, reached when gold runs short.
#pragma once

#include "engine/core/scene.h"

class ShopScene : public engine::Scene {
public:
    static engine::Scene* createScene();
};
