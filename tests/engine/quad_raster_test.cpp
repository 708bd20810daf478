// The CPU quad filler of the software renderer: which pixels it covers, what it samples, how it blends.
#include "engine/render/quad_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using engine::Color4B;
using engine::RasterClip;
using engine::RasterSource;
using engine::RasterTarget;
using engine::Vec2;

namespace {

// An RGBA32 canvas (bytes R, G, B, A in memory on little-endian machines: shifts 0, 8, 16, 24).
struct Canvas {
    int w, h;
    std::vector<uint32_t> px;
    // Fills every pixel with one value, so a test can tell a written pixel from an untouched one
    // by comparing against that value.
    Canvas(int width, int height, uint32_t fill) : w(width), h(height), px(size_t(width) * height, fill) {}
    // The target borrows px, so the canvas has to outlive it. The pitch is in bytes, hence four
    // per pixel: a canvas 20 wide has rows of 80.
    RasterTarget target() {
        RasterTarget t;
        t.pixels = reinterpret_cast<uint8_t*>(px.data());
        t.pitch = w * 4;
        t.width = w;
        t.height = h;
        return t;
    }
    uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

// Nothing is masked, so each argument has to fit in 0 to 255 or it spills into the next channel.
// For example, rgba(20, 40, 60, 7) gives 0x073C2814.
uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | g << 8 | b << 16 | a << 24;
}

// A picture of w x h texels, each (x * 16, y * 16, 200, 255), framed by a red border one texel wide
// that lies outside the cell handed to the filler.
struct Picture {
    int w, h;
    std::vector<uint8_t> rgba;
    // Members are initialised in the order they are declared, so the buffer is sized from the w
    // and h that already include the border: Picture(8, 8) holds 10 x 10 texels, 400 bytes.
    // Interior sizes up to 16 keep the ramps within a byte, since 15 * 16 is 240.
    Picture(int width, int height) : w(width + 2), h(height + 2), rgba(size_t(w) * h * 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
                const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                p[0] = border ? 255 : uint8_t((x - 1) * 16);
                p[1] = border ? 0 : uint8_t((y - 1) * 16);
                p[2] = border ? 0 : 200;
                p[3] = 255;
            }
    }
    // The cell starts at (1, 1) and leaves out the border on all four sides. The source points
    // into this picture's buffer, so the picture must stay alive while it is used.
    RasterSource source() const { return {rgba.data(), w, h, 1, 1, w - 2, h - 2}; }
};

const Color4B kWhite{255, 255, 255, 255};

TEST(QuadRaster, AnUnturnedQuadAtTexelScaleCopiesEveryTexelExactly) {
    Picture pic(8, 8);
    Canvas c(20, 20, rgba(0, 0, 0, 255));
    // Corners run bottom left, bottom right, top right, top left with y growing downwards, and
    // texels are paired by index. Pixel centre (4.5, 4.5) therefore lands on (1.5, 1.5), the
    // middle of the cell's first texel.
    const Vec2 corners[4] = {{4, 12}, {12, 12}, {12, 4}, {4, 4}};
    const Vec2 texels[4] = {{1, 9}, {9, 9}, {9, 1}, {1, 1}};
    EXPECT_EQ(engine::rasterQuad(c.target(), {0, 0, 20, 20}, corners, texels, pic.source(), kWhite, false),
              64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(c.at(4 + x, 4 + y), rgba(x * 16, y * 16, 200, 255)) << x << ", " << y;
    // Columns 4 to 11 are covered. Column 3 ends at the left edge and column 12 begins at the
    // right one, so both keep the background.
    EXPECT_EQ(c.at(3, 4), rgba(0, 0, 0, 255));
    EXPECT_EQ(c.at(12, 4), rgba(0, 0, 0, 255));
}

TEST(QuadRaster, ATurnedQuadFillsThePixelCentresInsideItAndNeverSamplesPastItsCell) {
    Picture pic(16, 16);
    Canvas c(64, 64, rgba(0, 0, 0, 255));
    // A 32-pixel square turned 30 degrees about (32, 32).
    const double a = M_PI / 6;
    auto corner = [&](double u, double v) {
        return Vec2(float(32 + u * std::cos(a) - v * std::sin(a)),
                    float(32 + u * std::sin(a) + v * std::cos(a)));
    };
    const Vec2 corners[4] = {corner(-16, 16), corner(16, 16), corner(16, -16), corner(-16, -16)};
    const Vec2 texels[4] = {{1, 17}, {17, 17}, {17, 1}, {1, 1}};
    const long written =
        engine::rasterQuad(c.target(), {0, 0, 64, 64}, corners, texels, pic.source(), kWhite, false);
    // The number of pixel centres inside a tilted square only approximates its area of 1024, so
    // the count is given some slack along the edges.
    EXPECT_NEAR(double(written), 32.0 * 32.0, 40.0);
    long drawn = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint32_t p = c.at(x, y);
            // Skipping the background colour loses no drawn pixel, because every texel of the cell
            // has blue 200 and cannot come out as black.
            if (p == rgba(0, 0, 0, 255)) continue;
            ++drawn;
            // Red inside the cell peaks at 240, so this catches only a strong share of the
            // border's 255. The blue check below is finer: blue is 200 across the cell and 0 in
            // the border, so a small share already lowers it.
            EXPECT_LT(p & 0xff, 250u) << "the red border was sampled at " << x << ", " << y;
            EXPECT_EQ((p >> 16) & 0xff, 200u) << x << ", " << y;
            // Only pixels whose centre lies inside the square.
            const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
            // Turns the pixel centre back by the same angle, undoing corner(), so the inside test
            // becomes a plain comparison with the half side of 16. The extra 0.01 absorbs the
            // rounding of the corners to float.
            const double u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
            EXPECT_TRUE(std::fabs(u) <= 16.01 && std::fabs(v) <= 16.01) << x << ", " << y;
        }
    EXPECT_EQ(drawn, written);
}

