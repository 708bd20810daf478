// The settings screen, pushed over the scene that opened it: music and sound on or off.
#pragma once

#include "engine/core/scene.h"

namespace engine {
class Menu;
}

class SystemSettingScene : public engine::Scene {
  public:
    static engine::Scene* createScene();
    bool init() override;

    void menuCallbackMusicOn();
    void menuCallbackMusicOff();
    void menuCallbackSoundOn();
    void menuCallbackSoundOff();
    void menuCallbackReturn();

    // Each toggle is two buttons in one place; exactly one of the pair is visible. The "on" button
    // shows while the sound is off.
    engine::Menu* musicOn = nullptr;
    engine::Menu* musicOff = nullptr;
    engine::Menu* soundOn = nullptr;
    engine::Menu* soundOff = nullptr;

  private:
    void showMusicOn(bool musicIsOff);
    void showSoundOn(bool soundIsOff);
};
