// How the board reads, measured on the generated duck sheets: a selected duck stands out from a resting
// one, skill frames look unlike a selection, the five colours stay apart for colour-blind players and
// in greyscale, and each colour's marking is large and contrasts with its body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/BoardRules.h"
#include "board/BodyNode.h"
#include "colour_measure.h"
#include "picture.h"
#include "tools/assetgen/inventory.h"

namespace {

using measure::CellPixels;
using measure::Rgb;
using measure::Vision;

constexpr int kFrameW = 64, kFrameH = 72;

CellPixels frame(const testpic::Picture& p, int i) {
    CellPixels c;
    c.w = kFrameW;
    c.h = kFrameH;
    c.rgba = p.crop(kFrameW * i, 0, kFrameW, kFrameH);
    return c;
}

testpic::Picture sheet(const std::string& path) {
    testpic::Picture p = testpic::load(path);
    EXPECT_TRUE(p) << path;
    EXPECT_GE(p.w, kFrameW * 8) << path;
    EXPECT_GE(p.h, kFrameH) << path;
    return p;
}

std::string animationSheet(int colour) {
    return std::string("tex/") + assetinv::kDuckNames[colour] + "Animation.png";
}

Rgb rgb(uint32_t hex) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}

/// The colour of an empty board cell: the mean of the middle of a cell in the gameplay background
/// (design x 32 + 64 c, y 142 + 64 r; the picture is 768 wide, centred on the 640-point screen).
Rgb boardCellColour() {
    testpic::Picture bg = testpic::load("image/background.png");
    EXPECT_TRUE(bg);
    if (!bg) return {};
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int r : {2, 5, 8})
        for (int col : {1, 4, 7}) {
            int cx = 64 + 32 + 64 * col, cy = 1136 - (142 + 64 * r);
            for (int y = cy - 16; y < cy + 16; ++y)
                for (int x = cx - 16; x < cx + 16; ++x) {
                    for (int k = 0; k < 3; ++k) sum[k] += bg.rgba[(size_t(y) * bg.w + x) * 4 + k];
                    ++n;
                }
        }
    return {sum[0] / n / 255, sum[1] / n / 255, sum[2] / n / 255};
}

TEST(AssetLegibility, ColourDifferenceMatchesPublishedReferencePairs) {
    // Pairs from the CIEDE2000 test data published with the formula's implementation notes: hue
    // wrap-around, the blue region's rotation term, near-neutral and dark colours.
    struct Pair {
        measure::Lab p, q;
        double expected;
    };
    const Pair pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{50, -0.001, 2.49}, {50, 0.0009, -2.49}, 4.8045},
        {{50, -0.001, 2.49}, {50, 0.0011, -2.49}, 4.7461},
        {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Pair& t : pairs) {
        EXPECT_NEAR(measure::deltaE2000(t.p, t.q), t.expected, 5e-5) << t.p.L << " " << t.p.a << " " << t.p.b;
        EXPECT_NEAR(measure::deltaE2000(t.q, t.p), t.expected, 5e-5) << "the difference is symmetric";
    }
    // sRGB white is the reference white, and black is L* 0.
    measure::Lab white = measure::toLab({1, 1, 1});
    EXPECT_NEAR(white.L, 100, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-3);
    EXPECT_NEAR(white.b, 0, 1e-3);
    EXPECT_NEAR(measure::toLab({0, 0, 0}).L, 0, 1e-9);
}

TEST(AssetLegibility, SimulatedVisionsKeepGreysAndConfuseTheirOwnPairs) {
    // A grey stays grey for every viewer; pure red and green, far apart for normal vision, come close
    // under deuteranopia and protanopia, and blue and green under tritanopia move together too.
    for (Vision v : {Vision::Deuteranopia, Vision::Protanopia, Vision::Tritanopia, Vision::Greyscale}) {
        Rgb g = measure::see({0.5, 0.5, 0.5}, v);
        EXPECT_NEAR(g.r, 0.5, 2e-3);
        EXPECT_NEAR(g.g, 0.5, 2e-3);
        EXPECT_NEAR(g.b, 0.5, 2e-3);
    }
    auto diff = [](Rgb p, Rgb q, Vision v) {
        return measure::deltaE2000(measure::toLab(measure::see(p, v)), measure::toLab(measure::see(q, v)));
    };
    Rgb red = rgb(0xd03030), green = rgb(0x30a030);
    EXPECT_LT(diff(red, green, Vision::Deuteranopia), 0.5 * diff(red, green, Vision::Normal));
    EXPECT_LT(diff(red, green, Vision::Protanopia), 0.5 * diff(red, green, Vision::Normal));
    Rgb grey = measure::see(rgb(0xff0000), Vision::Greyscale);
    EXPECT_NEAR(measure::toLab(grey).L, measure::toLab(rgb(0xff0000)).L, 0.05) << "greyscale keeps lightness";
    EXPECT_NEAR(measure::contrast({1, 1, 1}, {0, 0, 0}), 21, 1e-9);
}

TEST(AssetLegibility, ASelectedDuckStandsOutFromItsRestingPicture) {
    Rgb ground = boardCellColour();
    for (int colour = 0; colour < board::kColours; ++colour) {
        testpic::Picture p = sheet(animationSheet(colour));
        if (!p) continue;
        CellPixels idle = frame(p, 0);
        BodyNode::FrameRange sel = BodyNode::selectFrames(colour);
        double sum = 0, least = 1e9;
        for (int i = sel.first; i <= sel.last; ++i) {
            double d = measure::meanDifference(idle, frame(p, i), ground);
            sum += d;
            least = std::min(least, d);
        }
        double mean = sum / (sel.last - sel.first + 1);
        std::printf("selection %-6s mean %.1f least %.1f\n", assetinv::kDuckNames[colour], mean, least);
        EXPECT_GE(mean, 15) << assetinv::kDuckNames[colour];
        // Every frame of the loop stands out, not only the loop on average.
        EXPECT_GE(least, 12) << assetinv::kDuckNames[colour];
    }
}

