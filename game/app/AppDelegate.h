// The application object: start-up (plug-in, view, screen profile, design resolution, GameConfig,
// title scene) and the background / foreground moments.
#pragma once

#include "engine/director/application.h"
#include "engine/core/types.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;
    engine::SurfaceAttributes surfaceAttributes() override;
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;

    /// The screen profile (1..7) of a frame of w x h pixels.
    static int classifyScreenProfile(float width, float height);
};
