// The generated pictures against the generator's inventory and against the placements the game uses:
// every picture exists and decodes at its size, every cell lies inside it and holds something (the
// transparent holders hold nothing), full-screen backgrounds cover the design area from where they are
// placed, digit sets sit at their origins with ten different glyphs, and every sheet has its frames.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "picture.h"
#include "tools/assetgen/inventory.h"

namespace {

using testpic::load;
using testpic::Picture;

std::string rectText(int x, int y, int w, int h) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " +
           std::to_string(h) + ")";
}

TEST(AssetImages, EveryPictureExistsAtItsSizeAndEveryCellLiesInsideAndHoldsItsPicture) {
    ASSERT_GT(assetinv::images().size(), 90u);
    for (const assetinv::Image& im : assetinv::images()) {
        Picture p = load(im.path);
        ASSERT_TRUE(p) << im.path << " is missing or does not decode: " << IMG_GetError();
        EXPECT_EQ(p.w, im.w) << im.path;
        EXPECT_EQ(p.h, im.h) << im.path;
        for (const assetinv::Cell& c : im.cells) {
            std::string where = im.path + " " + rectText(c.x, c.y, c.w, c.h);
            // A rotated cell occupies w x h on its side; the upright rectangle must fit as well, for a
            // reader that takes the rectangle as given.
            ASSERT_TRUE(p.contains(c.x, c.y, c.spanW(), c.spanH())) << where;
            ASSERT_TRUE(p.contains(c.x, c.y, c.w, c.h)) << where;
            if (c.art == assetinv::Art::Holder) {
                EXPECT_EQ(p.anyAlpha(c.x, c.y, c.w, c.h), 0) << where << " should be a transparent holder";
            } else {
                EXPECT_GT(p.inked(c.x, c.y, c.spanW(), c.spanH()), c.w * c.h / 200 + 4)
                    << where << " is empty";
            }
        }
    }
}

TEST(AssetImages, FullScreenPicturesCoverTheDesignAreaFromWhereTheyArePlaced) {
    // Centre of each picture in design points (640 x 1136, y up) as the scenes place it.
    struct Placed {
        const char* path;
        double x, y;
    };
    const Placed placed[] = {
        {"image/login_bg.png", 384, 568},      {"image/background.png", 384, 568},
        {"image/map_bg1.png", 384, 568},       {"image/summary_bg1.png", 384, 568},
        {"image/home_bg.png", 320, 568},       {"image/attribute_bg2.png", 320, 568},
        {"image/attribute_bg1.jpg", 320, 568}, {"image/shop1.png", 320, 568},
        {"image/shop.png", 320, 568},          {"image/setting_bg.jpg", 320, 480},
    };
    for (const Placed& pl : placed) {
        Picture p = load(pl.path);
        ASSERT_TRUE(p) << pl.path;
        EXPECT_LE(pl.x - p.w / 2.0, 0) << pl.path;
        EXPECT_GE(pl.x + p.w / 2.0, 640) << pl.path;
        EXPECT_LE(pl.y - p.h / 2.0, 0) << pl.path;
        EXPECT_GE(pl.y + p.h / 2.0, 1136) << pl.path;
        // Nothing of the screen shows through: backgrounds are opaque and the two overlay panels dim
        // the whole screen.
        int left = int(p.w / 2.0 - pl.x), top = int(pl.y + p.h / 2.0 - 1136);
        EXPECT_EQ(p.inked(left, top, 640, 1136), 640 * 1136) << pl.path;
    }
    // The two panels whose contents are laid out around local x 384.
    for (const char* path : {"image/home_bg.png", "image/attribute_bg2.png"}) {
        Picture p = load(path);
        EXPECT_EQ(p.w, 768) << path;
        EXPECT_EQ(p.h, 1136) << path;
    }
}

