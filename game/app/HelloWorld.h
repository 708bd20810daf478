// The title scene: music, the animated title picture, start and settings.
#pragma once

#include "engine/core/scene.h"

class HelloWorld : public engine::Scene {
  public:
    static engine::Scene* createScene();
    bool init() override;

    /// Start button: the map selection, through a 0.5 s fade.
    void menuCloseCallback();
    /// Settings button: the settings scene pushed over this one.
    void menuCallbackSetting();
};
