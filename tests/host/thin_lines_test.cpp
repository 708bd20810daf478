// Thin lines that are not in the pictures. A sprite drawn at a fractional position or scale samples
// half a pixel past its cell; if the neighbouring pixels in its sheet belong to another picture, a
// one-pixel line of that picture shows along the sprite's edge. Checked on the generated sheets (no
// cell's edge touches another cell's ink) and on what a scaled window really shows: the title over
// two seconds of its floating pieces, and the map at two window sizes against the same map drawn
// headless.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "binary_runner.h"
#include "picture.h"
#include "tools/assetgen/inventory.h"

using hosttest::Outcome;
using hosttest::TempDir;

namespace {

TEST(ThinLines, NoCellEdgeTouchesAnotherCellsPicture) {
    for (const assetinv::Image& im : assetinv::images()) {
        if (im.cells.size() < 2 || im.path.ends_with(".jpg")) continue;
        testpic::Picture p = testpic::load(im.path);
        ASSERT_TRUE(p) << im.path;
        // Which cell each pixel belongs to: -1 none, -2 several or a holder.
        std::vector<int> owner(size_t(p.w) * p.h, -1);
        for (size_t i = 0; i < im.cells.size(); ++i) {
            const assetinv::Cell& c = im.cells[i];
            auto mark = [&](int x0, int y0, int x1, int y1, int id) {
                for (int y = std::max(0, y0); y < std::min(p.h, y1); ++y)
                    for (int x = std::max(0, x0); x < std::min(p.w, x1); ++x) {
                        int& o = owner[size_t(y) * p.w + x];
                        o = o == -1 ? id : -2;
                    }
            };
            mark(c.x, c.y, c.x + c.spanW(), c.y + c.spanH(), c.art == assetinv::Art::Holder ? -2 : int(i));
            if (c.rotated) mark(c.x, c.y, c.x + c.w, c.y + c.h, -2);
        }
        int touching = 0;
        std::string first;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                int o = owner[size_t(y) * p.w + x];
                // Faint pixels (a palette's nearest entry to transparent) draw no line.
                if (o < 0 || p.alpha(x, y) <= 16) continue;
                // An inked edge pixel of cell o next to a pixel of another cell.
                const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& k : d) {
                    int nx = x + k[0], ny = y + k[1];
                    if (nx < 0 || ny < 0 || nx >= p.w || ny >= p.h) continue;
                    int n = owner[size_t(ny) * p.w + nx];
                    if (n >= 0 && n != o) {
                        if (!touching++)
                            first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") of cell " +
                                    std::to_string(o) + " next to cell " + std::to_string(n);
                        break;
                    }
                }
            }
        EXPECT_EQ(touching, 0) << im.path << ": " << touching << " inked pixels touch another cell, first "
                               << first;
    }
}

/// One-pixel-thin dark runs: pixels darker than both neighbours across the run by more than
/// kDarker levels of luminance, at least kLength pixels long. Key: (true for a row, index).
std::set<std::pair<bool, int>> thinLines(const testpic::Picture& p, int kDarker = 24, int kLength = 40) {
    auto lum = [&](int x, int y) {
        const uint8_t* c = &p.rgba[(size_t(y) * p.w + x) * 4];
        return (c[0] * 54 + c[1] * 183 + c[2] * 19) >> 8;
    };
    std::set<std::pair<bool, int>> out;
    for (int y = 1; y + 1 < p.h; ++y) {
        int run = 0;
        for (int x = 0; x < p.w && !out.count({true, y}); ++x) {
            int m = lum(x, y);
            run = lum(x, y - 1) - m > kDarker && lum(x, y + 1) - m > kDarker ? run + 1 : 0;
            if (run >= kLength) out.insert({true, y});
        }
    }
    for (int x = 1; x + 1 < p.w; ++x) {
        int run = 0;
        for (int y = 0; y < p.h && !out.count({false, x}); ++y) {
            int m = lum(x, y);
            run = lum(x - 1, y) - m > kDarker && lum(x + 1, y) - m > kDarker ? run + 1 : 0;
            if (run >= kLength) out.insert({false, x});
        }
    }
    return out;
}

