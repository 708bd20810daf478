/*
 * Builds autoreleased animations from a frame list; null frames are dropped and add nothing to
 * duration(), a negative delay becomes 0 and zero loops become 1.
 */
#include "engine/core/animation.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops) {
    return makeAutoreleased<Animation>([&](Animation* a) {
        a->frames_.reserve(frames.size());
        for (SpriteFrame* f : frames)
            if (f) a->frames_.emplace_back(f);
        a->delay_ = delayPerFrame < 0.f ? 0.f : delayPerFrame;
        a->loops_ = loops == 0 ? 1 : loops;
        return true;
    });
}

}  // namespace engine
