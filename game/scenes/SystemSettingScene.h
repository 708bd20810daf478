// The settings screen, pushed over the scene that opened it: music and sound on or off.
#pragma once

#include "engine/core/scene.h"

class SystemSettingScene : public engine::Scene {
public:
    static engine::Scene* createScene();
};
