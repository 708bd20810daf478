#include "engine/render/null_renderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/texture.h"

namespace {

engine::Quad quadOf(const engine::Texture* t) {
    engine::Quad q;
    q.texture = t;
    return q;
}

}  // namespace

TEST(NullRenderer, CountsEachFrameOnItsOwn) {
    engine::Ptr<engine::Texture> ta = engine::Texture::createWithPixels("a", 1, 1, {0, 0, 0, 255});
    engine::Ptr<engine::Texture> tb = engine::Texture::createWithPixels("b", 1, 1, {0, 0, 0, 255});
    engine::AutoreleasePool::drain();
    const engine::Texture* a = ta.get();
    const engine::Texture* b = tb.get();
    engine::NullRenderer r;
    std::vector<const engine::Texture*> seen;
    r.onQuad = [&](const engine::Quad& q) { seen.push_back(q.texture); };

    r.beginFrame();
    // a a b [fill] b a: two switches (a->b, b->a); a fill between quads of one texture is no switch.
    r.drawQuad(quadOf(a));
    r.drawQuad(quadOf(a));
    r.drawQuad(quadOf(b));
    r.fillRect(engine::Rect(0, 0, 640, 1136), engine::Color4B{0, 0, 0, 128});
    r.drawQuad(quadOf(b));
    r.drawQuad(quadOf(a));
    EXPECT_EQ(r.quadsLastFrame(), 0u) << "figures of a frame appear when it ends";
    r.endFrame();
    EXPECT_EQ(r.frames(), 1u);
    EXPECT_EQ(r.quadsLastFrame(), 5u);
    EXPECT_EQ(r.textureSwitchesLastFrame(), 2u);
    EXPECT_EQ(r.fillsLastFrame(), 1u);
    EXPECT_EQ(seen, (std::vector<const engine::Texture*>{a, a, b, b, a}));

    // The first quad of a frame is no switch, even when the last frame ended on another texture.
    r.beginFrame();
    r.drawQuad(quadOf(b));
    r.endFrame();
    EXPECT_EQ(r.frames(), 2u);
    EXPECT_EQ(r.quadsLastFrame(), 1u);
    EXPECT_EQ(r.textureSwitchesLastFrame(), 0u);
    EXPECT_EQ(r.fillsLastFrame(), 0u);

    r.beginFrame();
    r.endFrame();
    EXPECT_EQ(r.quadsLastFrame(), 0u);
}
