// The real lakeshine binary, headless: scripted sessions and their dumps, the interactive mode over
// standard input, persistence between runs, and the command line's refusals.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "binary_runner.h"

using hosttest::Outcome;
using hosttest::TempDir;
using nlohmann::json;

namespace {

// The fixed seed makes two runs comparable, and the store lives inside the scratch folder: calls
// with the same TempDir share one saved game, while a new TempDir gives a first run.
std::vector<std::string> baseArgs(const TempDir& dir) {
    return {"--data-dir", dir / "data", "--assets", hosttest::assetsDir(dir), "--seed", "7"};
}

// Runs one whole session to its end with the script fed on standard input. The extra options
// follow the base ones, so a test can add, say, --start-level 1 1 without rebuilding the list.
Outcome runScript(const TempDir& dir, const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = baseArgs(dir);
    args.insert(args.end(), {"--script", "-"});
    args.insert(args.end(), extra.begin(), extra.end());
    hosttest::RunOptions o;
    o.input = script;
    return hosttest::runLakeshine(args, o);
}

// Standard output must hold nothing but dumps: json::parse throws on any other line, which fails
// the test instead of passing over stray text.
std::vector<json> dumps(const Outcome& o) {
    std::vector<json> out;
    for (const std::string& line : o.outLines()) out.push_back(json::parse(line));
    return out;
}

}  // namespace

// The script also carries a comment line, a trailing comment and a blank line, so it covers the
// parser skipping them. Only the second dump asks for sprites, which is why the first must lack
// that key.
TEST(ScriptedSession, DumpsTheWholeStateAsOneJsonLine) {
    TempDir dir;
    Outcome o = runScript(dir,
                          "# the title scene after a second\n"
                          "wait 1\n"
                          "dump\n"
                          "frames 2   # two more\n"
                          "\n"
                          "dump sprites\n");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    std::vector<json> d = dumps(o);
    ASSERT_EQ(d.size(), 2u) << o.out;
    for (const char* key :
         {"frame", "time", "scene", "stack", "transition", "config", "store", "audio", "services"})
        EXPECT_TRUE(d[0].contains(key)) << key;
    EXPECT_FALSE(d[0].contains("sprites"));
    EXPECT_FALSE(d[0].contains("board")) << "no level is being played";
    // Game time advances in steps of 1/60 s: "wait 1" is 60 frames, and "frames 2" then gives 62
    // in the second dump. The time is a sum of such steps, so it is compared with a tolerance.
    EXPECT_EQ(d[0]["frame"], 60);
    EXPECT_NEAR(d[0]["time"].get<double>(), 1.0, 1e-5);
    EXPECT_EQ(d[1]["frame"], 62);
    EXPECT_EQ(d[0]["scene"], "HelloWorld");
    EXPECT_EQ(d[0]["stack"], json::array({"HelloWorld"}));
    EXPECT_EQ(d[0]["transition"], false);

    // The first run wrote the first-run values, and the dump lists the store's keys with them.
    EXPECT_EQ(d[0]["store"]["is_existed"], 1);
    EXPECT_EQ(d[0]["store"]["money"], 8000);
    EXPECT_EQ(d[0]["config"]["money"], 8000);
    EXPECT_EQ(d[0]["config"]["screenProfile"], 1);

    const json& audio = d[0]["audio"];
    EXPECT_EQ(audio["music"], "sounds/bg.mp3");
    EXPECT_EQ(audio["musicLoop"], true);
    EXPECT_EQ(audio["musicVolume"], 1.0);
    EXPECT_EQ(audio["effectVolume"], 1.0);
    EXPECT_TRUE(audio["effects"].is_array());

    // Plug-in calls are reported once, by the dump that follows them.
    const json& calls = d[0]["services"]["calls"];
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ads.initNetwork"), calls.end()) << calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "services.init"), calls.end()) << calls;
    // The second dump comes two frames later with no new plug-in call, so its list must be empty
    // rather than repeat the start-up calls.
    EXPECT_EQ(d[1]["services"]["calls"], json::array());
    EXPECT_TRUE(d[0]["services"]["banner"].is_null());

    ASSERT_TRUE(d[1]["sprites"].is_array());
    for (const json& s : d[1]["sprites"]) {
        ASSERT_TRUE(s.contains("image") && s.contains("cell") && s.contains("pos") && s.contains("scale") &&
                    s.contains("opacity"))
            << s;
        EXPECT_EQ(s["cell"].size(), 4u);
        EXPECT_EQ(s["pos"].size(), 2u);
    }
}

