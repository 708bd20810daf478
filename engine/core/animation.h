// A frame animation: sprite frames shown one after another, a delay each, repeated a number of times.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/sprite_frame.h"

namespace engine {

class Animation : public RefCounted {
  public:
    /// delayPerFrame in seconds; loops >= 1. An empty frame list gives an animation of duration 0.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                             unsigned loops = 1);
    const std::vector<Ptr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    unsigned loops() const { return loops_; }
    /// frames x delay x loops, in seconds.
    double duration() const { return double(frames_.size()) * delay_ * loops_; }

  private:
    std::vector<Ptr<SpriteFrame>> frames_;
    float delay_ = 0.f;
    unsigned loops_ = 1;
};

}  // namespace engine
