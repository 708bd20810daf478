// The drawing interface the scene graph draws through. Coordinates are design points (bottom-left
// origin, y up); the backend maps them onto its surface with the view's show-all mapping.
#pragma once

#include "engine/core/types.h"

namespace engine {

class Texture;
class Node;

/// One textured quad. The quad is the box (0, 0)-(size) in the node's content space, mapped to design
/// space by `transform`; `texRect` is the cell in pixels (top-left origin) as it appears upright, and
/// `rotated` says it is stored turned 90 degrees clockwise in the image.
struct Quad {
    const Texture* texture = nullptr;
    Rect texRect;
    bool rotated = false;
    Size size;
    Affine transform;
    Color4B color;  // tint and alpha; alpha already includes the node's opacity
    BlendMode blend = BlendMode::Normal;
    const Node* source = nullptr;  // the node that drew it (for inspection), may be null
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void beginFrame() = 0;
    virtual void drawQuad(const Quad& quad) = 0;
    /// A flat rectangle in design points (fades, overlays).
    virtual void fillRect(const Rect& designRect, Color4B color) = 0;
    virtual void endFrame() = 0;
};

}  // namespace engine
