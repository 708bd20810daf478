// The title scene: music, the animated title picture, start and settings.
#pragma once

#include "engine/core/scene.h"

class HelloWorld : public engine::Scene {
public:
    static engine::Scene* createScene();
};
