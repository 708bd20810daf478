/*
 * Every factory settles a texture, a path and a cell, then hands them to initWith, which centres
 * the anchor and stores the cell through setTextureRect, so that cell, rotation flag and content
 * size stay in step. A null texture passes through the same path and leaves a sprite for which
 * draw emits nothing. Otherwise draw packs this state, the node's opacity and the given transform
 * into one quad.
 */
#include "engine/core/sprite.h"

#include "engine/render/renderer.h"
#include "engine/resources/assets.h"
#include "engine/resources/texture_cache.h"

namespace engine {

namespace {

Rect wholeImage(const Texture* t) {
    return t ? Rect(0, 0, float(t->width()), float(t->height())) : Rect();
}

// Both sides must be zero or less: a 0 x 10 rect is not empty and is kept as given.
bool isEmpty(Rect r) {
    return r.size.width <= 0.f && r.size.height <= 0.f;
}

}  // namespace

Sprite* Sprite::create(const std::string& path) {
    Texture* tex = TextureCache::instance().addImage(path);
    return makeAutoreleased<Sprite>(
        [&](Sprite* s) { return s->initWith(tex, path, wholeImage(tex), false); });
}

Sprite* Sprite::create(const std::string& path, Rect rect, bool rotated) {
    Assets::record("cell", path, rect);
    Texture* tex = TextureCache::instance().addImage(path);
    return makeAutoreleased<Sprite>([&](Sprite* s) { return s->initWith(tex, path, rect, rotated); });
}

Sprite* Sprite::createWithTexture(Texture* texture, Rect rect, bool rotated) {
    // The rotation flag described a cell, so it is dropped along with the empty rect.
    if (isEmpty(rect)) rect = wholeImage(texture), rotated = false;
    const std::string& path = texture ? texture->path() : std::string();
    return makeAutoreleased<Sprite>([&](Sprite* s) { return s->initWith(texture, path, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return createWithTexture(nullptr);
    return createWithTexture(frame->texture(), frame->rect(), frame->rotated());
}

bool Sprite::initWith(Texture* texture, const std::string& path, Rect rect, bool rotated) {
    if (!Node::init()) return false;
    texture_ = texture;
    path_ = path;
    setAnchorPoint({0.5f, 0.5f});
    setTextureRect(rect, rotated);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->texture();
    setTextureRect(frame->rect(), frame->rotated());
}

void Sprite::setTextureRect(Rect rect, bool rotated) {
    rect_ = rect;
    rotated_ = rotated;
    setContentSize(rect.size);
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    // A cell already set survives a change of texture; only an empty one grows to the whole image.
    if (texture && isEmpty(rect_)) setTextureRect(wholeImage(texture), false);
}

void Sprite::draw(Renderer& renderer, const Affine& transform) {
    if (!texture_) return;
    Quad q;
    q.texture = texture_.get();
    q.texRect = rect_;
    q.rotated = rotated_;
    q.size = getContentSize();
    q.transform = transform;
    q.color = color_;
    // Adding 127 rounds to nearest: alpha 128 at opacity 127 gives (16256 + 127) / 255 = 64, where
    // plain division would give 63.
    q.color.a = uint8_t((unsigned(color_.a) * getOpacity() + 127) / 255);
    q.blend = blend_;
    q.source = this;
    renderer.drawQuad(q);
}

}  // namespace engine
