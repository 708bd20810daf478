// The SDL renderer drawing into an offscreen surface: cells upright and rotated, the show-all bars,
// blending and tint, and textures that outlive the renderer.
#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "binary_runner.h"
#include "engine/core/ref.h"
#include "engine/core/texture.h"
#include "engine/director/render_view.h"

using engine::Affine;
using engine::Color4B;
using engine::Quad;
using engine::SdlRenderer;

namespace {

struct Pixel {
    int r, g, b;
};

// What the renderer has drawn, read back through its PNG.
class Shot {
  public:
    Shot(SdlRenderer& r, const hosttest::TempDir& dir) {
        std::string path = dir / "shot.png";
        ok = r.savePNG(path);
        if (ok) surface_ = IMG_Load(path.c_str());
        if (surface_) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surface_);
            surface_ = rgba;
        }
    }
    ~Shot() { SDL_FreeSurface(surface_); }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    Pixel at(int x, int y) const {
        auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    bool ok = false;

  private:
    SDL_Surface* surface_ = nullptr;
};

::testing::AssertionResult near(Pixel got, Pixel want, int tolerance = 3) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

// 4 x 2 blocks of kBlock pixels, every block a different colour, rows top to bottom. Blocks rather
// than single pixels: samplers may place texel centres differently, never by a whole block.
constexpr int kBlock = 16;
const Pixel kStored[2][4] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}},
                             {{0, 255, 255}, {255, 0, 255}, {255, 255, 0}, {40, 40, 40}}};

engine::Ptr<engine::Texture> stored4x2(int blockW = kBlock, int blockH = kBlock) {
    std::vector<uint8_t> px;
    for (int y = 0; y < 2 * blockH; ++y)
        for (int x = 0; x < 4 * blockW; ++x) {
            const Pixel& p = kStored[y / blockH][x / blockW];
            px.insert(px.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b), 255});
        }
    return engine::Ptr<engine::Texture>(
        engine::Texture::createWithPixels("mem/cells.png", 4 * blockW, 2 * blockH, px));
}

engine::Ptr<engine::Texture> solid(uint8_t r, uint8_t g, uint8_t b) {
    return engine::Ptr<engine::Texture>(
        engine::Texture::createWithPixels("mem/solid.png", 1, 1, {r, g, b, 255}));
}

// Design space on a 320 x 568 output is scaled by 0.5: design (x, y) is pixel (x / 2, (1136 - y) / 2).
Pixel atDesign(const Shot& s, float x, float y) {
    return s.at(int(x / 2), int((1136 - y) / 2));
}

class SdlRendererTest : public ::testing::Test {
  protected:
    void TearDown() override { engine::AutoreleasePool::drain(); }
    hosttest::TempDir dir;
};

}  // namespace

TEST_F(SdlRendererTest, CellsShowUprightWhetherStoredPlainOrTurnedClockwise) {
    auto r = SdlRenderer::createOffscreen(320, 568);
    ASSERT_TRUE(r);
    auto tex = stored4x2();
    // Each block becomes 40 x 40 design points; the quad's bottom-left corner sits at (100, 100).
    constexpr float k = 40.f / kBlock;
    Affine place{k, 0, 0, k, 100, 100};
    r->beginFrame();
    Quad plain;
    plain.texture = tex.get();
    plain.texRect = {0, 0, 4 * kBlock, 2 * kBlock};
    plain.size = {4 * kBlock, 2 * kBlock};
    plain.transform = place;
    r->drawQuad(plain);
    Quad turned = plain;
    // Upright 2 blocks wide and 4 tall; in the image it lies on its side over the same pixels.
    turned.texRect = {0, 0, 2 * kBlock, 4 * kBlock};
    turned.rotated = true;
    turned.size = {2 * kBlock, 4 * kBlock};
    turned.transform = Affine{k, 0, 0, k, 400, 100};
    r->drawQuad(turned);
    r->endFrame();
    Shot s(*r, dir);
    ASSERT_TRUE(s.ok);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_TRUE(
                near(atDesign(s, 100 + 40 * (col + 0.5f), 100 + 40 * (1.5f - row)), kStored[row][col]))
                << "plain cell, block " << col << ", " << row;
    // Turned clockwise into the image: the upright block (u, v) is stored at (3 - v, u).
    for (int v = 0; v < 4; ++v)
        for (int u = 0; u < 2; ++u)
            EXPECT_TRUE(near(atDesign(s, 400 + 40 * (u + 0.5f), 100 + 40 * (3.5f - v)), kStored[u][3 - v]))
                << "rotated cell, upright block " << u << ", " << v;
}