// Follows one tap from the script to two visible results: the click sound in the audio state and a
// second scene on the stack, with the title still at the bottom.
TEST(ScriptedSession, TapsReachTheGameInDesignPoints) {
    TempDir dir;
    // The title's settings button sits at (578, 60); it plays its click and pushes the settings.
    Outcome o = runScript(dir, "frames 2\ntap 578 60\nframes 2\ndump\n");
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<json> d = dumps(o);
    ASSERT_EQ(d.size(), 1u);
    // Comparing with a one-element array also catches a tap that sounds twice or sets off some
    // other effect.
    EXPECT_EQ(d[0]["audio"]["effects"], json::array({"sounds/mainclick2.mp3"}));
    EXPECT_EQ(d[0]["stack"].size(), 2u) << d[0]["stack"];
    EXPECT_EQ(d[0]["stack"][0], "HelloWorld");
}

TEST(ScriptedSession, InTheBackgroundNothingMovesAndForegroundResumesWithoutAJump) {
    TempDir dir;
    // The wait of 2 s would be 120 frames if it ran: the second dump would then say 125 instead of
    // 5. The single frame after the return must give 6.
    Outcome o = runScript(dir, "frames 5\ndump\nbackground\nwait 2\ndump\nforeground\nframes 1\ndump\n");
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<json> d = dumps(o);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1]["frame"], d[0]["frame"]) << "frames stopped in the background";
    EXPECT_EQ(d[1]["time"], d[0]["time"]);
    EXPECT_EQ(d[2]["frame"], 6);
    // Six frames make 0.1 s. Had the 2 s in the background been caught up, the time would be near
    // 2.1.
    EXPECT_NEAR(d[2]["time"].get<double>(), 6.0 / 60.0, 1e-6) << "one normal frame, no catch-up";
    EXPECT_EQ(d[2]["audio"]["music"], "sounds/bg.mp3") << "music is left alone";
    // The host holds the sound output while in the background, apart from the game's music state.
    EXPECT_EQ(d[0]["audio"]["paused"], false);
    EXPECT_EQ(d[1]["audio"]["paused"], true);
    EXPECT_EQ(d[1]["audio"]["music"], "sounds/bg.mp3");
    EXPECT_EQ(d[2]["audio"]["paused"], false);
}

// Three dumps bracket the hint: before the key, right after it with no frame in between, and 120
// frames later, when it must have gone.
TEST(ScriptedSession, KeyHShowsTheSolversNextPopInTheDumpForTwoSeconds) {
    TempDir dir;
    const std::string script = "wait 7\ndump\nkey H\ndump\nwait 2\ndump\n";
    Outcome o = runScript(dir, script, {"--start-level", "1", "1"});
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<json> d = dumps(o);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(d[0]["board"]["hint"].is_null());
    const json& cells = d[1]["board"]["hint"];
    ASSERT_TRUE(cells.is_array()) << d[1]["board"];
    // A hint names a group that can be popped, so a single cell would not do. Each entry is a pair
    // that indexes the grid in the same order, first number first.
    ASSERT_GE(cells.size(), 2u);
    // One group: every cell of one colour, and nothing selected.
    const int colour = d[1]["board"]["grid"][cells[0][0].get<int>()][cells[0][1].get<int>()];
    for (const json& c : cells) EXPECT_EQ(d[1]["board"]["grid"][c[0].get<int>()][c[1].get<int>()], colour);
    EXPECT_EQ(d[1]["board"]["selection"], 0);
    // Asking for a hint must only show it: the grid after the key equals the grid before.
    EXPECT_EQ(d[1]["board"]["grid"], d[0]["board"]["grid"]);
    EXPECT_TRUE(d[2]["board"]["hint"].is_null()) << "gone after 2 s";
    // The same seed gives the same hint.
    TempDir again;
    // The repeat uses a fresh folder, so progress saved by the first run cannot influence it. The
    // whole output is compared, which covers the board as well as the hint.
    Outcome o2 = runScript(again, script, {"--start-level", "1", "1"});
    EXPECT_EQ(o2.out, o.out);
}

TEST(ScriptedSession, ASeededSessionReplaysExactly) {
    const std::string script = "wait 2\ntap 320 200\nwait 3\ndump sprites\n";
    // Two folders, so that both sessions are first runs. With a shared one the second would start
    // from what the first had saved.
    TempDir a, b;
    Outcome first = runScript(a, script), second = runScript(b, script);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(first.out, second.out);
}

