// Shared set-up of the engine-core suites: a clean scene manager drawing into a null renderer that
// also remembers the quads and fills of the last frame, frames of 1/60 s, taps in design points.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "engine/director/scene_manager.h"
#include "engine/render/null_renderer.h"

namespace coretest {

constexpr double kFrame = 1.0 / 60.0;

class RecordingRenderer : public engine::NullRenderer {
  public:
    struct Fill {
        engine::Rect rect;
        engine::Color4B color;
    };
    void beginFrame() override {
        NullRenderer::beginFrame();
        quads.clear();
        fills.clear();
    }
    void drawQuad(const engine::Quad& q) override {
        NullRenderer::drawQuad(q);
        quads.push_back(q);
    }
    void fillRect(const engine::Rect& r, engine::Color4B c) override {
        NullRenderer::fillRect(r, c);
        fills.push_back({r, c});
    }
    std::vector<engine::Quad> quads;
    std::vector<Fill> fills;
};

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sm().reset();
        sm().setRenderer(&renderer);
    }
    void TearDown() override { sm().reset(); }

    static engine::SceneManager& sm() { return engine::SceneManager::instance(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) sm().runFrame(kFrame);
    }
    /// Runs a fresh scene and one frame, so the scene is running when this returns.
    engine::Scene* startScene() {
        engine::Scene* s = engine::Scene::create();
        sm().runWithScene(s);
        frames(1);
        return s;
    }
    /// A solid texture that needs no file.
    static engine::Texture* texture(int w, int h, const char* path = "mem/solid.png") {
        return engine::Texture::createWithPixels(path, w, h,
                                                 std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255));
    }
    static engine::Sprite* sprite(int w, int h) { return engine::Sprite::createWithTexture(texture(w, h)); }

    // Touches at design points; without a view the window is the design area, y down.
    static engine::Vec2 toView(engine::Vec2 design) { return {design.x, 1136.f - design.y}; }
    void press(engine::Vec2 p, int id = 0) { sm().touchBegan(id, toView(p)), frames(1); }
    void move(engine::Vec2 p, int id = 0) { sm().touchMoved(id, toView(p)), frames(1); }
    void release(engine::Vec2 p, int id = 0) { sm().touchEnded(id, toView(p)), frames(1); }
    void tap(engine::Vec2 p, int id = 0) { press(p, id), release(p, id); }

    RecordingRenderer renderer;
};

}  // namespace coretest