TEST_F(SdlRendererTest, AQuadReachingPastTheEdgeKeepsItsTextureInPlace) {
    auto r = SdlRenderer::createOffscreen(320, 568);
    ASSERT_TRUE(r);
    auto tex = stored4x2();
    constexpr float k = 40.f / kBlock;
    Quad q;
    q.texture = tex.get();
    q.texRect = {0, 0, 4 * kBlock, 2 * kBlock};
    q.size = {4 * kBlock, 2 * kBlock};
    // Blocks 40 points wide from x = -60: the first lies outside, the second half outside; the quad
    // also runs off the bottom.
    q.transform = Affine{k, 0, 0, k, -60, -20};
    r->beginFrame();
    r->drawQuad(q);
    r->endFrame();
    Shot s(*r, dir);
    for (int col = 2; col < 4; ++col) {
        EXPECT_TRUE(near(atDesign(s, -60 + 40 * (col + 0.5f), 40), kStored[0][col]))
            << "top row, block " << col;
        EXPECT_TRUE(near(atDesign(s, -60 + 40 * (col + 0.5f), 6), kStored[1][col]))
            << "bottom row, block " << col;
    }
    EXPECT_TRUE(near(atDesign(s, 10, 40), kStored[0][1]));
}

// A 768 x 1136 background centred at x = 384: its right part lies outside the design area. On the
// design-sized frame it fills the frame; at 1080 x 2340 the design area is scaled by 1.6875 with bars
// above and below (where the same picture once crashed inside SDL's triangle filler).
TEST_F(SdlRendererTest, APictureWiderThanTheFrameIsDrawnWhole) {
    struct Frame {
        int width, height;
    };
    for (const Frame f : {Frame{640, 1136}, Frame{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(f.width) + "x" + std::to_string(f.height));
        auto r = SdlRenderer::createOffscreen(f.width, f.height);
        ASSERT_TRUE(r);
        auto tex = stored4x2(192, 568);
        Quad q;
        q.texture = tex.get();
        q.texRect = {0, 0, 768, 1136};
        q.size = {768, 1136};
        r->beginFrame();
        r->drawQuad(q);
        r->endFrame();
        Shot s(*r, dir);
        ASSERT_TRUE(s.ok);
        const float scale = float(f.width) / 640.f, top = (float(f.height) - 1136 * scale) / 2;
        for (int row = 0; row < 2; ++row)
            for (float x : {96.f, 288.f, 480.f, 620.f})
                for (float dy : {-250.f, 0.f, 250.f})
                    EXPECT_TRUE(near(s.at(int(x * scale), int(top + (284 + 568 * row + dy) * scale)),
                                     kStored[row][int(x / 192)]))
                        << "at design x " << x << ", row " << row << ", " << dy;
        if (top >= 2) {
            EXPECT_TRUE(near(s.at(f.width / 2, int(top / 2)), {0, 0, 0})) << "the bar above stays black";
        }
    }
}

TEST_F(SdlRendererTest, ATransformedQuadFollowsItsAffineMap) {
    auto r = SdlRenderer::createOffscreen(320, 568);
    ASSERT_TRUE(r);
    auto tex = solid(0, 200, 0);
    Quad q;
    q.texture = tex.get();
    q.texRect = {0, 0, 1, 1};
    q.size = {100, 20};
    // Turned a quarter clockwise about its origin at (300, 600): the bar now runs downwards.
    q.transform = Affine{0, -1, 1, 0, 300, 600};
    r->beginFrame();
    r->drawQuad(q);
    r->endFrame();
    Shot s(*r, dir);
    EXPECT_TRUE(near(atDesign(s, 310, 550), {0, 200, 0}));
    EXPECT_TRUE(near(atDesign(s, 310, 520), {0, 200, 0}));
    EXPECT_TRUE(near(atDesign(s, 360, 590), {0, 0, 0})) << "the unturned bar would be here";
}

TEST_F(SdlRendererTest, TheDesignAreaIsLetterboxedAndNothingDrawsIntoTheBars) {
    // 400 x 568 is wider than the design aspect: scale 0.5, bars of 40 pixels left and right.
    auto r = SdlRenderer::createOffscreen(400, 568);
    ASSERT_TRUE(r);
    engine::Ptr<engine::RenderView> view(engine::RenderView::create("test", {400, 568}));
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::ShowAll);
    r->setView(view.get());
    r->beginFrame();
    r->fillRect({-200, -200, 1200, 1600}, {255, 255, 255, 255});  // larger than the design area
    r->fillRect({0, 0, 20, 20}, {255, 0, 0, 255});                // the design origin: bottom-left
    r->endFrame();
    Shot s(*r, dir);
    ASSERT_EQ(s.width(), 400);
    ASSERT_EQ(s.height(), 568);
    EXPECT_TRUE(near(s.at(20, 284), {0, 0, 0})) << "left bar";
    EXPECT_TRUE(near(s.at(380, 284), {0, 0, 0})) << "right bar";
    EXPECT_TRUE(near(s.at(200, 284), {255, 255, 255}));
    EXPECT_TRUE(near(s.at(44, 563), {255, 0, 0})) << "design (0, 0) is the bottom-left of the viewport";
}

