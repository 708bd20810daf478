/*
 * Turns the command line into an Options value in two stages. parseOptions declares the options,
 * parses argv and checks the values that can be judged from their text; resolveOptions then
 * consults the environment and the file system to settle the data and assets folders, and checks
 * the script and the start level. Both return an exit status to stop with, or nothing to go on.
 * The order matters: an empty folder string left by the first stage is what makes the second look
 * for a default.
 */
#include "options.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "more/DailyRules.h"

#ifndef LAKESHINE_VERSION
// A build that defines this macro or the next must give a string literal, because both are joined
// to neighbouring literals at compile time.
#define LAKESHINE_VERSION "unknown"
#endif
#ifndef LAKESHINE_INSTALLED_ASSETS
#define LAKESHINE_INSTALLED_ASSETS "/usr/local/share/lakeshine/assets"
#endif

namespace fs = std::filesystem;

namespace host {

namespace {

constexpr int kMaxFrameSide = 16384;

// "WxH" with two positive integers.
bool parseFrame(const std::string& s, int& w, int& h) {
    // Each from_chars call has to consume its whole side, so "640x1136" passes while "640x1136px",
    // "640 x1136" and "640x" fail. A number too large for int fails through its error code. w and
    // h may already have been written when the result is false, so callers must not use them then.
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r1 = std::from_chars(b, b + x, w);
    auto r2 = std::from_chars(b + x + 1, e, h);
    return r1.ec == std::errc() && r1.ptr == b + x && r2.ec == std::errc() && r2.ptr == e && x > 0 &&
           x + 1 < s.size() && w > 0 && h > 0 && w <= kMaxFrameSide && h <= kMaxFrameSide;
}

std::string executableDir() {
    // /proc/self/exe is Linux's link to the running program, so the answer does not depend on the
    // current folder or on how the program was started. An empty result makes resolveOptions skip
    // the candidates relative to the executable.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

bool isDir(const fs::path& p) {
    // The error_code overload turns a missing or unreachable path into false instead of an
    // exception.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// --help as a person would write it: each option with its value's name only (no "Excludes:", "x 2"
// or the checks' own wording, which the descriptions already say in words), descriptions wrapped
// beside the names, and a synopsis of the three ways to run the program.
class HelpFormatter : public CLI::Formatter {
  public:
    // The same constant is subtracted from the line width in make_option_desc, so descriptions
    // wrap at 100 - 30 = 70 characters.
    HelpFormatter() { column_width(kNameColumn); }

    std::string make_usage(const CLI::App*, std::string) const override {
        return "\nUsage: lakeshine [--data-dir DIR] [--assets DIR] [--frame WxH] [--seed N] [--ads "
               "local|none]\n"
               "                 [--headless | --window] [--script FILE|-] [--start-level MAP LEVEL]\n"
               "       lakeshine --autoplay [--levels MAP:LEVEL-MAP:LEVEL] [--runs N] [--search "
               "WIDTHxNODES]\n"
               "                 [--reach MAP:LEVEL] [--once] [--rss] [--window] [--data-dir DIR] [--seed "
               "N]\n"
               "       lakeshine --tour DIR|- [--data-dir DIR] [--seed N]\n"
               "       lakeshine --help | --version\n";
    }

    std::string make_option_opts(const CLI::Option* opt) const override {
        if (opt->get_type_size() == 0) return "";  // a flag
        return " " + opt->get_type_name();
    }

    std::string make_option_desc(const CLI::Option* opt) const override {
        return wrap(opt->get_description(), kLineWidth - kNameColumn);
    }

  private:
    static constexpr std::size_t kNameColumn = 30, kLineWidth = 100;

    // Fills lines greedily. At width 70, a line of 65 characters still takes a word of 4 (65 + 1 +
    // 4 = 70), but a word of 5 starts a new line. A word longer than the width is not split and
    // gets a line of its own.
    static std::string wrap(const std::string& text, std::size_t width) {
        std::string out, line;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find(' ', at);
            if (end == std::string::npos) end = text.size();
            std::string word = text.substr(at, end - at);
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                out += line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
            // Steps over the space; after the last word this is one past the text's size, which
            // ends the loop.
            at = end + 1;
        }
        return out + line;
    }
};

}  // namespace

void complain(const std::string& message) {
    std::fprintf(stderr, "lakeshine: %s\n", message.c_str());
    std::fflush(stderr);
}

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    CLI::App app{
        "Lakeshine: a tap-to-pop puzzle game.\n"
        "Runs in a window (H shows a hint while a level is played), or headless from a script of commands "
        "(one a line, '#' starts a comment):\n"
        "  tap X Y          touch began at design point (X, Y), one frame, touch ended, one frame\n"
        "  press X Y        touch began, one frame          release X Y   touch ended, one frame\n"
        "  wait SECONDS     simulated time at exactly 1/60 s a frame (at most 3600)\n"
        "  frames N         run N frames (at most an hour of game time)\n"
        "  key H            the H key (a hint on the board: the next pop under a highlight for 2 s), one "
        "frame\n"
        "  dump             one JSON line: frame, time, scene, stack, transition, config, store,\n"
        "                   audio, services, stats (and board while a level is played, daily\n"
        "                   while the daily lake is)\n"
        "  dump sprites     the same plus every sprite drawn in the last frame\n"
        "  screenshot FILE  draw the running scene once and save it as a PNG (a symbolic link or\n"
        "                   a file that is not a PNG at FILE is left alone and the script stops)\n"
        "  background       the application goes to the background (foreground: back again)\n"
        "  quit             flush the store and exit 0 (so does the end of the script)\n"
        "Lines are at most 8192 bytes. Design points: 640 x 1136, origin bottom-left, y up.\n"
        "One instance at a time per data folder: a second start on it exits with status 2.",
        "lakeshine"};
    app.formatter(std::make_shared<HelpFormatter>());
    // CLI11 keeps references to the bound variables and writes them during app.parse. Options that
    // need a check or a conversion go to locals like these first and reach o only after the parse;
    // the others are written to o directly.
    std::string frame, ads = "local";
    std::vector<int> start;
    app.add_option("--data-dir", o.dataDir,
                   "Folder of the saved progress (default $XDG_DATA_HOME/lakeshine when that is an "
                   "absolute path, else ~/.local/share/lakeshine); one instance at a time")
        ->type_name("DIR");
    app.add_option("--assets", o.assets,
                   "Folder of the game's pictures and sounds (default: the assets beside "
                   "the executable, then the installed ones)")
        ->type_name("DIR");
    app.add_option("--frame", frame,
                   "Frame size in pixels (default 640x1136; a window without it fits the "
                   "display); the screen profile is classified from it")
        ->type_name("WxH");
    // A plain integer cannot tell "--seed 0" from no seed at all, so the option's count decides
    // below whether o.seed is set.
    uint32_t seedValue = 0;
    auto* seed =
        app.add_option("--seed", seedValue, "Fixed random seed: the session replays exactly")->type_name("N");
    auto* headless =
        app.add_flag("--headless", o.headless, "No window: draw nothing (screenshots still work)");
    app.add_option("--script", o.script,
                   "Run the commands of FILE ('-': standard input, each dump flushed at "
                   "once); implies --headless unless --window is given")
        ->type_name("FILE");
    auto* window = app.add_flag("--window", o.window, "Open a window, also with --script");
    // Giving both flags is a parse error and ends with status 2.
    headless->excludes(window);
    // The empty description keeps the check's own list of values out of the type name shown by
    // --help.
    app.add_option("--ads", ads, "Ads: local placeholders, or none (nothing available, nothing drawn)")
        ->type_name("local|none")
        ->check(CLI::IsMember({"local", "none"}).description(""));
    app.add_option("--renderer", o.renderer,
                   "Drawing backend of the window: software, opengl, opengles2 (default: the first "
                   "accelerated one SDL finds, else software; software on a machine without a GPU "
                   "device in /dev/dri)")
        ->type_name("NAME")
        ->check(CLI::IsMember({"software", "opengl", "opengles2"}).description(""));
    app.add_flag("--stats", o.stats,
                 "At the end, print on standard error the time from start-up to the first drawn frame, "
                 "the CPU time per frame (every thread of the process), what the last frame drew and the "
                 "peak memory");
    // expected(2) makes one number alone a parse error, so start holds either nothing or both
    // values. Their ranges are checked in resolveOptions.
    app.add_option("--start-level", start, "Open level LEVEL (1-20) of map MAP (1-5) right after start-up")
        ->type_name("MAP LEVEL")
        ->expected(2);
    app.add_option("--date", o.date, "The daily lake's day instead of today's (UTC), for tests and scripts")
        ->type_name("YYYY-MM-DD");
    app.add_option("--verify-daily", o.verifyDaily,
                   "Replay a daily lake record ('-': standard input) and print whether it reproduces its "
                   "score; exits 0 verified, 1 refused, 2 unreadable")
        ->type_name("FILE");
    addAutoplayOptions(app, o);
    app.set_version_flag("--version", "lakeshine " LAKESHINE_VERSION);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version as exceptions too, with exit code 0; that code
        // separates them from real mistakes, which get a single line and status 2.
        if (e.get_exit_code() == 0) {
            app.exit(e);  // --help and --version print to standard output
            return 0;
        }
        complain(e.what());
        return 2;
    }
    if (!frame.empty()) {
        if (!parseFrame(frame, o.frameWidth, o.frameHeight)) {
            complain("--frame: expected WxH with two whole numbers from 1 to " +
                     std::to_string(kMaxFrameSide) + ", got '" + frame + "'");
            return 2;
        }
        // Records that the size was asked for, since "--frame 640x1136" would otherwise look the
        // same as the default.
        o.frameGiven = true;
    }
    if (!o.date.empty() && !daily::parseDay(o.date)) {
        complain("--date: expected a day YYYY-MM-DD (2000 or later), got '" + o.date + "'");
        return 2;
    }
    o.adsEnabled = ads == "local";
    if (seed->count() > 0) o.seed = seedValue;
    // The two are set together, so a startMap with a value implies a startLevel with one;
    // resolveOptions relies on this.
    if (start.size() == 2) {
        o.startMap = start[0];
        o.startLevel = start[1];
    }
    return std::nullopt;
}

