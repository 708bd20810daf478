// --autoplay on the command line: --reach starts play deep in the game on a data folder without
// progress and refuses one with progress (keeping it), and bad values are refused before anything is
// played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary_runner.h"

using hosttest::Outcome;
using hosttest::TempDir;

namespace {

std::vector<std::string> autoplayArgs(const TempDir& dir, std::vector<std::string> more) {
    std::vector<std::string> args{
        "--autoplay", "--seed", "3", "--data-dir", dir / "data", "--assets", hosttest::assetsDir(dir)};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(AutoplaySession, ReachOpensADeepLevelOnANewFolderAndRefusesOneWithProgress) {
    TempDir dir;
    hosttest::RunOptions opts;
    opts.timeoutSeconds = 600;  // the sanitizer build on a busy machine
    // A weak, cheap search: the point is where play starts, not how well it goes.
    Outcome first = hosttest::runLakeshine(
        autoplayArgs(dir, {"--levels", "3:1", "--reach", "3:1", "--once", "--search", "2x5"}), opts);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.outLines().size(), 1u) << first.out;
    EXPECT_EQ(first.outLines()[0].rfind("map=3 level=1 ", 0), 0u) << first.out;
    EXPECT_NE(first.err.find("reached map 3 level 1: 40 levels passed"), std::string::npos) << first.err;

    // The folder now holds that progress: a second --reach would write over it, so nothing is played
    // and the progress stays (a plain autoplay of map 3 still opens it at once).
    Outcome again = hosttest::runLakeshine(autoplayArgs(dir, {"--levels", "2:1", "--reach", "2:1"}), opts);
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.out, "");
    ASSERT_EQ(again.errLines().size(), 1u) << again.err;
    EXPECT_NE(again.err.find("--reach: the data folder already holds progress"), std::string::npos);
    Outcome kept =
        hosttest::runLakeshine(autoplayArgs(dir, {"--levels", "3:1", "--once", "--search", "2x5"}), opts);
    ASSERT_EQ(kept.status, 0) << kept.err;
    ASSERT_FALSE(kept.outLines().empty());
    EXPECT_EQ(kept.outLines()[0].rfind("map=3 level=1 ", 0), 0u) << kept.out;
}

TEST(AutoplaySession, BadValuesAreRefusedInOneLineBeforeAnyPlay) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--reach", "6:1"}, "--reach: expected one MAP:LEVEL"},
        {{"--reach", "3:1-3:2"}, "--reach: expected one MAP:LEVEL"},
        {{"--reach", "3"}, "--reach: expected one MAP:LEVEL"},
        {{"--levels", "2:21"}, "--levels: expected MAP:LEVEL-MAP:LEVEL"},
        {{"--levels", "2:5-1:1"}, "ends before it starts"},
        {{"--search", "16x"}, "--search: expected WIDTHxNODES"},
        {{"--search", "0x100"}, "--search: expected WIDTHxNODES"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Outcome r = hosttest::runLakeshine(autoplayArgs(dir, c.args));
        EXPECT_EQ(r.status, 2) << c.args[1] << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args[1];
        ASSERT_EQ(r.errLines().size(), 1u) << c.args[1] << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