TEST(QuadRaster, TheClipBoundsEveryWriteAndAQuadOffTheTargetWritesNothing) {
    Picture pic(8, 8);
    Canvas c(16, 16, rgba(0, 0, 0, 255));
    // The quad reaches past the canvas on every side, which leaves the clip as the only limit on
    // what is written.
    const Vec2 corners[4] = {{-20, 30}, {30, 30}, {30, -20}, {-20, -20}};
    const Vec2 texels[4] = {{1, 9}, {9, 9}, {9, 1}, {1, 1}};
    // The clip is left, top, right, bottom, with the last two exclusive: columns 4 to 9 and rows 5
    // to 11.
    EXPECT_EQ(engine::rasterQuad(c.target(), {4, 5, 10, 12}, corners, texels, pic.source(), kWhite, false),
              6 * 7);
    // Comparing the two conditions for equality fails both on a write outside the clip and on a
    // gap inside it.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(c.at(x, y) != rgba(0, 0, 0, 255), x >= 4 && x < 10 && y >= 5 && y < 12)
                << x << ", " << y;
    const Vec2 away[4] = {{100, 130}, {130, 130}, {130, 100}, {100, 100}};
    EXPECT_EQ(engine::rasterQuad(c.target(), {0, 0, 16, 16}, away, texels, pic.source(), kWhite, false), 0);
}

