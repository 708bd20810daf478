#include "engine/core/sprite_frame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rectInPixels, bool rotated) {
    if (!texture) return nullptr;
    return makeAutoreleased<SpriteFrame>([&](SpriteFrame* f) {
        f->texture_ = texture;
        f->rect_ = rectInPixels;
        f->rotated_ = rotated;
        return true;
    });
}

}  // namespace engine