TEST_F(SdlRendererTest, OpacityTintAndAdditiveBlendingCombineWithWhatIsBelow) {
    auto r = SdlRenderer::createOffscreen(320, 568);
    ASSERT_TRUE(r);
    auto blue = solid(0, 0, 255);
    auto white = solid(255, 255, 255);
    auto quadAt = [](engine::Texture* t, float x, Color4B c, engine::BlendMode m) {
        Quad q;
        q.texture = t;
        q.texRect = {0, 0, 1, 1};
        q.size = {100, 100};
        q.transform = Affine{1, 0, 0, 1, x, 500};
        q.color = c;
        q.blend = m;
        return q;
    };
    r->beginFrame();
    r->fillRect({0, 400, 640, 300}, {255, 0, 0, 255});
    r->drawQuad(quadAt(blue.get(), 0, {255, 255, 255, 128}, engine::BlendMode::Normal));
    r->drawQuad(quadAt(blue.get(), 200, {255, 255, 255, 255}, engine::BlendMode::Additive));
    r->drawQuad(quadAt(white.get(), 400, {0, 255, 0, 255}, engine::BlendMode::Normal));
    r->endFrame();
    Shot s(*r, dir);
    EXPECT_TRUE(near(atDesign(s, 50, 550), {127, 0, 128}, 4)) << "half-transparent blue over red";
    EXPECT_TRUE(near(atDesign(s, 250, 550), {255, 0, 255})) << "blue added to red";
    EXPECT_TRUE(near(atDesign(s, 450, 550), {0, 255, 0})) << "white tinted green";
    EXPECT_TRUE(near(atDesign(s, 50, 450), {255, 0, 0})) << "red where nothing else is drawn";
}

TEST_F(SdlRendererTest, ATextureIsUploadedOnceAndMayOutliveTheRenderer) {
    auto tex = solid(10, 20, 30);
    {
        auto r = SdlRenderer::createOffscreen(64, 64);
        ASSERT_TRUE(r);
        Quad q;
        q.texture = tex.get();
        q.texRect = {0, 0, 1, 1};
        q.size = {10, 10};
        for (int frame = 0; frame < 3; ++frame) {
            r->beginFrame();
            r->drawQuad(q);
            r->drawQuad(q);
            r->endFrame();
        }
        EXPECT_EQ(r->uploads(), 1u);
        // The offscreen renderer is SDL's software one: each skew-free quad is one copy.
        EXPECT_EQ(r->batchesLastFrame(), 2u);
        EXPECT_TRUE(tex->pixels().empty()) << "the decoded pixels are dropped once uploaded";
        EXPECT_NE(tex->backendData(), nullptr);
    }
    // The renderer is gone; releasing the texture must not touch its SDL texture again (ASan checks).
    tex.reset();
    SUCCEED();
}

