// Screenshots from the real binary: headless through the offscreen renderer, and from a window under
// a virtual X server. A scratch assets folder holds one known picture, the title's background.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "binary_runner.h"

using hosttest::Outcome;
using hosttest::TempDir;

namespace {

struct Png {
    explicit Png(const std::string& path) {
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
        }
    }
    ~Png() { SDL_FreeSurface(surface); }
    SDL_Color at(int x, int y) const {
        auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    bool allBlack() const {
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                SDL_Color c = at(x, y);
                if (c.r > 8 || c.g > 8 || c.b > 8) return false;
            }
        return true;
    }
    SDL_Surface* surface = nullptr;
};

// Only the title's background exists: a 768 x 1136 picture (its real size), solid orange, drawn
// centred at design (384, 568) so that it covers the design area from x = 0.
std::string knownAssets(const TempDir& dir) {
    std::string root = dir / "assets";
    std::filesystem::create_directories(root + "/image");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 768, 1136, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 250, 140, 20, 255));
    IMG_SavePNG(s, (root + "/image/login_bg.png").c_str());
    SDL_FreeSurface(s);
    return root;
}

bool near(SDL_Color c, int r, int g, int b) {
    return std::abs(c.r - r) < 6 && std::abs(c.g - g) < 6 && std::abs(c.b - b) < 6;
}

}  // namespace

TEST(Screenshot, HeadlessSavesAPngOfTheFrameSizeThatShowsTheScene) {
    TempDir dir;
    hosttest::RunOptions o;
    o.input = "screenshot " + (dir / "before.png") + "\nframes 2\nscreenshot " + (dir / "after.png") + "\n";
    Outcome r = hosttest::runLakeshine(
        {"--data-dir", dir / "data", "--assets", knownAssets(dir), "--frame", "360x640", "--script", "-"}, o);
    ASSERT_EQ(r.status, 0) << r.err;
    Png before(dir / "before.png"), after(dir / "after.png");
    ASSERT_TRUE(before.surface && after.surface);
    EXPECT_EQ(after.surface->w, 360);
    EXPECT_EQ(after.surface->h, 640);
    EXPECT_TRUE(before.allBlack()) << "no scene runs before the first frame";
    ASSERT_FALSE(after.allBlack());
    // 360 x 640 shows the design area at 0.5625 with bars of 0.5 pixel: the picture fills it.
    EXPECT_TRUE(near(after.at(180, 320), 250, 140, 20));
    EXPECT_TRUE(near(after.at(5, 635), 250, 140, 20));
}

