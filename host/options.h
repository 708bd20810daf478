// The command line of the desktop host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace host {

struct Options {
    std::string dataDir;  // "" until resolved: $XDG_DATA_HOME/lakeshine, ~/.local/share/lakeshine
    std::string assets;   // "" until resolved: beside the executable, then installed
    int frameWidth = 640, frameHeight = 1136;
    bool frameGiven = false;
    std::optional<uint32_t> seed;
    bool headless = false;
    bool window = false;
    std::string script;      // "" none, "-" standard input
    bool adsEnabled = true;  // --ads local (true) or none
    std::string renderer;    // --renderer: SDL's drawing backend for a window ("" lets SDL choose)
    bool stats = false;      // --stats: first frame, CPU per frame, draw path and peak memory at the end
    std::optional<int> startMap, startLevel;
    // --autoplay: the game plays itself (autoplay_mode.cpp).
    bool autoplay = false;
    std::string autoplayLevels = "1:1-1:3";
    int autoplayRuns = 1;
    std::string date;         // --date YYYY-MM-DD: the daily lake's day instead of today (UTC)
    std::string verifyDaily;  // --verify-daily FILE|-: replay a daily record and stop

    bool runsHeadless() const { return headless || ((!script.empty() || autoplay) && !window); }
};

/// Parses argv. Returns an exit status when the program should stop now (0 after --help or
/// --version, 2 after a bad value, with one line on standard error), nothing to go on.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

/// Fills in the defaults that depend on the machine and checks that the folders and the script can be
/// used. Returns an exit status (2, with one line on standard error) when they cannot.
std::optional<int> resolveOptions(Options& o);

/// Adds --autoplay and its options, and --tour, to the command line (autoplay_mode.cpp).
void addAutoplayOptions(CLI::App& app, Options& o);

/// Writes "lakeshine: <message>" as one line on standard error.
void complain(const std::string& message);

}  // namespace host
