// The window's sound device: without one the game says so in one line of its own and the audio
// library's search for a card stays off the terminal; with one, nothing is said.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "binary_runner.h"

using hosttest::Outcome;
using hosttest::TempDir;

TEST(SoundDevice, TheWindowSaysOnceWhenItPlaysSilently) {
    if (hosttest::run("/usr/bin/test", {"-x", "/usr/bin/xvfb-run"}).status != 0)
        GTEST_SKIP() << "no xvfb-run";
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        bool silent;
    };
    // ALSA with a device name that no machine has: the library prints its search, and opening fails
    // also where a real card exists. The dummy driver always opens.
    const Case cases[] = {{"no device", {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "no_such_device"}}, true},
                          {"a device", {{"SDL_AUDIODRIVER", "dummy"}}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        hosttest::writeFile(dir / "s.txt", "frames 2\n");
        hosttest::RunOptions o;
        o.env = c.env;
        // The X11 client and the drivers SDL loads keep allocations past exit that are none of ours.
        o.env["LSAN_OPTIONS"] = "detect_leaks=0";
        o.env["ASAN_OPTIONS"] = "detect_leaks=0";
        o.timeoutSeconds = 90;
        Outcome r = hosttest::run("/usr/bin/xvfb-run",
                                  {"-a", hosttest::lakeshineBinary(), "--window", "--frame", "320x568",
                                   "--data-dir", dir / "data", "--script", dir / "s.txt"},
                                  o);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> lines = r.errLines();
        for (const std::string& line : lines) EXPECT_NE(line.rfind("ALSA lib", 0), 0u) << line;
        if (c.silent) {
            ASSERT_EQ(lines.size(), 1u) << r.err;
            EXPECT_EQ(lines[0].rfind("lakeshine: no sound device: playing silently", 0), 0u) << lines[0];
        } else {
            EXPECT_EQ(r.err.find("no sound device"), std::string::npos) << r.err;
        }
    }
}
