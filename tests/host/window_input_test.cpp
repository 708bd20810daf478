// A real window on a virtual X server, driven with xdotool: a mouse click in window pixels must reach
// the game as a tap at the matching design point, and a resized window keeps the design area whole.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "binary_runner.h"
#include "virtual_display.h"

using hosttest::TempDir;
using hosttest::VirtualDisplay;
using nlohmann::json;

namespace {

bool installed(const char* path) {
    return access(path, X_OK) == 0;
}

// The game in a window on a virtual display of its own, reading its script from the test. Skipped
// without Xvfb or the built assets.
class WindowInput : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!installed("/usr/bin/Xvfb")) GTEST_SKIP() << "needs Xvfb";
        assets_ = hosttest::assetsDir(dir_);
        if (!std::filesystem::exists(assets_ + "/image/login1.png")) GTEST_SKIP() << "needs the built assets";
        display_ = std::make_unique<VirtualDisplay>();
        ASSERT_TRUE(display_->up()) << "the X server did not start";
        env_ = {{"DISPLAY", display_->name()},
                {"SDL_AUDIODRIVER", "dummy"},
                {"ASAN_OPTIONS", "detect_leaks=0"},
                {"LSAN_OPTIONS", "detect_leaks=0"}};
    }
    /// Starts the game with `args` before its data folder, assets and script; 320 x 568 is the design
    /// area at half size.
    hosttest::Child& start(std::vector<std::string> args) {
        args.insert(args.begin(), {"--window", "--frame", "320x568"});
        args.insert(args.end(), {"--data-dir", dir_ / "data", "--assets", assets_, "--script", "-"});
        game_ = std::make_unique<hosttest::Child>(hosttest::lakeshineBinary(), args, env_);
        return *game_;
    }
    /// xdotool on the display.
    hosttest::Outcome xdotool(const std::vector<std::string>& args) {
        hosttest::RunOptions o;
        o.env = env_;
        return hosttest::run("/usr/bin/xdotool", args, o);
    }

    TempDir dir_;
    std::string assets_;
    std::unique_ptr<VirtualDisplay> display_;
    std::map<std::string, std::string> env_;
    std::unique_ptr<hosttest::Child> game_;
};

}  // namespace

