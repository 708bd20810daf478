// The GPU draw path in a real window (OpenGL on whatever driver the machine has; here a software one
// under a virtual X server). Its shortcuts must not show: large cells drawn as the runs of their inked
// tiles, turned or not, and cells sampled once where they are drawn and then copied pixel for pixel
// give the frame the plain path gives by drawing every quad whole.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "engine/core/ref.h"
#include "engine/core/texture.h"
#include "engine/render/sdl_renderer.h"
#include "virtual_display.h"

using engine::Affine;
using engine::Quad;
using engine::SdlRenderer;

namespace {
bool ranGpuPath = false;
}  // namespace

// The GL driver, and D-Bus through SDL's set-up, keep a few allocations until the process ends, some
// made by code unloaded by then, which no suppression can name. A process that ran one of these tests
// (ctest runs each in its own) is not leak-checked at its exit; what they look for is wrong pixels,
// and the renderer's own memory is leak-checked by the software-renderer tests. Read by the leak
// checker of the sanitizer build at exit; unused otherwise.
extern "C" __attribute__((used, visibility("default"))) int __lsan_is_turned_off() {
    return ranGpuPath ? 1 : 0;
}

namespace {

engine::Ptr<engine::Texture> picture(const char* name, int w, int h, const std::vector<uint8_t>& rgba) {
    return engine::Ptr<engine::Texture>(engine::Texture::createWithPixels(name, w, h, rgba));
}

// Opaque, with detail at every texel (so that a sample taken a little off shows).
engine::Ptr<engine::Texture> opaqueNoise(int w, int h) {
    std::vector<uint8_t> px;
    uint32_t s = 12345;
    for (int i = 0; i < w * h; ++i) {
        s = s * 1103515245u + 12345u;
        px.insert(px.end(), {uint8_t(s >> 24), uint8_t(s >> 16), uint8_t((i * 7) & 255), 255});
    }
    return picture("mem/noise.png", w, h, px);
}

// A bar like the title's rays: alpha rising from its ends to its middle, its inked band narrowing
// towards the middle, transparent around it; coloured along its length.
engine::Ptr<engine::Texture> wedge(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float t = std::fabs(2.f * float(x) / float(w - 1) - 1.f);  // 0 in the middle, 1 at the ends
            const float half = 4.f + 22.f * t;                               // half the band's height
            if (x < 20 || x >= w - 20 || std::fabs(float(y) - float(h) / 2) > half) continue;
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(255 - x % 256), p[1] = uint8_t(80 + y * 2), p[2] = uint8_t(x % 256);
            p[3] = uint8_t(40 + 200 * (1.f - t));
        }
    return picture("mem/wedge.png", w, h, px);
}

// A lens: an ellipse as wide as the cell, its edges bulging outwards, so that a straight edge between
// two points of its outline cuts into it; hard-edged, coloured across.
engine::Ptr<engine::Texture> lens(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (float(x) + 0.5f) / float(w) * 2 - 1, v = (float(y) + 0.5f) / float(h) * 2 - 1;
            if (u * u + v * v > 1) continue;
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 3), p[1] = uint8_t(255 - y * 2), p[2] = 90, p[3] = 230;
        }
    return picture("mem/lens.png", w, h, px);
}

// Mostly transparent: a few discs of ink with soft rims.
engine::Ptr<engine::Texture> sparse(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
    const struct { float x, y, r; } discs[] = {{60, 70, 40}, {300, 120, 55}, {180, 380, 70}, {350, 460, 30}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (const auto& d : discs) {
                const float e = d.r - std::hypot(float(x) - d.x, float(y) - d.y);
                if (e <= 0) continue;
                uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 200;
                p[3] = uint8_t(std::min(255.f, e * 40.f));
            }
    return picture("mem/sparse.png", w, h, px);
}

// The cell (0, 0)-(w, h) of t, scaled by k and turned by deg degrees clockwise about its centre,
// which lands on design point (cx, cy).
Quad placed(engine::Texture* t, float cx, float cy, float k, float deg) {
    Quad q;
    q.texture = t;
    q.texRect = {0, 0, float(t->width()), float(t->height())};
    q.size = {float(t->width()), float(t->height())};
    const float a = deg * float(M_PI) / 180.f, ca = std::cos(a) * k, sa = std::sin(a) * k;
    Affine m{ca, -sa, sa, ca, 0, 0};
    const engine::Vec2 c = m.apply({q.size.width / 2, q.size.height / 2});
    m.tx = cx - c.x, m.ty = cy - c.y;
    q.transform = m;
    return q;
}

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// How two frames of the same size differ: the largest difference in a channel, where (as a pixel
// index), and how many channels differ.
struct Difference {
    int worst = 0;
    size_t at = 0, channels = 0;
};

Difference compare(const Image& a, const Image& b) {
    Difference d;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
        const int e = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        if (e) ++d.channels;
        if (e > d.worst) d.worst = e, d.at = i / 4;
    }
    return d;
}

