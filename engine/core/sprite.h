// A sprite: a node that draws one cell of a texture. Its content size is the cell size and its anchor
// the centre. A sprite whose file is missing has no texture: it draws nothing but keeps its size and
// position, so layouts do not change.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/core/sprite_frame.h"
#include "engine/core/texture.h"

namespace engine {

class Sprite : public Node {
  public:
    /// The whole image at `path` (through the texture cache). Never null: a missing image gives an
    /// empty sprite of size 0.
    static Sprite* create(const std::string& path);
    /// The cell `rect` (pixels, top-left origin) of the image at `path`. Never null: a missing image
    /// gives an empty sprite of the cell's size.
    static Sprite* create(const std::string& path, Rect rect, bool rotated = false);
    /// A cell of a texture; the whole texture when rect is empty (size 0). Never null.
    static Sprite* createWithTexture(Texture* texture, Rect rect = {}, bool rotated = false);
    /// Never null; an empty sprite when frame is null.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    void setSpriteFrame(SpriteFrame* frame);
    /// Changes the cell; the content size follows it.
    void setTextureRect(Rect rect, bool rotated = false);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    Rect getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    /// The asset path asked for, even when the file was missing.
    const std::string& getImagePath() const { return path_; }

    void setBlendMode(BlendMode m) { blend_ = m; }
    BlendMode getBlendMode() const { return blend_; }
    void setColor(Color4B c) { color_ = c; }
    Color4B getColor() const { return color_; }

    void draw(Renderer& renderer, const Affine& transform) override;

  protected:
    bool initWith(Texture* texture, const std::string& path, Rect rect, bool rotated);

  private:
    Ptr<Texture> texture_;
    std::string path_;
    Rect rect_;
    bool rotated_ = false;
    BlendMode blend_ = BlendMode::Normal;
    Color4B color_;
};

}  // namespace engine
