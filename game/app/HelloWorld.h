// The title scene: music, the animated title picture, start and settings.
#pragma once

#include <string>
#include <vector>

#include "engine/core/scene.h"

class HelloWorld : public engine::Scene {
  public:
    static engine::Scene* createScene();
    bool init() override;
    /// The pictures the title draws from its first frame on; its set-up loads these and no others.
    static const std::vector<std::string>& pictures();

    /// Start button: the map selection, through a 0.5 s fade.
    void menuCloseCallback();
    /// Settings button: the settings scene pushed over this one.
    void menuCallbackSetting();
};