TEST(QuadRaster, BlendingNormalAdditiveTransparentAndWithoutADestinationAlpha) {
    // One opaque texel of (200, 100, 50) stretched over the whole quad.
    std::vector<uint8_t> one = {200, 100, 50, 255};
    const RasterSource src{one.data(), 1, 1, 0, 0, 1, 1};
    const Vec2 corners[4] = {{0, 2}, {2, 2}, {2, 0}, {0, 0}};
    const Vec2 texels[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    struct Case {
        const char* name;
        Color4B tint;
        bool additive, destinationAlpha;
        uint32_t want;
    };
    // The tint multiplies the texel before blending: 200 * 128 / 255 is about 100. Additive adds
    // the texel scaled by alpha to what is there: 20 + 200 * 128 / 255 is about 120 for red, and
    // 60 + 50 * 128 / 255 about 85 for blue.
    const Case cases[] = {
        {"opaque", kWhite, false, true, rgba(200, 100, 50, 255)},
        // Half covered: halfway between (200, 100, 50) and the (20, 40, 60) below; alpha stays full.
        {"half alpha", {255, 255, 255, 128}, false, true, rgba(110, 70, 55, 255)},
        {"tinted", {128, 255, 0, 255}, false, true, rgba(100, 100, 0, 255)},
        {"additive", {255, 255, 255, 128}, true, true, rgba(120, 90, 85, 255)},
        // A window surface's fourth byte is padding: left as it was.
        {"no destination alpha", {255, 255, 255, 128}, false, false, rgba(110, 70, 55, 7)},
    };
    for (const Case& k : cases) {
        // Starting the padding byte at 7 rather than 255 makes a write to it visible.
        Canvas c(2, 2, rgba(20, 40, 60, k.destinationAlpha ? 255 : 7));
        RasterTarget t = c.target();
        t.hasAlpha = k.destinationAlpha;
        engine::rasterQuad(t, {0, 0, 2, 2}, corners, texels, src, k.tint, k.additive);
        const uint32_t got = c.at(1, 1);
        // Channels are compared one by one with a tolerance of 1, so the cases do not depend on
        // how the blend rounds.
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(int((got >> (8 * ch)) & 0xff), int((k.want >> (8 * ch)) & 0xff), 1)
                << k.name << " channel " << ch;
    }
    std::vector<uint8_t> clear = {255, 255, 255, 0};
    Canvas c(2, 2, rgba(20, 40, 60, 255));
    // The quad covers all four pixels, yet the result is 0: fully transparent samples do not count
    // as written. The texel is white, so any trace of it would show on the dark canvas.
    EXPECT_EQ(engine::rasterQuad(c.target(), {0, 0, 2, 2}, corners, texels, {clear.data(), 1, 1, 0, 0, 1, 1},
                                 kWhite, false),
              0);
    EXPECT_EQ(c.at(0, 0), rgba(20, 40, 60, 255));
}

// A quad turned and scaled at random, its corners' texels at the cell's very edges.
struct RandomQuad {
    Vec2 corners[4], texels[4];
};

RandomQuad randomQuad(std::mt19937& rng, const RasterSource& src, int canvasW, int canvasH) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    // Any angle, and a scale from 0.3 to 3.3. Each quad takes its draws from rng in a fixed order,
    // so adding or moving one changes all later quads of a seeded run.
    const float a = unit(rng) * 6.2832f, scale = 0.3f + 3.f * unit(rng);
    const float hw = src.cellW * scale / 2, hh = src.cellH * scale / 2;
    // The centre may lie up to a tenth of the canvas outside it, from -4.8 to 52.8 on a width of
    // 48, so some quads are cut by the edges.
    const float cx = canvasW * (unit(rng) * 1.2f - 0.1f), cy = canvasH * (unit(rng) * 1.2f - 0.1f);
    auto corner = [&](float u, float v) {
        return Vec2(cx + u * std::cos(a) - v * std::sin(a), cy + u * std::sin(a) + v * std::cos(a));
    };
    RandomQuad q;
    q.corners[0] = corner(-hw, hh), q.corners[1] = corner(hw, hh), q.corners[2] = corner(hw, -hh),
    q.corners[3] = corner(-hw, -hh);
    const float x0 = float(src.cellX), y0 = float(src.cellY), x1 = x0 + src.cellW, y1 = y0 + src.cellH;
    q.texels[0] = {x0, y1}, q.texels[1] = {x1, y1}, q.texels[2] = {x1, y0}, q.texels[3] = {x0, y0};
    return q;
}

