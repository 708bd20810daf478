// The render view: the window's frame in pixels and its show-all mapping onto the design resolution.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/types.h"

namespace engine {

enum class ResolutionPolicy { ShowAll };

/// Pixel formats asked of the drawing surface before the view exists.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamples = 0;
};

class RenderView : public RefCounted {
  public:
    /// A view with the given name and the platform's default frame size (RenderView::setDefaultFrame).
    static RenderView* create(const std::string& name);
    static RenderView* create(const std::string& name, Size framePixels);
    /// The frame size a view created without one gets (the host sets it from the window).
    static void setDefaultFrame(Size framePixels);
    static Size defaultFrame();

    const std::string& name() const { return name_; }
    /// Window size in pixels.
    Size getFrameSize() const { return frame_; }
    void setFrameSize(Size framePixels);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    /// Pixels per design point (one factor for both axes under show-all).
    float scale() const { return scale_; }
    /// The design area's rectangle in the frame, in pixels from the top-left (bars around it).
    Rect viewportInPixels() const;
    /// The visible part of the design area, in design points (all of it under show-all).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// Window pixels (top-left origin, y down) to design points (bottom-left origin, y up).
    Vec2 viewToDesign(Vec2 pixels) const;
    Vec2 designToView(Vec2 design) const;

    void setSurfaceAttributes(SurfaceAttributes a) { attrs_ = a; }
    SurfaceAttributes surfaceAttributes() const { return attrs_; }

  private:
    void recompute();
    std::string name_;
    Size frame_{640, 1136};
    Size design_{640, 1136};
    float scale_ = 1.f;
    Vec2 offset_;  // pixels of the left / top bar
    SurfaceAttributes attrs_;
};

}  // namespace engine
