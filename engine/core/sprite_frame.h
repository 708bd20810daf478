// A sprite frame: a texture plus a cell rectangle in pixels (origin at the image's top-left corner).
// A cell may be stored rotated 90 degrees clockwise in its atlas: its rectangle is then given as the
// cell appears upright (w x h), and it occupies h x w pixels at the same origin in the image.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/texture.h"
#include "engine/core/types.h"

namespace engine {

class SpriteFrame : public RefCounted {
  public:
    /// Null when texture is null.
    static SpriteFrame* create(Texture* texture, Rect rectInPixels, bool rotated = false);
    Texture* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }
    bool rotated() const { return rotated_; }

  private:
    Ptr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
};

}  // namespace engine