std::optional<int> resolveOptions(Options& o) {
    std::error_code ec;
    // A folder given with --data-dir wins, then an absolute XDG_DATA_HOME, then HOME. With
    // XDG_DATA_HOME=saves and HOME=/home/u, the result is /home/u/.local/share/lakeshine.
    if (o.dataDir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A relative XDG_DATA_HOME is invalid and must be ignored: it would put saves under whatever
        // folder the game happens to be started from.
        if (xdg && *xdg == '/')
            o.dataDir = (fs::path(xdg) / "lakeshine").string();
        else if (home && *home)
            o.dataDir = (fs::path(home) / ".local/share/lakeshine").string();
        else {
            complain("no data folder: set HOME or XDG_DATA_HOME, or give --data-dir");
            return 2;
        }
    }
    if (fs::exists(o.dataDir, ec)) {
        if (!isDir(o.dataDir)) {
            complain("data folder " + o.dataDir + " is not a folder");
            return 2;
        }
        // Read permission allows listing the folder and execute permission allows reaching the
        // files in it; both are needed to open a save.
        if (access(o.dataDir.c_str(), R_OK | X_OK) != 0) {
            complain("cannot read data folder " + o.dataDir + ": " + std::strerror(errno));
            return 2;
        }
    } else if (!fs::create_directories(o.dataDir, ec) && !isDir(o.dataDir)) {
        // create_directories also returns false when it had nothing to create, for instance
        // because another process made the folder just after the exists test. The isDir check in
        // the condition lets that case through.
        complain("cannot create data folder " + o.dataDir + ": " + ec.message());
        return 2;
    }

    if (o.assets.empty()) {
        std::string exeDir = executableDir();
        // Tried in order, and the first that is a folder wins. For /usr/bin/lakeshine they are
        // /usr/bin/assets, /usr/assets, /usr/share/lakeshine/assets and last the path fixed at
        // build time.
        std::vector<fs::path> candidates;
        if (!exeDir.empty()) {
            candidates.push_back(fs::path(exeDir) / "assets");
            candidates.push_back(fs::path(exeDir) / ".." / "assets");
            // An installed tree moved to another prefix (or a package built for /usr).
            candidates.push_back(fs::path(exeDir) / ".." / "share" / "lakeshine" / "assets");
        }
        candidates.push_back(LAKESHINE_INSTALLED_ASSETS);
        for (const fs::path& c : candidates) {
            if (isDir(c)) {
                // Resolves the ".." parts and symbolic links, so
                // /usr/bin/../share/lakeshine/assets is kept as /usr/share/lakeshine/assets.
                o.assets = fs::weakly_canonical(c, ec).string();
                break;
            }
        }
        if (o.assets.empty()) {
            complain("no assets folder found beside the executable or in " LAKESHINE_INSTALLED_ASSETS
                     " (build the 'assets' target or give --assets DIR)");
            return 2;
        }
    } else if (!isDir(o.assets)) {
        complain("assets folder " + o.assets + " does not exist");
        return 2;
    }

    // "-" means standard input and has no path to check. Anything else must be a regular file, so
    // a folder or a named pipe is refused before the session starts.
    if (!o.script.empty() && o.script != "-") {
        if (!fs::is_regular_file(o.script, ec) || access(o.script.c_str(), R_OK) != 0) {
            complain("cannot read script " + o.script + (fs::exists(o.script, ec) ? "" : ": no such file"));
            return 2;
        }
    }
    // Only startMap is tested for a value before both are dereferenced, because parseOptions sets
    // them as a pair.
    if (o.startMap && (*o.startMap < 1 || *o.startMap > 5 || *o.startLevel < 1 || *o.startLevel > 20)) {
        complain("--start-level: map must be 1-5 and level 1-20, got " + std::to_string(*o.startMap) + " " +
                 std::to_string(*o.startLevel));
        return 2;
    }
    return std::nullopt;
}

}  // namespace host