// Two processes run one after the other on the same folder, so the second can know the first only
// through the file on disk.
TEST(ScriptedSession, ProgressIsKeptForTheNextRun) {
    TempDir dir;
    Outcome first = runScript(dir, "frames 1\n");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "data/settings.sqlite3"));
    Outcome second = runScript(dir, "frames 1\ndump\n");
    ASSERT_EQ(second.status, 0) << second.err;
    std::vector<json> d = dumps(second);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["store"]["is_existed"], 1);
    EXPECT_EQ(d[0]["store"]["fizzwing_count"], 10);
}

// Uses a live child instead of runScript, which hands over the whole script at once and could not
// tell prompt output from output flushed at exit.
TEST(ScriptedSession, StandardInputIsServedLineByLineAndEachDumpArrivesAtOnce) {
    TempDir dir;
    std::vector<std::string> args = baseArgs(dir);
    args.insert(args.end(), {"--script", "-"});
    hosttest::Child child(hosttest::lakeshineBinary(), args);
    // Each dump must arrive while the program waits for the next line (no buffering until exit).
    std::string line;
    child.send("frames 3\ndump\n");
    ASSERT_TRUE(child.readLine(line, 20000)) << "no dump while standard input stays open";
    EXPECT_EQ(json::parse(line)["frame"], 3);
    // Half a second is 30 frames, and the count goes on from the earlier 3: the same session is
    // still running between the two sends.
    child.send("wait 0.5\ndump\n");
    ASSERT_TRUE(child.readLine(line, 20000));
    EXPECT_EQ(json::parse(line)["frame"], 33);
    // The commands after quit go out in the same send, so they may already be waiting when quit is
    // handled. They must be dropped: no further dump, and status 0.
    child.send("quit\nframes 100\ndump\n");
    EXPECT_EQ(child.wait(20000), 0);
    EXPECT_FALSE(child.readLine(line, 500)) << "nothing runs after quit: " << line;
}

TEST(ScriptedSession, CtrlCStopsCleanlyWithTheStoreFlushed) {
    TempDir dir;
    std::vector<std::string> args = baseArgs(dir);
    args.insert(args.end(), {"--script", "-"});
    hosttest::Child child(hosttest::lakeshineBinary(), args);
    std::string line;
    child.send("frames 1\ndump\n");
    // Waiting for the dump first makes sure that the signal meets a session already under way, not
    // a process still starting.
    ASSERT_TRUE(child.readLine(line, 20000));
    kill(child.pid(), SIGINT);
    // The shell's convention for an end by signal: 128 + 2 = 130 for SIGINT.
    EXPECT_EQ(child.wait(20000), 128 + SIGINT);
    // The first-run values were flushed at start; the file opens as a store with them.
    Outcome again = runScript(dir, "dump\n");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(json::parse(again.outLines().at(0))["store"]["money"], 8000);
}

TEST(ScriptedSession, AReadOnlyDataFolderStillPlaysAndSaysSoOnce) {
    TempDir dir;
    ASSERT_EQ(runScript(dir, "frames 1\n").status, 0);  // a saved first run
    // The folder is locked as well as the file, since SQLite creates its journal beside the
    // database and needs a writable folder for that. The run before this has to come first: it
    // creates what is then made read-only.
    std::filesystem::permissions(dir / "data",
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    std::filesystem::permissions(dir / "data/settings.sqlite3",
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    std::vector<std::string> args = baseArgs(dir);
    args.insert(args.end(), {"--script", "-"});
    hosttest::RunOptions o;
    o.input = "wait 1\ntap 578 60\nwait 1\ndump\n";
    o.asNobody = true;  // root would write anyway
    Outcome r = hosttest::runLakeshine(args, o);
    ASSERT_EQ(r.status, 0) << r.err;
    // The session runs for two seconds and opens the settings on the way, yet the warning must
    // appear a single time.
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("cannot be saved"), std::string::npos) << r.err;
    std::vector<json> d = dumps(r);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["store"]["money"], 8000) << "the saved progress is shown";
}

// One row of the table below: a command line, with its script if it reads one, that the program
// must turn down, and a piece of text its one error line must contain.
struct Refusal {
    const char* name;
    std::vector<std::string> args;  // a scratch --data-dir and --assets are added unless given
    std::string script;             // fed on standard input when the args read it
    const char* says;
    // GoogleTest finds this by argument lookup and prints the case's name where it would otherwise
    // dump the bytes of the struct.
    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
};

