#include "engine/render/null_renderer.h"

namespace engine {

void NullRenderer::beginFrame() {
    quads_ = switches_ = fills_ = 0;
    lastTexture_ = nullptr;
}

void NullRenderer::drawQuad(const Quad& quad) {
    // A switch is a quad whose texture differs from the quad drawn just before it in the frame; the
    // first quad of a frame is a bind, not a switch.
    if (quads_ > 0 && quad.texture != lastTexture_) ++switches_;
    lastTexture_ = quad.texture;
    ++quads_;
    if (onQuad) onQuad(quad);
}

void NullRenderer::fillRect(const Rect&, Color4B) {
    ++fills_;
}

void NullRenderer::endFrame() {
    lastQuads_ = quads_;
    lastSwitches_ = switches_;
    lastFills_ = fills_;
    ++frames_;
}

}  // namespace engine