bool haveVirtualDisplay() {
    return hosttest::run("/usr/bin/test", {"-x", "/usr/bin/xvfb-run"}).status == 0;
}

/// Runs `script` at `frame` pixels: in a window under a virtual display, or headless.
Outcome runAt(TempDir& dir, const std::string& frame, const std::string& script, bool window) {
    std::string tag = frame + (window ? "-window" : "-headless");
    std::string file = dir / ("script-" + tag + ".txt");
    hosttest::writeFile(file, script);
    hosttest::RunOptions o;
    o.env["SDL_AUDIODRIVER"] = "dummy";
    // The X11 client and the GL driver keep allocations past exit that are none of ours.
    o.env["LSAN_OPTIONS"] = "detect_leaks=0";
    o.env["ASAN_OPTIONS"] = "detect_leaks=0";
    o.timeoutSeconds = 240;
    std::vector<std::string> args = {"--frame",  frame, "--seed", "3", "--data-dir", dir / ("data-" + tag),
                                     "--script", file};
    if (!window) return hosttest::run(hosttest::lakeshineBinary(), args, o);
    args.insert(args.begin(), "--window");
    args.insert(args.begin(), hosttest::lakeshineBinary());
    args.insert(args.begin(), {"-a", "-s", "-screen 0 1600x1600x24"});
    return hosttest::run("/usr/bin/xvfb-run", args, o);
}

TEST(ThinLines, TheTitlesFloatingPiecesDrawNoPassingLine) {
    if (!haveVirtualDisplay()) GTEST_SKIP() << "no xvfb-run";
    TempDir dir;
    // Two seconds at 60 frames a second, a picture every second frame, in a window at 3/4 of the
    // design size (every piece then lies at fractional pixels).
    const int kShots = 60;
    std::string script;
    for (int i = 0; i < kShots; ++i)
        script += "frames 2\nscreenshot " + (dir / ("title" + std::to_string(i) + ".png")) + "\n";
    Outcome r = runAt(dir, "480x852", script, true);
    ASSERT_EQ(r.status, 0) << r.err;
    // A thin line of a picture is there in every frame; one that comes and goes is a seam.
    std::map<std::pair<bool, int>, int> seen;
    for (int i = 0; i < kShots; ++i) {
        testpic::Picture p = testpic::loadFile(dir / ("title" + std::to_string(i) + ".png"));
        ASSERT_TRUE(p) << i;
        for (const auto& line : thinLines(p)) ++seen[line];
    }
    for (const auto& [line, frames] : seen)
        EXPECT_EQ(frames, kShots) << (line.first ? "row " : "column ") << line.second << " shows a line in "
                                  << frames << " of " << kShots << " frames";
}

TEST(ThinLines, TheMapDrawsNoLineAtTwoWindowSizes) {
    if (!haveVirtualDisplay()) GTEST_SKIP() << "no xvfb-run";
    TempDir dir;
    for (const char* frame : {"800x1420", "533x947"}) {
        // The window draws through the GPU path, which samples past a cell's edge; the headless
        // renderer copies each cell clipped to itself, so its picture holds only the pictures' own
        // lines (found with a lower bar, so a faint one there still counts as the picture's).
        std::string shot[2];
        for (int window = 0; window < 2; ++window) {
            shot[window] = dir / (std::string("map-") + frame + (window ? "-window.png" : "-headless.png"));
            Outcome r = runAt(dir, frame, "wait 1\ntap 320 200\nwait 2\nscreenshot " + shot[window] + "\n",
                              window == 1);
            ASSERT_EQ(r.status, 0) << r.err;
        }
        testpic::Picture reference = testpic::loadFile(shot[0]), seen = testpic::loadFile(shot[1]);
        ASSERT_TRUE(reference && seen) << frame;
        std::set<std::pair<bool, int>> own = thinLines(reference, 12, 20);
        for (const auto& line : thinLines(seen)) {
            bool inPicture = false;
            for (int d = -1; d <= 1; ++d) inPicture |= own.count({line.first, line.second + d}) > 0;
            if (!inPicture)
                ADD_FAILURE() << frame << ": a thin line along " << (line.first ? "row " : "column ")
                              << line.second << " that the pictures do not have";
        }
    }
}

}  // namespace
