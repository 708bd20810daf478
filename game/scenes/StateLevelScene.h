// The level briefing: the level's three missions and the furthest round, before play.
#pragma once

#include "engine/core/scene.h"

class StateLevelScene : public engine::Scene {
public:
    static engine::Scene* createScene();
};
