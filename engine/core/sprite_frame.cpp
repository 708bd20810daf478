/*
 * Builds a frame from a texture and a cell, recording the cell under the texture's path; a null
 * texture returns before anything is recorded.
 */
#include "engine/core/sprite_frame.h"

#include "engine/resources/assets.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rectInPixels, bool rotated) {
    if (!texture) return nullptr;
    Assets::record("cell", texture->path(), rectInPixels);
    return makeAutoreleased<SpriteFrame>([&](SpriteFrame* f) {
        f->texture_ = texture;
        f->rect_ = rectInPixels;
        f->rotated_ = rotated;
        return true;
    });
}

}  // namespace engine