// Carries only the parameter type. Each case makes its own scratch folder in the test body, so no
// state is shared between cases.
class CommandLineRefusal : public ::testing::TestWithParam<Refusal> {};

// Builds the command line from the case, runs it, and checks the full contract of a refusal:
// status 2, a single line on standard error that names the trouble, nothing on standard output.
TEST_P(CommandLineRefusal, OneClearLineAndStatusTwo) {
    TempDir dir;
    const Refusal& c = GetParam();
    std::vector<std::string> args;
    // Matches whole arguments, so a default is added only when the case does not bring that option
    // itself. The case about a bad --data-dir therefore passes it once.
    auto given = [&](const char* opt) {
        return std::find(c.args.begin(), c.args.end(), opt) != c.args.end();
    };
    if (!given("--data-dir")) args.insert(args.end(), {"--data-dir", dir / "data"});
    if (!given("--assets")) args.insert(args.end(), {"--assets", hosttest::assetsDir(dir)});
    for (std::string a : c.args) {
        // For example "@a-file" becomes the path of a-file in this test's folder. The table is
        // built before any TempDir exists, so it cannot hold the real path.
        if (a.rfind("@", 0) == 0) a = dir / a.substr(1);  // a path in the scratch folder
        args.push_back(a);
    }
    hosttest::writeFile(dir / "a-file", "not a folder");
    hosttest::writeFile(dir / "long.txt",
                        "frames 1\n" + std::string(8192, ' ') + "\n" + std::string(8193, ' '));
    hosttest::RunOptions o;
    o.input = c.script;
    // Overrides the display settings of whoever runs the tests, so that the no_display case
    // behaves the same on a desktop and on a build machine.
    o.env["DISPLAY"] = "";
    o.env["WAYLAND_DISPLAY"] = "";
    o.env["SDL_VIDEODRIVER"] = "";
    Outcome r = hosttest::runLakeshine(args, o);
    EXPECT_EQ(r.status, 2) << r.err;
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRefusal,
    ::testing::Values(
        Refusal{"zero_frame", {"--headless", "--frame", "0x0"}, "", "--frame"},
        Refusal{"frame_without_x", {"--headless", "--frame", "640"}, "", "--frame"},
        Refusal{"missing_script", {"--script", "@nothing-here.txt"}, "", "cannot read script"},
        Refusal{"data_dir_is_a_file", {"--headless", "--data-dir", "@a-file"}, "", "not a folder"},
        Refusal{"missing_assets", {"--headless", "--assets", "@no-such-assets"}, "", "assets"},
        Refusal{"unknown_ads", {"--headless", "--ads", "sometimes"}, "", "--ads"},
        Refusal{"unknown_renderer", {"--window", "--renderer", "metal"}, "", "--renderer"},
        Refusal{"unknown_option", {"--fullscreen"}, "", "fullscreen"},
        Refusal{"headless_and_window", {"--headless", "--window"}, "", "--window"},
        Refusal{"level_out_of_range", {"--headless", "--start-level", "6", "1"}, "", "--start-level"},
        Refusal{"no_display", {}, "", "no display"},
        Refusal{"bad_script_line", {"--script", "-"}, "frames 1\n# fine\ntap 10\n", "line 3: "},
        Refusal{"unknown_command", {"--script", "-"}, "frames 1\njump 3\n", "line 2: unknown command 'jump'"},
        Refusal{"negative_wait", {"--script", "-"}, "wait -1\n", "line 1: "},
        Refusal{"unknown_key", {"--script", "-"}, "frames 1\nkey Q\n", "line 2: 'key' knows the key H"},
        // An hour of game time is the most one command runs; the old bound let one run for 25 minutes.
        Refusal{"frames_over_an_hour",
                {"--script", "-"},
                "frames 1\nframes 216001\n",
                "line 2: 'frames' runs at most 216000 frames"},
        Refusal{"wait_over_an_hour", {"--script", "-"}, "wait 3601\n", "line 1: 'wait' runs at most 3600"},
        Refusal{"long_line_on_stdin",
                {"--script", "-"},
                "frames 1\n" + std::string(1 << 20, '#') + "\n",
                "line 2: line too long"},
        Refusal{"long_line_in_a_file", {"--script", "@long.txt"}, "", "line 3: line too long"}),
    [](const auto& info) { return std::string(info.param.name); });