// Quads that cannot change a pixel are dropped before their texture is decoded or uploaded.
TEST_F(SdlRendererTest, QuadsThatCoverNothingAreNeverUploaded) {
    auto r = SdlRenderer::createOffscreen(320, 568);
    ASSERT_TRUE(r);
    auto tex = solid(10, 20, 30);
    std::vector<uint8_t> clear(8 * 8 * 4, 0);
    engine::Ptr<engine::Texture> blank(engine::Texture::createWithPixels("mem/blank.png", 8, 8, clear));
    Quad base;
    base.texture = tex.get();
    base.texRect = {0, 0, 1, 1};
    base.size = {10, 10};
    base.transform = Affine{1, 0, 0, 1, 100, 100};
    struct Case {
        const char* name;
        Quad quad;
    };
    std::vector<Case> cases;
    Quad q = base;
    q.color.a = 0;
    cases.push_back({"transparent", q});
    q = base;
    q.transform = Affine{0, 0, 0, 1, 100, 100};
    cases.push_back({"scaled to zero", q});
    q = base;
    q.transform = Affine{1, 0, 0, 1, 700, 100};
    cases.push_back({"right of the design area", q});
    q = base;
    q.transform = Affine{1, 0, 0, 1, 100, -40};
    cases.push_back({"below it", q});
    q = base;
    q.texRect = {0, 0, 0, 0};
    cases.push_back({"empty cell", q});
    for (const Case& c : cases) {
        r->beginFrame();
        r->drawQuad(c.quad);
        r->endFrame();
        EXPECT_EQ(r->uploads(), 0u) << c.name;
        EXPECT_EQ(r->lastFrame().quads, 1u) << c.name;
        EXPECT_EQ(r->lastFrame().culled, 1u) << c.name;
        EXPECT_EQ(r->lastFrame().batches, 0u) << c.name;
    }
    // A cell with nothing but transparent texels is uploaded (only its pixels tell) and then skipped.
    q = base;
    q.texture = blank.get();
    q.texRect = {0, 0, 8, 8};
    r->beginFrame();
    r->drawQuad(q);
    r->endFrame();
    EXPECT_EQ(r->lastFrame().culled, 1u);
    EXPECT_EQ(r->lastFrame().batches, 0u);
}

// Batching may move a quad forward only past what it does not overlap: the picture is the one the
// drawing order gives.
TEST_F(SdlRendererTest, AQuadJoinsAnEarlierBatchOnlyPastWhatItDoesNotOverlap) {
    auto red = solid(255, 0, 0), blue = solid(0, 0, 255);
    auto square = [](const engine::Texture* t, float x, float y) {
        Quad q;
        q.texture = t;
        q.texRect = {0, 0, 1, 1};
        q.size = {1, 1};
        q.transform = Affine{100, 0, 0, 100, x, y};
        return q;
    };
    auto r = SdlRenderer::createOffscreen(320, 568);
    ASSERT_TRUE(r);
    r->beginFrame();
    r->drawQuad(square(red.get(), 0, 0));
    r->drawQuad(square(blue.get(), 50, 0));     // over the right half of the first red
    r->drawQuad(square(red.get(), 100, 0));     // over the blue's right half: must stay above it
    r->drawQuad(square(red.get(), 300, 300));   // far from the blue: joins the first red's batch
    r->drawQuad(square(blue.get(), 300, 600));  // far from everything: joins the blue's batch
    r->endFrame();
    Shot s(*r, dir);
    ASSERT_TRUE(s.ok);
    EXPECT_TRUE(near(atDesign(s, 25, 50), {255, 0, 0}));
    EXPECT_TRUE(near(atDesign(s, 75, 50), {0, 0, 255})) << "blue drawn over the first red";
    EXPECT_TRUE(near(atDesign(s, 125, 50), {255, 0, 0})) << "the second red drawn over the blue";
    EXPECT_TRUE(near(atDesign(s, 350, 350), {255, 0, 0}));
    EXPECT_TRUE(near(atDesign(s, 350, 650), {0, 0, 255}));
    // Drawing order red, blue, red, red, blue has four switches; grouped, red red | blue blue | red.
    EXPECT_EQ(r->lastFrame().switches, 2u);
    EXPECT_EQ(r->lastFrame().culled, 0u);
}

