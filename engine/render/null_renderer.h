// A renderer that draws nothing and counts what it would have drawn (tests, benchmarks, headless).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/render/renderer.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    void beginFrame() override;
    void drawQuad(const Quad& quad) override;
    void fillRect(const Rect& rect, Color4B color) override;
    void endFrame() override;

    uint64_t frames() const { return frames_; }
    /// Counts of the last finished frame.
    uint64_t quadsLastFrame() const { return lastQuads_; }
    uint64_t textureSwitchesLastFrame() const { return lastSwitches_; }
    uint64_t fillsLastFrame() const { return lastFills_; }
    /// Optional observer of every quad (inspection, screenshots of state).
    std::function<void(const Quad&)> onQuad;

  private:
    uint64_t frames_ = 0, quads_ = 0, switches_ = 0, fills_ = 0;
    uint64_t lastQuads_ = 0, lastSwitches_ = 0, lastFills_ = 0;
    const Texture* lastTexture_ = nullptr;
};

}  // namespace engine