TEST(Screenshot, AFailedSaveStopsTheScriptWithItsLine) {
    TempDir dir;
    hosttest::RunOptions o;
    o.input = "frames 1\nscreenshot " + (dir / "no/such/folder/x.png") + "\ndump\n";
    Outcome r = hosttest::runLakeshine(
        {"--data-dir", dir / "data", "--assets", knownAssets(dir), "--script", "-"}, o);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("line 2: cannot save screenshot"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "the script stopped at the failure";
}

// The user names where a screenshot goes; what is there already is not harmed. A link at the last
// component is not followed, a file that is not a PNG is not replaced, a device is not written.
TEST(Screenshot, WhatIsAlreadyAtThePathIsNotHarmed) {
    struct Case {
        const char* name;
        void (*make)(const TempDir& dir, const std::string& target);
        const char* says;
    } cases[] = {
        {"link_to_a_file",
         [](const TempDir& d, const std::string& t) {
             hosttest::writeFile(d / "precious.txt", "keep me");
             ASSERT_EQ(symlink((d / "precious.txt").c_str(), t.c_str()), 0);
         },
         "symbolic link"},
        {"dangling_link",
         [](const TempDir& d, const std::string& t) {
             ASSERT_EQ(symlink((d / "made-through-link.png").c_str(), t.c_str()), 0);
         },
         "symbolic link"},
        {"text_file",
         [](const TempDir&, const std::string& t) { hosttest::writeFile(t, "notes, not a picture"); },
         "not a PNG"},
        {"folder", [](const TempDir&, const std::string& t) { std::filesystem::create_directory(t); },
         "not a regular file"},
        {"fifo", [](const TempDir&, const std::string& t) { ASSERT_EQ(mkfifo(t.c_str(), 0644), 0); },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir / "shot.png";
        c.make(dir, target);
        std::error_code ec;
        const auto before = std::filesystem::symlink_status(target, ec).type();
        const std::string bytes =
            before == std::filesystem::file_type::regular ? hosttest::readFile(target) : "";
        hosttest::RunOptions o;
        o.input = "frames 1\nscreenshot " + target + "\ndump\n";
        o.timeoutSeconds = 30;
        Outcome r = hosttest::runLakeshine(
            {"--data-dir", dir / "data", "--assets", knownAssets(dir), "--script", "-"}, o);
        EXPECT_EQ(r.status, 1) << r.err;
        // The scratch assets hold one picture: the others are named as missing, then the failure.
        std::vector<std::string> lines;
        for (const std::string& l : r.errLines())
            if (l.rfind("assets: cannot load image ", 0) != 0) lines.push_back(l);
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_NE(r.err.find("line 2: cannot save screenshot"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::filesystem::symlink_status(target, ec).type(), before);
        if (before == std::filesystem::file_type::regular) {
            EXPECT_EQ(hosttest::readFile(target), bytes);
        }
        EXPECT_EQ(hosttest::readFile(dir / "precious.txt"),
                  std::string(c.name) == "link_to_a_file" ? "keep me" : "");
        EXPECT_FALSE(std::filesystem::exists(dir / "made-through-link.png"));
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
}

TEST(Screenshot, AnEarlierScreenshotIsReplaced) {
    TempDir dir;
    hosttest::RunOptions o;
    const std::string target = dir / "shot.png";
    o.input = "screenshot " + target + "\nframes 2\nscreenshot " + target + "\n";
    Outcome r = hosttest::runLakeshine(
        {"--data-dir", dir / "data", "--assets", knownAssets(dir), "--frame", "360x640", "--script", "-"}, o);
    ASSERT_EQ(r.status, 0) << r.err;
    Png shot(target);
    ASSERT_TRUE(shot.surface);
    EXPECT_FALSE(shot.allBlack()) << "the second screenshot replaced the first";
}

// A write that fails part way (here: the file size limit, as a full disk would) is reported with its
// line and leaves no partial file: neither the target nor the temporary one.
TEST(Screenshot, AFailedWriteLeavesNoPartialFile) {
    TempDir dir;
    const std::string target = dir / "big.png";
    // Noise does not compress: the picture is far larger than the 64 KiB allowed to any one file.
    std::string root = dir / "assets";
    std::filesystem::create_directories(root + "/image");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 768, 1136, 32, SDL_PIXELFORMAT_RGBA32);
    uint32_t x = 12345;
    for (int i = 0; i < s->w * s->h; ++i) {
        x = x * 1664525u + 1013904223u;
        static_cast<uint32_t*>(s->pixels)[i] = x | 0xff000000u;
    }
    IMG_SavePNG(s, (root + "/image/login_bg.png").c_str());
    SDL_FreeSurface(s);
    hosttest::RunOptions o;
    o.input = "frames 2\nscreenshot " + target + "\ndump\n";
    // The shell ignores the signal a process gets at the limit, so the write fails with EFBIG instead.
    Outcome r =
        hosttest::run("/bin/sh",
                      {"-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\"", hosttest::lakeshineBinary(),
                       "--data-dir", dir / "data", "--assets", root, "--script", "-"},
                      o);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("line 2: cannot save screenshot " + target), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(target)) << "a partial picture was left";
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST(Screenshot, TheTourDoesNotFollowALinkNorReplaceAForeignFile) {
    TempDir dir;
    const std::string out = dir / "tour";
    std::filesystem::create_directories(out);
    hosttest::writeFile(dir / "precious.txt", "keep me");
    ASSERT_EQ(symlink((dir / "precious.txt").c_str(), (out + "/title.png").c_str()), 0);
    hosttest::writeFile(out + "/settings.png", "not a picture");
    hosttest::RunOptions o;
    o.timeoutSeconds = 120;
    Outcome r = hosttest::runLakeshine(
        {"--data-dir", dir / "data", "--assets", hosttest::assetsDir(dir), "--seed", "3", "--tour", out}, o);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("title.png"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("settings.png"), std::string::npos) << r.err;
    EXPECT_EQ(hosttest::readFile(dir / "precious.txt"), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(out + "/title.png"));
    EXPECT_EQ(hosttest::readFile(out + "/settings.png"), "not a picture");
    EXPECT_TRUE(std::filesystem::exists(out + "/map.png")) << "the other stops are saved";
}

TEST(Screenshot, AWindowUnderAVirtualDisplayShowsWhatTheSceneDraws) {
    if (hosttest::run("/usr/bin/test", {"-x", "/usr/bin/xvfb-run"}).status != 0)
        GTEST_SKIP() << "no xvfb-run";
    TempDir dir;
    std::string script = dir / "window.txt";
    hosttest::writeFile(script, "frames 3\nscreenshot " + (dir / "window.png") + "\n");
    hosttest::RunOptions o;
    o.env["SDL_AUDIODRIVER"] = "dummy";
    // Under the sanitizers: the X11 client, D-Bus and the GL driver SDL loads for a window keep
    // allocations past exit that are none of ours; the headless tests check our own leaks.
    o.env["LSAN_OPTIONS"] = "detect_leaks=0";
    o.env["ASAN_OPTIONS"] = "detect_leaks=0";
    o.timeoutSeconds = 90;
    Outcome r = hosttest::run(
        "/usr/bin/xvfb-run",
        {"-a", "-s", "-screen 0 800x1000x24", hosttest::lakeshineBinary(), "--window", "--frame", "320x568",
         "--data-dir", dir / "data", "--assets", knownAssets(dir), "--script", script},
        o);
    ASSERT_EQ(r.status, 0) << r.err;
    Png shot(dir / "window.png");
    ASSERT_TRUE(shot.surface);
    EXPECT_EQ(shot.surface->w, 320);
    EXPECT_EQ(shot.surface->h, 568);
    EXPECT_TRUE(near(shot.at(160, 284), 250, 140, 20));
}