class GpuPath : public ::testing::Test {
  protected:
    void SetUp() override {
        ranGpuPath = true;
        if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "needs Xvfb";
        display_ = std::make_unique<hosttest::VirtualDisplay>("800x1000x24");
        ASSERT_TRUE(display_->up()) << "the X server did not start";
        setenv("DISPLAY", display_->name().c_str(), 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // 360 x 641: the design area at a scale of 0.5625 with half-pixel bars above and below, so
        // that cells land on fractional pixels.
        window_ = SDL_CreateWindow("gpu path", 0, 0, 360, 641, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        engine::AutoreleasePool::drain();
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    // Draws `count` frames with or without the shortcuts (the scene below, or what `draw` draws for
    // frame f) and keeps each frame's pixels; sets noGl and returns nothing when the machine has no
    // OpenGL renderer.
    std::vector<Image> frames(bool shortcuts, int count, std::vector<SdlRenderer::FrameStats>* stats,
                              bool* noGl, const std::function<void(SdlRenderer&, int)>& draw = nullptr) {
        std::vector<Image> out;
        auto r = SdlRenderer::createForWindow(window_, false);
        if (!r || r->backendName() != "opengl") {
            *noGl = true;
            return out;
        }
        r->setPresentOnEndFrame(false);
        r->setDropPixelsAfterUpload(false);  // the textures are uploaded again by the second renderer
        r->setKeepStretchedCells(shortcuts);
        r->setTrimToInk(shortcuts);
        for (int f = 0; f < count; ++f) {
            r->beginFrame();
            if (draw) {
                draw(*r, f);
                r->endFrame();
                if (stats) stats->push_back(r->lastFrame());
                keep(*r, f, shortcuts, out);
                continue;
            }
            r->drawQuad(placed(noise_.get(), 330.3f, 600.7f, 1.37f, 0));  // opaque, replaces what is below
            for (float deg : {0.f, 7.f, 33.f, 90.f, 151.f, 222.5f})       // turned like the rays, and not
                r->drawQuad(placed(wedge_.get(), 320.f, 760.f, 1.45f, deg));
            r->drawQuad(placed(sparse_.get(), 300.4f, 420.2f, 0.9f, 0));   // mostly transparent, upright
            r->drawQuad(placed(sparse_.get(), 400.f, 700.f, 0.7f, 20.f));  // and turned
            r->drawQuad(placed(lens_.get(), 200.f, 250.f, 1.3f, 12.f));    // a strip that must bulge
            r->endFrame();
            if (stats) stats->push_back(r->lastFrame());
            keep(*r, f, shortcuts, out);
        }
        return out;
    }
    // The frame just drawn, read back through a PNG, then presented.
    void keep(SdlRenderer& r, int f, bool shortcuts, std::vector<Image>& out) {
        std::string path = dir_ / ("f" + std::to_string(f) + (shortcuts ? "s" : "p") + ".png");
        EXPECT_TRUE(r.savePNG(path));
        r.present();
        SDL_Surface* s = IMG_Load(path.c_str());
        SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_FreeSurface(s);
        Image im;
        if (rgba) {
            im.w = rgba->w, im.h = rgba->h;
            for (int y = 0; y < rgba->h; ++y) {
                const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
                im.rgba.insert(im.rgba.end(), row, row + rgba->w * 4);
            }
            SDL_FreeSurface(rgba);
        }
        out.push_back(std::move(im));
    }

    hosttest::TempDir dir_;
    std::unique_ptr<hosttest::VirtualDisplay> display_;
    SDL_Window* window_ = nullptr;
    engine::Ptr<engine::Texture> noise_ = opaqueNoise(384, 300);
    engine::Ptr<engine::Texture> wedge_ = wedge(320, 64);
    engine::Ptr<engine::Texture> sparse_ = sparse(400, 500);
    engine::Ptr<engine::Texture> lens_ = lens(300, 90);
};

}  // namespace

// Frame 1 draws the cells as they are (nothing seen before); frames 2 and 3 copy the kept ones. The
// wedges turned off the pixel grid are drawn as strips of quads around their taper, the turned
// sparse picture as runs. The largest difference allowed is 2 levels in a channel, on no more than 1
// channel in 2 000: the kept copy is sampled through another viewport transform, and each run of
// tiles or strip through its own triangles, so a sample position can round the other way. A pixel left out or
// blended twice where runs meet, or a tile dropped that a texel of ink reaches through filtering, differs by
// far more.
TEST_F(GpuPath, TrimmedAndKeptCellsShowWhatWholeQuadsShow) {
    bool noGl = false;
    std::vector<SdlRenderer::FrameStats> stats;
    const std::vector<Image> fast = frames(true, 3, &stats, &noGl);
    if (noGl) GTEST_SKIP() << "no OpenGL renderer here";
    const std::vector<Image> plain = frames(false, 3, nullptr, &noGl);
    ASSERT_EQ(fast.size(), 3u);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(stats[0].kept, 0u) << "nothing is kept the first time it is drawn";
    // The upright wedge is not kept: its left and right edges fall on pixel centres (x = 49.5 and
    // 310.5), where the rasteriser's tie rule, not the copy, decides which pixels it takes.
    EXPECT_EQ(stats[2].kept, 2u) << "the opaque picture and the upright sparse one";
    EXPECT_GE(stats[2].trimmed, 8u) << "the wedges and the sparse pictures go as runs of tiles";
    EXPECT_EQ(stats[2].strips, 5u) << "the wedges turned by 7, 33, 151 and 222.5 degrees, and the lens";
    for (size_t f = 0; f < 3; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        ASSERT_EQ(fast[f].w, 360);
        ASSERT_EQ(fast[f].rgba.size(), plain[f].rgba.size());
        const Difference d = compare(fast[f], plain[f]);
        EXPECT_LE(d.worst, 2) << "at pixel (" << d.at % 360 << ", " << d.at / 360 << ")";
        EXPECT_LE(d.channels * 2000, fast[f].rgba.size());
        const size_t inked = size_t(
            std::count_if(plain[f].rgba.begin(), plain[f].rgba.end(), [](uint8_t v) { return v != 0; }));
        EXPECT_GT(inked * 2, plain[f].rgba.size()) << "the scene covers most of the window";
    }
}

// A picture drifting by less than a pixel a frame (the title's floating pieces drift by about a
// fifteenth) is held to where it was first drawn, moved by the whole pixels it has drifted, and
// copied from its kept cell from the second frame on, moved with it; once it comes to rest it is
// drawn where it is asked for and kept there. Each frame shows what drawing it whole at that place
// shows.
TEST_F(GpuPath, ADriftingPictureMovesByWholePixelsAndStaysKept) {
    constexpr float kScale = 0.5625f;  // pixels per design point in this window
    constexpr int kDrifting = 10, kFrames = 13;
    // 0.15 design points a frame, 0.084 pixels: frames 6 to 10 have drifted past half a pixel; from
    // frame 11 on it stays where frame 10 asked for it.
    auto drifted = [](int f) { return 180.3f + 0.15f * float(std::min(f, kDrifting - 1)); };
    bool noGl = false;
    std::vector<SdlRenderer::FrameStats> stats;
    const std::vector<Image> fast = frames(true, kFrames, &stats, &noGl, [&](SdlRenderer& r, int f) {
        r.drawQuad(placed(sparse_.get(), drifted(f), 400.2f, 0.9f, 0));
    });
    if (noGl) GTEST_SKIP() << "no OpenGL renderer here";
    const std::vector<Image> plain = frames(false, kFrames, nullptr, &noGl, [&](SdlRenderer& r, int f) {
        const float moved = std::round((drifted(f) - drifted(0)) * kScale) / kScale;
        r.drawQuad(placed(sparse_.get(), f < kDrifting ? drifted(0) + moved : drifted(f), 400.2f, 0.9f, 0));
    });
    ASSERT_EQ(fast.size(), size_t(kFrames));
    ASSERT_EQ(plain.size(), size_t(kFrames));
    EXPECT_GT(compare(plain[kDrifting - 1], plain[0]).worst, 50) << "the picture has moved a pixel";
    EXPECT_GT(compare(plain[kDrifting], plain[kDrifting - 1]).worst, 20) << "and rests off the whole pixel";
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        // Not kept when first drawn, nor where it comes to rest (drawn there first).
        EXPECT_EQ(stats[size_t(f)].kept, f == 0 || f == kDrifting ? 0u : 1u);
        const Difference d = compare(fast[size_t(f)], plain[size_t(f)]);
        EXPECT_LE(d.worst, 2) << "at pixel (" << d.at % 360 << ", " << d.at / 360 << ")";
        EXPECT_LE(d.channels * 2000, fast[size_t(f)].rgba.size());
    }
}