// The vector filler writes exactly what the plain one writes: every target layout (RGBA, BGRA with
// alpha, BGRA with padding, and one the vector path does not take), both blends, tints, clips.
TEST(QuadRaster, TheVectorFillerWritesExactlyWhatThePlainOneWrites) {
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> byte(0, 255);
    // Texels of every alpha, a quarter of them fully transparent.
    const int pw = 37, ph = 23;
    std::vector<uint8_t> texels(size_t(pw) * ph * 4);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint8_t(byte(rng));
    // Only the alpha bytes are visited, from index 3 in steps of 4. The colours of the cleared
    // texels stay random.
    for (size_t i = 3; i < texels.size(); i += 4)
        if (texels[i] < 64) texels[i] = 0;
    struct Layout {
        const char* name;
        int r, g, b, a;
        bool hasAlpha;
    };
    const Layout layouts[] = {{"RGBA", 0, 8, 16, 24, true},
                              {"BGRA", 16, 8, 0, 24, true},
                              {"BGRX", 16, 8, 0, 24, false},
                              {"ARGB", 8, 16, 24, 0, true}};
    for (const Layout& l : layouts)
        for (int trial = 0; trial < 60; ++trial) {
            SCOPED_TRACE(std::string(l.name) + " trial " + std::to_string(trial));
            // The cell shifts and shrinks with the trial but must stay within the 37 x 23 picture.
            // At trial 8 it begins at row 3 and is 20 high, ending exactly at row 23.
            const RasterSource src{texels.data(), pw, ph, 2 + trial % 5, 1 + trial % 3, 30 - trial % 7,
                                   20 - trial % 4};
            const RandomQuad q = randomQuad(rng, src, 48, 40);
            const Color4B tint{uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)),
                               uint8_t(trial % 4 == 0 ? 255 : byte(rng))};
            // Every third trial is additive and every fourth has full tint alpha, so each pairing
            // of the two turns up within 12 trials.
            const bool additive = trial % 3 == 0;
            const RasterClip clip{trial % 6, trial % 4, 48 - trial % 5, 40 - trial % 3};
            Canvas fast(48, 40, 0), plain(48, 40, 0);
            // One draw per pixel goes to both canvases, which must start identical for the
            // comparison to mean anything. The index term makes the four bytes of a pixel differ
            // from one another.
            for (size_t i = 0; i < fast.px.size(); ++i)
                fast.px[i] = plain.px[i] = uint32_t(byte(rng)) * 0x01010101u ^ uint32_t(i * 2654435761u);
            RasterTarget tf = fast.target(), tp = plain.target();
            // Both targets get the same layout. The canvases are plain 32-bit words, so only these
            // shifts decide which byte is which channel.
            for (RasterTarget* t : {&tf, &tp})
                t->rShift = l.r, t->gShift = l.g, t->bShift = l.b, t->aShift = l.a, t->hasAlpha = l.hasAlpha;
            const long wf = engine::rasterQuad(tf, clip, q.corners, q.texels, src, tint, additive);
            const long wp = engine::rasterQuadPlain(tp, clip, q.corners, q.texels, src, tint, additive);
            EXPECT_EQ(wf, wp);
            int differ = 0;
            // Differences are counted first, so a bad trial reports one number instead of a
            // failure for each of its 1920 pixels.
            for (size_t i = 0; i < fast.px.size(); ++i) differ += fast.px[i] != plain.px[i];
            EXPECT_EQ(differ, 0);
        }
}

// Samples are clamped to the cell wherever they would reach past it, and only there: a cell of
// green-free texels inside a bright green frame, drawn turned and scaled many ways, shows no green.
TEST(QuadRaster, SamplesNeverReachPastTheCellWhereverTheQuadLies) {
    std::mt19937 rng(7);
    const int pw = 29, ph = 21;
    std::vector<uint8_t> texels(size_t(pw) * ph * 4);
    // Taking the pointer before the texels are filled in is fine because the vector is never
    // resized afterwards.
    const RasterSource src{texels.data(), pw, ph, 3, 2, 23, 17};
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            uint8_t* p = &texels[(size_t(y) * pw + x) * 4];
            const bool inCell =
                x >= src.cellX && x < src.cellX + src.cellW && y >= src.cellY && y < src.cellY + src.cellH;
            // Red and blue vary without overflowing, 28 * 8 being 224 at most, while green alone
            // tells frame from cell.
            p[0] = uint8_t(x * 8), p[1] = inCell ? 0 : 255, p[2] = uint8_t(y * 8), p[3] = 255;
        }
    for (int trial = 0; trial < 300; ++trial) {
        const RandomQuad q = randomQuad(rng, src, 64, 64);
        Canvas c(64, 64, rgba(0, 0, 0, 255));
        // Even trials take the vector filler and odd ones the plain one, so each is run on 150
        // quads.
        const bool vector = trial % 2 == 0;
        const long written = (vector ? engine::rasterQuad : engine::rasterQuadPlain)(
            c.target(), {0, 0, 64, 64}, q.corners, q.texels, src, kWhite, false);
        int green = 0;
        // The canvas starts without green and the tint is white, so green in a pixel can only have
        // come from the frame.
        for (uint32_t p : c.px) green += ((p >> 8) & 0xff) != 0;
        EXPECT_EQ(green, 0) << "trial " << trial << ", " << written << " pixels written";
    }
}

}  // namespace