TEST(AssetLegibility, SkillFramesLookUnlikeASelection) {
    Rgb ground = boardCellColour();
    for (int colour = 0; colour < board::kColours; ++colour) {
        testpic::Picture anim = sheet(animationSheet(colour));
        testpic::Picture skill = sheet(std::string("tex/skill_") + assetinv::kDuckNames[colour] + ".png");
        if (!anim || !skill) continue;
        BodyNode::FrameRange sel = BodyNode::selectFrames(colour);
        double least = 1e9;
        for (int s = 0; s < 8; ++s)
            for (int i = sel.first; i <= sel.last; i += 2)
                least = std::min(least, measure::meanDifference(frame(skill, s), frame(anim, i), ground));
        std::printf("skill vs selection %-6s least %.1f\n", assetinv::kDuckNames[colour], least);
        EXPECT_GE(least, 12) << assetinv::kDuckNames[colour];
    }
}

TEST(AssetLegibility, EveryPairOfColoursStaysApartForEveryViewer) {
    Rgb ground = boardCellColour();
    CellPixels idle[5];
    for (int colour = 0; colour < board::kColours; ++colour) {
        testpic::Picture p = sheet(animationSheet(colour));
        if (!p) return;
        idle[colour] = frame(p, 0);
    }
    struct Viewer {
        Vision v;
        const char* name;
        double least;
    };
    const Viewer viewers[] = {{Vision::Normal, "normal", 12},
                              {Vision::Deuteranopia, "deuteranopia", 12},
                              {Vision::Protanopia, "protanopia", 12},
                              {Vision::Tritanopia, "tritanopia", 12},
                              {Vision::Greyscale, "greyscale", 10}};
    for (const Viewer& viewer : viewers)
        for (int a = 0; a < 5; ++a)
            for (int b = a + 1; b < 5; ++b) {
                double d = measure::meanDifference(idle[a], idle[b], ground, viewer.v);
                std::printf("%-12s %-6s %-6s %.1f\n", viewer.name, assetinv::kDuckNames[a],
                            assetinv::kDuckNames[b], d);
                EXPECT_GE(d, viewer.least)
                    << viewer.name << ": " << assetinv::kDuckNames[a] << " and " << assetinv::kDuckNames[b];
            }
}

}  // namespace

TEST(AssetLegibility, EachMarkingIsLargeCentredAndContrastsWithItsBody) {
    for (int colour = 0; colour < board::kColours; ++colour) {
        const char* name = assetinv::kDuckNames[colour];
        Rgb body = rgb(assetinv::kDuckBody[colour]), mark = rgb(assetinv::kDuckMark[colour]);
        EXPECT_GE(measure::contrast(body, mark), 3.0) << name;
        testpic::Picture p = sheet(animationSheet(colour));
        if (!p) continue;
        // Pixels of the resting picture in the marking's colour, and where they sit.
        int opaque = 0, marked = 0;
        double sx = 0, sy = 0;
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kFrameW; ++x) {
                const uint8_t* px = &p.rgba[(size_t(y) * p.w + x) * 4];
                if (px[3] < 250) continue;
                ++opaque;
                Rgb c{px[0] / 255.0, px[1] / 255.0, px[2] / 255.0};
                if (std::abs(c.r - mark.r) + std::abs(c.g - mark.g) + std::abs(c.b - mark.b) < 0.06) {
                    ++marked;
                    sx += x;
                    sy += y;
                }
            }
        ASSERT_GT(marked, 0) << name << ": no pixel in the marking's colour";
        double share = double(marked) / opaque;
        std::printf("mark %-6s share %.3f at (%.1f, %.1f)\n", name, share, sx / marked, sy / marked);
        // A mark that reads at arm's length covers a large share of the duck...
        EXPECT_GE(share, 0.08) << name;
        // ... on the middle of its body (the body spans about x 9..55, y 32..68 of the frame), not
        // in a corner.
        EXPECT_NEAR(sx / marked, 37, 6) << name;
        EXPECT_NEAR(sy / marked, 52, 6) << name;
    }
}

TEST(AssetLegibility, PraiseWordsFitTheScreenAtTheirEntryScale) {
    // The praise texts arrive at scale 3 (7 to 14 ducks) or 2 (15 and more) and shrink to 1: the
    // word itself (its opaque pixels) fits the 640-point width even at the entry scale.
    struct Praise {
        const char* path;
        double entryScale;
    };
    const Praise praises[] = {
        {"image/text_1.png", 3}, {"image/text_2.png", 3}, {"image/text_3.png", 2}, {"image/text_4.png", 2}};
    for (const Praise& pr : praises) {
        testpic::Picture p = testpic::load(pr.path);
        ASSERT_TRUE(p) << pr.path;
        int left = p.w, right = -1;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                if (p.alpha(x, y) >= 200) left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, left) << pr.path << " draws no word";
        double onScreen = (right - left + 1) * pr.entryScale;
        EXPECT_LE(onScreen, 640) << pr.path;
        // Settled at scale 1 it is still a large word.
        EXPECT_GE(right - left + 1, p.w / 2) << pr.path;
    }
}