TEST_F(WindowInput, AClickIsATapAtItsDesignPointAndAWiderWindowGetsBars) {
    if (!installed("/usr/bin/xdotool")) GTEST_SKIP() << "needs xdotool";
    // Design (578, 60) is window pixel (289, 538).
    hosttest::Child& game = start({});
    std::string line;
    game.send("frames 10\ndump\n");
    ASSERT_TRUE(game.readLine(line, 30000)) << "the window session did not answer";
    ASSERT_EQ(json::parse(line)["stack"].size(), 1u);

    hosttest::Outcome x = xdotool({"search", "--sync", "--name", "Lakeshine", "mousemove", "--window", "%1",
                                   "289", "538", "click", "1"});
    ASSERT_EQ(x.status, 0) << x.err;
    // The click is read while the session waits for its next line, and dispatched by the next frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    game.send("frames 10\ndump\n");
    ASSERT_TRUE(game.readLine(line, 30000));
    json d = json::parse(line);
    EXPECT_EQ(d["audio"]["effects"], json::array({"sounds/mainclick2.mp3"}));
    EXPECT_EQ(d["stack"].size(), 2u) << d["stack"];

    // Widened, the window shows the design area whole in the middle with bars at the sides.
    ASSERT_EQ(xdotool({"search", "--name", "Lakeshine", "windowsize", "%1", "480", "568"}).status, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    game.send("frames 5\nscreenshot " + (dir_ / "wide.png") + "\ndump\nquit\n");
    ASSERT_TRUE(game.readLine(line, 30000));
    EXPECT_EQ(game.wait(20000), 0);
    SDL_Surface* shot = IMG_Load((dir_ / "wide.png").c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    EXPECT_EQ(rgba->w, 480);
    EXPECT_EQ(rgba->h, 568);
    auto brightness = [&](int x, int y) {
        auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return p[0] + p[1] + p[2];
    };
    EXPECT_EQ(brightness(30, 284), 0) << "left bar";
    EXPECT_EQ(brightness(450, 284), 0) << "right bar";
    EXPECT_GT(brightness(240, 100), 0) << "the scene in the middle";
    SDL_FreeSurface(rgba);
}

// The software renderer in a window draws through the window's own framebuffer: the GL driver is never
// loaded. --stats reports the run at its end.
TEST_F(WindowInput, TheSoftwareRendererLoadsNoGlDriverAndStatsDescribeTheRun) {
    hosttest::Child& game = start({"--renderer", "software", "--stats"});
    std::string line;
    game.send("frames 20\ndump\n");
    ASSERT_TRUE(game.readLine(line, 30000)) << "the window session did not answer";
    std::ifstream maps("/proc/" + std::to_string(game.pid()) + "/maps");
    std::string mapped((std::istreambuf_iterator<char>(maps)), {});
    ASSERT_NE(mapped.find("libSDL2"), std::string::npos) << "not the game's memory map";
    EXPECT_EQ(mapped.find("libGL"), std::string::npos);
    EXPECT_EQ(mapped.find("_dri.so"), std::string::npos);
    game.send("quit\n");
    EXPECT_EQ(game.wait(20000), 0);

    // Without --renderer, a machine that shows no GPU device gets the same software renderer.
    if (!std::filesystem::exists("/dev/dri")) {
        hosttest::RunOptions o;
        o.env = env_;
        o.env["SDL_RENDER_DRIVER"] = "";
        o.input = "frames 2\n";
        hosttest::Outcome r =
            hosttest::runLakeshine({"--window", "--stats", "--frame", "320x568", "--data-dir", dir_ / "data",
                                    "--assets", assets_, "--script", "-"},
                                   o);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("draw path: software renderer"), std::string::npos) << r.err;
    }
}

// On OpenGL the title's frame leans on the GPU path's shortcuts (without them it costs about twice the
// CPU on a software driver): the background, the front picture, the start button and the two
// floating pieces (held to whole pixels as they drift) copied from kept cells, and the twelve turning
// rays drawn as strips around their wedges.
TEST_F(WindowInput, TheTitleOnOpenGlCopiesItsStillLayersAndDrawsItsRaysAsStrips) {
    hosttest::RunOptions o;
    o.env = env_;
    o.input = "frames 5\nquit\n";
    hosttest::Outcome r = hosttest::runLakeshine({"--window", "--renderer", "opengl", "--stats", "--data-dir",
                                                  dir_ / "data", "--assets", assets_, "--script", "-"},
                                                 o);
    ASSERT_EQ(r.status, 0) << r.err;
    if (r.err.find("draw path: opengl") == std::string::npos) GTEST_SKIP() << "no OpenGL here: " << r.err;
    EXPECT_NE(r.err.find("stats: GPU path, last frame: 5 quads copied from cells kept"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("(12 of them as strips)"), std::string::npos) << r.err;
}

// The title's pictures are decoded while the window opens and its first frame only uploads them; a
// run whose first screen is not the title decodes nothing ahead; one that quits before any frame
// leaves with its workers stopped and nothing taken.
TEST_F(WindowInput, TheTitlesPicturesAreDecodedWhileTheWindowOpens) {
    struct Case {
        std::vector<std::string> args;
        const char* script;
        const char* said;
    };
    const Case cases[] = {
        {{},
         "frames 1\n",
         "stats: pictures decoded ahead of the first frame: 3, taken by their first draw: 3; decoded when "
         "drawn: 0"},
        {{"--start-level", "1", "1"},
         "frames 1\n",
         "stats: pictures decoded ahead of the first frame: 0, taken by their first draw: 0;"},
        {{}, "quit\n", "taken by their first draw: 0; decoded when drawn: 0"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--window",    "--stats",  "--frame", "320x568",  "--data-dir",
                                         dir_ / "data", "--assets", assets_,   "--script", "-"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        hosttest::RunOptions o;
        o.env = env_;
        o.input = c.script;
        hosttest::Outcome r = hosttest::runLakeshine(args, o);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

TEST(HeadlessStats, NameTheFirstFrameTheCpuPerFrameTheDrawPathAndThePeakMemory) {
    TempDir dir;
    hosttest::RunOptions o;
    o.input = "frames 30\n";
    hosttest::Outcome r = hosttest::runLakeshine({"--headless", "--stats", "--script", "-", "--data-dir",
                                                  dir / "data", "--assets", hosttest::assetsDir(dir)},
                                                 o);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* said : {"stats: first frame drawn ", "stats: CPU per frame over 29 frames: median ",
                             "stats: draw path: null renderer", "stats: peak resident memory "})
        EXPECT_NE(r.err.find(said), std::string::npos) << said << " in:\n" << r.err;
    hosttest::Outcome quiet = hosttest::runLakeshine(
        {"--headless", "--script", "-", "--data-dir", dir / "data", "--assets", hosttest::assetsDir(dir)}, o);
    EXPECT_EQ(quiet.err.find("stats:"), std::string::npos) << "only with --stats";
}

// H pressed on the window's keyboard shows a hint on the board: the dump's board lists its cells.
TEST_F(WindowInput, TheHKeyShowsAHintOnTheBoard) {
    if (!installed("/usr/bin/xdotool")) GTEST_SKIP() << "needs xdotool";
    hosttest::Child& game = start({"--seed", "7", "--start-level", "1", "1"});
    std::string line;
    game.send("wait 7\ndump\n");  // the round's intro and the ducks' fall, in real time
    ASSERT_TRUE(game.readLine(line, 30000)) << "the window session did not answer";
    ASSERT_TRUE(json::parse(line)["board"]["hint"].is_null());
    hosttest::Outcome x =
        xdotool({"search", "--sync", "--name", "Lakeshine", "windowfocus", "--sync", "%1", "key", "h"});
    ASSERT_EQ(x.status, 0) << x.err;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    game.send("frames 2\ndump\nquit\n");
    ASSERT_TRUE(game.readLine(line, 30000));
    const json d = json::parse(line);
    ASSERT_TRUE(d["board"]["hint"].is_array()) << d["board"];
    EXPECT_GE(d["board"]["hint"].size(), 2u);
    EXPECT_EQ(d["board"]["selection"], 0);
    EXPECT_EQ(game.wait(20000), 0);
}

// The GPU path draws a large, mostly transparent cell as the runs of its inked tiles. A cell whose
// width is not a whole number of tiles once lost every run reaching its right edge: the home and
// item buttons (154 texels wide) vanished on OpenGL and in the browser while software drew them.
TEST_F(WindowInput, TheTopBarsButtonsLookTheSameOnOpenGlAndInSoftware) {
    struct Mean {
        double r = 0, g = 0, b = 0;
    };
    auto board = [&](const char* renderer, const std::string& png, std::string& err) {
        hosttest::RunOptions o;
        o.env = env_;
        o.input = "wait 7\nscreenshot " + png + "\nquit\n";  // the intro and the fall, in real time
        hosttest::Outcome r = hosttest::runLakeshine(
            {"--window", "--frame", "320x568", "--renderer", renderer, "--stats", "--seed", "7",
             "--start-level", "1", "1", "--data-dir", dir_ / renderer, "--assets", assets_, "--script", "-"},
            o);
        err = r.err;
        return r.status;
    };
    // Window pixels of the home button (design centre (62, 1088)) and the item button ((578, 1088)),
    // inside their pictures, at the window's half scale.
    auto mean = [](SDL_Surface* s, int x0, int y0, int x1, int y1) {
        Mean m;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                m.r += p[0], m.g += p[1], m.b += p[2];
            }
        const double n = double(x1 - x0) * double(y1 - y0);
        m.r /= n, m.g /= n, m.b /= n;
        return m;
    };
    std::string glErr, swErr;
    ASSERT_EQ(board("opengl", dir_ / "gl.png", glErr), 0) << glErr;
    if (glErr.find("draw path: opengl") == std::string::npos) GTEST_SKIP() << "no OpenGL here: " << glErr;
    ASSERT_EQ(board("software", dir_ / "sw.png", swErr), 0) << swErr;
    SDL_Surface* shots[2] = {IMG_Load((dir_ / "gl.png").c_str()), IMG_Load((dir_ / "sw.png").c_str())};
    ASSERT_NE(shots[0], nullptr);
    ASSERT_NE(shots[1], nullptr);
    for (SDL_Surface*& s : shots) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        s = rgba;
    }
    const struct {
        const char* name;
        int x0, y0, x1, y1;
    } buttons[] = {{"home button", 6, 4, 60, 50}, {"item button", 262, 4, 314, 50}};
    for (const auto& b : buttons) {
        const Mean gl = mean(shots[0], b.x0, b.y0, b.x1, b.y1), sw = mean(shots[1], b.x0, b.y0, b.x1, b.y1);
        EXPECT_NEAR(gl.r, sw.r, 12) << b.name;
        EXPECT_NEAR(gl.g, sw.g, 12) << b.name;
        EXPECT_NEAR(gl.b, sw.b, 12) << b.name;
    }
    for (SDL_Surface* s : shots) SDL_FreeSurface(s);
}