TEST(AssetImages, DigitSetsSitAtTheirOriginsWithDistinctGlyphs) {
    struct Set {
        const char* path;
        int x0, y0, w, h, cells;
    };
    const Set sets[] = {
        {"image/map_stage.png", 0, 0, 28, 36, 10},
        {"image/map_stage.png", 0, 36, 28, 36, 10},
        {"image/map_stage.png", 0, 672, 28, 36, 10},
        {"image/goldnum.png", 0, 58, 26, 38, 10},
        {"image/goldnum.png", 0, 24, 24, 34, 10},
        {"image/map_icon.png", 1168, 58, 26, 38, 10},
        {"image/map_icon.png", 1168, 24, 24, 34, 10},
        {"image/map_icon.png", 1168, 0, 14, 18, 11},  // + slash
        {"image/numbonus.png", 0, 0, 36, 48, 10},
        {"image/mission_text.png", 0, 0, 16, 22, 11},  // + slash
        {"image/summary1.png", 500, 662, 62, 86, 10},
        {"image/summary1.png", 1120, 744, 36, 50, 10},
        {"image/summary1.png", 1124, 682, 20, 28, 10},
        {"image/summary1.png", 500, 748, 54, 72, 10},
        {"image/summary1.png", 1120, 712, 24, 32, 10},
        {"image/summary1.png", 1360, 712, 20, 28, 11},  // + %
        {"image/summary1.png", 0, 682, 50, 72, 10},
        {"image/summary1.png", 1120, 652, 20, 26, 10},
        {"image/number_small.png", 0, 0, 18, 22, 10},
        {"image/number_big.png", 0, 0, 38, 46, 10},
        {"image/numtishi.png", 0, 0, 28, 40, 10},
        {"image/fizzwing_num.png", 0, 0, 18, 22, 10},
        {"image/home.png", 0, 520, 32, 42, 10},
        {"image/num_combo_new.png", 0, 0, 66, 86, 10},
        {"image/num_combo_new.png", 0, 86, 32, 42, 10},
        {"image/attribute1.png", 0, 0, 48, 66, 10},
        {"image/attribute1.png", 0, 148, 12, 16, 11},
        {"image/attribute1.png", 0, 66, 20, 26, 10},
        {"image/attribute1.png", 0, 92, 16, 20, 11},
        {"image/shop_btn.png", 0, 0, 26, 38, 10},
    };
    for (const Set& s : sets) {
        Picture p = load(s.path);
        ASSERT_TRUE(p) << s.path;
        std::set<std::vector<uint8_t>> glyphs;
        for (int i = 0; i < s.cells; ++i) {
            int x = s.x0 + i * s.w;
            // The summary's large set keeps its 9 two pixels to the left of the regular spacing.
            if (std::string(s.path) == "image/summary1.png" && s.x0 == 500 && s.y0 == 662 && i == 9) x = 1056;
            std::string where =
                std::string(s.path) + " cell " + std::to_string(i) + " " + rectText(x, s.y0, s.w, s.h);
            ASSERT_TRUE(p.contains(x, s.y0, s.w, s.h)) << where;
            EXPECT_GT(p.inked(x, s.y0, s.w, s.h), s.w * s.h / 12) << where << " holds no glyph";
            glyphs.insert(p.crop(x, s.y0, s.w, s.h));
        }
        EXPECT_EQ(int(glyphs.size()), s.cells)
            << s.path << " from " << s.x0 << ", " << s.y0 << ": glyphs repeat";
    }
}

TEST(AssetImages, SheetsHoldEveryFrameInTheirGrid) {
    struct Sheet {
        std::string path;
        int frames, cols, w, h;
    };
    std::vector<Sheet> sheets = {
        {"tex/skill_redboom.png", 25, 25, 64, 72},         {"tex/skill_yellow1.png", 8, 8, 64, 72},
        {"image/skill_yellowdouble.png", 32, 4, 246, 128}, {"image/skill_yellowtreble.png", 32, 4, 246, 128},
        {"effect/goldcoin.png", 49, 7, 260, 260},
    };
    for (const char* colour : {"yellow", "red", "blue", "green", "white"}) {
        sheets.push_back({std::string("tex/skill_") + colour + ".png", 8, 8, 64, 72});
        sheets.push_back({std::string("tex/") + colour + "Fall.png", 1, 1, 64, 72});
    }
    for (int k = 0; k <= 5; ++k)
        sheets.push_back({"image/skill_whitescore" + std::to_string(k) + ".png", 30, 5, 204, 162});
    for (const Sheet& s : sheets) {
        Picture p = load(s.path);
        ASSERT_TRUE(p) << s.path;
        std::set<std::vector<uint8_t>> distinct;
        for (int i = 0; i < s.frames; ++i) {
            int x = (i % s.cols) * s.w, y = (i / s.cols) * s.h;
            ASSERT_TRUE(p.contains(x, y, s.w, s.h)) << s.path << " frame " << i;
            EXPECT_GT(p.inked(x, y, s.w, s.h), s.w * s.h / 100) << s.path << " frame " << i << " is empty";
            distinct.insert(p.crop(x, y, s.w, s.h));
        }
        // Animations move: most frames differ from each other.
        if (s.frames > 1) {
            EXPECT_GE(int(distinct.size()), s.frames / 2) << s.path;
        }
    }
}

TEST(AssetImages, DuckSheetsAnimateTheIdleAndSelectedFramesEachColourPlays) {
    // Frame ranges the board plays per colour: idle 0..idleLast, selected loop selFirst..selLast.
    struct Ranges {
        const char* colour;
        int idleLast, selFirst, selLast;
    };
    const Ranges ranges[] = {{"yellow", 9, 10, 21},
                             {"red", 9, 10, 23},
                             {"blue", 7, 8, 15},
                             {"green", 20, 21, 31},
                             {"white", 16, 17, 27}};
    for (const Ranges& r : ranges) {
        std::string path = std::string("tex/") + r.colour + "Animation.png";
        Picture p = load(path);
        ASSERT_TRUE(p) << path;
        ASSERT_EQ(p.w, 64 * 32) << path;
        ASSERT_EQ(p.h, 72) << path;
        auto frame = [&](int i) { return p.crop(64 * i, 0, 64, 72); };
        for (int i = 0; i < 32; ++i) EXPECT_GT(p.inked(64 * i, 0, 64, 72), 600) << path << " frame " << i;
        std::set<std::vector<uint8_t>> idle, selected;
        for (int i = 0; i <= r.idleLast; ++i) idle.insert(frame(i));
        for (int i = r.selFirst; i <= r.selLast; ++i) selected.insert(frame(i));
        EXPECT_GE(int(idle.size()), (r.idleLast + 1) / 2) << path << ": the idle animation barely moves";
        EXPECT_GE(int(selected.size()), (r.selLast - r.selFirst + 1) / 2)
            << path << ": the selected loop barely moves";
        // A selected duck looks selected in every frame of its loop, never like the resting duck.
        for (int i = r.selFirst; i <= r.selLast; ++i)
            EXPECT_FALSE(idle.count(frame(i))) << path << " frame " << i;
    }
}

}  // namespace
