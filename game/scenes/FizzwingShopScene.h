// The item shop: recolour items bought with gold, free gold from a rewarded video.
#pragma once

#include "engine/core/scene.h"

class FizzwingShopScene : public engine::Scene {
public:
    static engine::Scene* createScene();
};