// A huge bad word is quoted by a short prefix, not echoed whole.
TEST(ScriptedSession, ABadLineIsQuotedShortly) {
    TempDir dir;
    // An unknown command, a malformed number and an over-large one. With at most 8007 characters,
    // each line stays under the 8192 limit, so it is the word that gets refused and not the line's
    // length.
    for (const std::string& line : {std::string(8000, 'j'), "tap 1 " + std::string(8000, '9') + "x",
                                    "frames " + std::string(8000, '7')}) {
        Outcome r = runScript(dir, line + "\n");
        EXPECT_EQ(r.status, 2);
        ASSERT_EQ(r.errLines().size(), 1u) << r.err.substr(0, 300);
        EXPECT_LT(r.err.size(), 200u) << r.err.substr(0, 300);
        // The words are 8000 or 8001 characters long, so the opening bracket and the first digit
        // fit all three.
        EXPECT_NE(r.err.find("(8"), std::string::npos) << "says how long the word was: " << r.err;
    }
}

// Two instances on one data folder would each overwrite the other's progress: the second start is
// refused in one line, and the lock goes with the process, even a killed one.
TEST(ScriptedSession, ASecondInstanceOnTheSameDataFolderIsRefused) {
    TempDir dir;
    std::vector<std::string> args = baseArgs(dir);
    args.insert(args.end(), {"--script", "-"});
    std::string line;
    {
        hosttest::Child first(hosttest::lakeshineBinary(), args);
        first.send("frames 1\ndump\n");
        // The dump proves that the first instance is up and holds the folder. Without this wait
        // the second could win the race and be the one that runs.
        ASSERT_TRUE(first.readLine(line, 20000));
        Outcome second = runScript(dir, "frames 1\ndump\n");
        EXPECT_EQ(second.status, 2);
        ASSERT_EQ(second.errLines().size(), 1u) << second.err;
        EXPECT_NE(second.err.find("another instance"), std::string::npos) << second.err;
        EXPECT_NE(second.err.find(dir / "data"), std::string::npos) << second.err;
        EXPECT_EQ(second.out, "");
        // SIGKILL cannot be caught, so no clean-up code of the program runs: the lock has to be
        // one that the system releases.
        kill(first.pid(), SIGKILL);
        // Waiting for the end matters before the next start, which could otherwise still meet the
        // lock. A killed process sets no exit status, so the helper reports 128 + 9 = 137.
        EXPECT_EQ(first.wait(20000), 128 + SIGKILL);
    }
    Outcome after = runScript(dir, "frames 1\ndump\n");
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.outLines().size(), 1u);
}

// The base-directory rules make a relative XDG_DATA_HOME invalid: saves go to the home folder's
// default instead of under whatever folder the game was started in.
TEST(ScriptedSession, ARelativeXdgDataHomeIsIgnored) {
    TempDir dir;
    // The process id keeps test runs going on side by side from seeing each other's folder.
    const std::string relative = "relative-xdg-" + std::to_string(getpid());
    hosttest::RunOptions o;
    o.input = "frames 1\n";
    o.env["XDG_DATA_HOME"] = relative;
    o.env["HOME"] = dir / "home";
    // Does not use baseArgs: its --data-dir would name the folder outright, and the default under
    // test would not be used.
    Outcome r = hosttest::runLakeshine({"--assets", hosttest::assetsDir(dir), "--script", "-"}, o);
    // Looked up and removed before the first expectation, so that a failing run leaves no folder
    // behind either.
    bool strayFolder = std::filesystem::exists(relative);
    std::filesystem::remove_all(relative);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(strayFolder) << "saved under the current folder";
    EXPECT_TRUE(std::filesystem::exists(dir / "home/.local/share/lakeshine/settings.sqlite3"));
}

TEST(CommandLine, HelpListsEveryOptionAndTheScriptCommands) {
    Outcome r = hosttest::runLakeshine({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* word : {"--data-dir", "--assets", "--frame", "--seed", "--headless", "--script",
                             "--window", "--ads", "--version", "--start-level", "--renderer", "--stats",
                             "tap X Y", "dump sprites", "screenshot FILE", "key H"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    Outcome v = hosttest::runLakeshine({"--version"});
    EXPECT_EQ(v.status, 0);
    // Tests for a prefix only, so a new version number needs no change here.
    EXPECT_EQ(v.out.rfind("lakeshine ", 0), 0u) << v.out;
}
