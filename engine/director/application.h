// The application object the host drives through the life of the process.
#pragma once

#include "engine/director/render_view.h"

namespace engine {

class Application {
  public:
    virtual ~Application() = default;
    /// Before the render view exists: the surface attributes to ask for.
    virtual SurfaceAttributes surfaceAttributes() { return {}; }
    /// The application has finished launching; returns success.
    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;
};

}  // namespace engine
