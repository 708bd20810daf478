// The application object: start-up (plug-in, view, screen profile, design resolution, GameConfig,
// title scene) and the background / foreground moments.
#pragma once

#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/director/application.h"

class AppDelegate : public engine::Application {
  public:
    AppDelegate();
    ~AppDelegate() override;
    engine::SurfaceAttributes surfaceAttributes() override;
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    /// A key pressed on a keyboard, by name ("H"). H asks for a hint on the running board; other keys
    /// do nothing. Returns whether the key did something.
    bool keyPressed(const std::string& name);

    /// The pictures the first scene draws in its first frame (the title's), by asset path: a host
    /// may decode them while it sets up.
    static const std::vector<std::string>& firstScenePictures();

    /// The screen profile (1..7) of a frame of w x h pixels.
    static int classifyScreenProfile(float width, float height);
};
