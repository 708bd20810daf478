// The attribute upgrades: the five colour skills bought and raised with gold.
#pragma once

#include "engine/core/scene.h"

class AttributeScene : public engine::Scene {
public:
    static engine::Scene* createScene();
};