// On the software renderer a quad turned by an angle that is not a quarter turn is filled on the CPU;
// also on a tall phone frame, where SDL's triangle filler once crashed on large quads.
TEST_F(SdlRendererTest, AQuadTurnedByAnyAngleShowsItsCellInPlace) {
    struct Frame {
        int width, height;
    };
    for (const Frame f : {Frame{320, 568}, Frame{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(f.width) + "x" + std::to_string(f.height));
        auto r = SdlRenderer::createOffscreen(f.width, f.height);
        ASSERT_TRUE(r);
        auto tex = stored4x2();
        // Upright 2 blocks wide and 4 tall, stored on its side, 40 points a block, turned 30 degrees
        // clockwise about its centre at (320, 568), then scaled by 1.45 like the title's rays.
        Quad q;
        q.texture = tex.get();
        q.texRect = {0, 0, 2 * kBlock, 4 * kBlock};
        q.rotated = true;
        q.size = {2 * kBlock, 4 * kBlock};
        const float k = 40.f / kBlock * 1.45f, a = float(M_PI / 6);
        const float ca = std::cos(a) * k, sa = std::sin(a) * k;
        // Clockwise in design space (y up): x' = x cos + y sin, y' = -x sin + y cos.
        Affine m{ca, -sa, sa, ca, 0, 0};
        const engine::Vec2 centre = m.apply({kBlock, 2 * kBlock});
        m.tx = 320 - centre.x;
        m.ty = 568 - centre.y;
        q.transform = m;
        r->beginFrame();
        r->drawQuad(q);
        r->endFrame();
        Shot s(*r, dir);
        ASSERT_TRUE(s.ok);
        const float scale = std::min(f.width / 640.f, f.height / 1136.f);
        const float top = (f.height - 1136 * scale) / 2, left = (f.width - 640 * scale) / 2;
        for (int v = 0; v < 4; ++v)
            for (int u = 0; u < 2; ++u) {
                const engine::Vec2 d = m.apply({kBlock * (u + 0.5f), kBlock * (3.5f - v)});
                EXPECT_TRUE(
                    near(s.at(int(left + d.x * scale), int(top + (1136 - d.y) * scale)), kStored[u][3 - v]))
                    << "upright block " << u << ", " << v;
            }
        EXPECT_TRUE(near(s.at(int(left + 40 * scale), int(top + 40 * scale)), {0, 0, 0}))
            << "nothing far away";
    }
}

// The software renderer keeps a large cell stretched to the size it is drawn at and copies only its
// inked parts: every pixel must be the one SDL's own scaled (or unscaled) copy gives, whether the
// cell is blended, tinted, added, replaces what is below, or reaches past the output or its clip.
TEST_F(SdlRendererTest, ALargeCellKeptAtItsSizeDrawsWhatSdlsOwnCopyDraws) {
    // 256 x 192 texels: a transparent band, a band of every alpha, an opaque band, colours varied
    // texel by texel so that any change in sampling shows.
    std::vector<uint8_t> px, opaquePx;
    uint32_t seed = 7;
    auto next = [&] { return uint8_t((seed = seed * 1103515245u + 12345u) >> 24); };
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            const uint8_t a = x < 80 ? 0 : x < 170 ? uint8_t((x - 80) * 255 / 90) : 255;
            const uint8_t r = next(), g = next(), b = next();
            px.insert(px.end(), {r, g, b, (y / 24) % 3 == 2 && x < 200 ? uint8_t(0) : a});
            opaquePx.insert(opaquePx.end(), {b, r, g, 255});
        }
    // Each renderer of each case draws its own copies: a texture keeps one upload, and its pixels are
    // dropped once uploaded.
    using Pair = std::array<engine::Ptr<engine::Texture>, 2>;
    const std::vector<uint8_t>* layer = &px;
    const std::vector<uint8_t>* opaque = &opaquePx;
    struct Case {
        const char* name;
        int width, height;  // the output
        const std::vector<uint8_t>* texels;
        float scale, x, y;  // design points: the quad's scale and bottom-left corner
        Color4B color;
        engine::BlendMode blend;
        bool kept;  // drawn from the kept copy (more than one copy a frame)
    };
    const Color4B white{255, 255, 255, 255};
    const Case cases[] = {
        {"shrunk inside the output", 519, 921, layer, 1.3f, 100.3f, 200.6f, white, engine::BlendMode::Normal,
         true},
        {"reaching past the top", 519, 921, layer, 1.7f, 150.f, 1000.2f, white, engine::BlendMode::Normal,
         true},
        {"tinted at half opacity",
         519,
         921,
         layer,
         0.9f,
         40.f,
         500.f,
         {200, 120, 60, 128},
         engine::BlendMode::Normal,
         true},
        {"added",
         519,
         921,
         layer,
         1.1f,
         300.f,
         300.f,
         {255, 255, 255, 200},
         engine::BlendMode::Additive,
         true},
        {"opaque, replacing what is below", 519, 921, opaque, 1.5f, 120.f, 420.f, white,
         engine::BlendMode::Normal, false},
        {"drawn at its own size", 640, 1136, layer, 1.f, 10.5f, 30.f, white, engine::BlendMode::Normal, true},
        {"past the clip of a letterboxed output", 800, 921, layer, 1.2f, -60.f, 300.f, white,
         engine::BlendMode::Normal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto kept = SdlRenderer::createOffscreen(c.width, c.height);
        auto plain = SdlRenderer::createOffscreen(c.width, c.height);
        ASSERT_TRUE(kept && plain);
        plain->setKeepStretchedCells(false);
        const Pair textures{
            engine::Ptr<engine::Texture>(engine::Texture::createWithPixels("mem/a.png", 256, 192, *c.texels)),
            engine::Ptr<engine::Texture>(
                engine::Texture::createWithPixels("mem/b.png", 256, 192, *c.texels))};
        // Three frames, the quad moving by a fraction of a pixel: the copy is kept from the second.
        for (int frame = 0; frame < 3; ++frame) {
            std::vector<uint8_t> shots[2];
            for (int k = 0; k < 2; ++k) {
                SdlRenderer& r = k == 0 ? *kept : *plain;
                r.beginFrame();
                r.fillRect({0, 0, 640, 1136}, {30, 90, 160, 255});
                Quad q;
                q.texture = textures[size_t(k)].get();
                q.texRect = {0, 0, 256, 192};
                q.size = {256, 192};
                q.transform =
                    Affine{c.scale, 0, 0, c.scale, c.x + 0.37f * float(frame), c.y - 0.21f * float(frame)};
                q.color = c.color;
                q.blend = c.blend;
                r.drawQuad(q);
                r.endFrame();
                shots[k].resize(size_t(c.width) * size_t(c.height) * 4);
                ASSERT_EQ(SDL_RenderReadPixels(r.sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                               shots[k].data(), c.width * 4),
                          0);
            }
            size_t differ = 0, first = 0;
            for (size_t i = 0; i < shots[0].size(); i += 4)
                if (std::memcmp(&shots[0][i], &shots[1][i], 4) != 0 && differ++ == 0) first = i / 4;
            EXPECT_EQ(differ, 0u) << "frame " << frame << ", first at pixel " << first % size_t(c.width)
                                  << ", " << first / size_t(c.width);
            if (frame == 2 && c.kept) {
                EXPECT_GT(kept->lastFrame().batches, plain->lastFrame().batches);
            }
        }
    }
}

TEST_F(SdlRendererTest, RefusesSurfacesOfNoOrAbsurdSize) {
    EXPECT_FALSE(SdlRenderer::createOffscreen(0, 0));
    EXPECT_FALSE(SdlRenderer::createOffscreen(640, -1));
    EXPECT_FALSE(SdlRenderer::createOffscreen(100000, 10));
}
