// --autoplay: the game plays itself through the host's frame loop (headless, or paced in a window),
// tapping as a player would, and prints one line per level played.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "autoplay_run.h"
#include "engine/director/scene_manager.h"
#include "session.h"

namespace host {

namespace {

autoplay::RunRequest request;  // --levels and --runs are kept in Options, the rest here
std::string tourDir;           // --tour: "" off, "-" without pictures

// Peak resident memory of the whole run, for the benchmarks.
void printPeakMemory() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) == 0)
        std::fprintf(stderr, "lakeshine: peak resident memory %ld kB\n", u.ru_maxrss);
}

void printLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

void addAutoplayOptions(CLI::App& app, Options& o) {
    app.add_flag("--autoplay", o.autoplay,
                 "The game plays itself from the title on the progress in the data folder, one line per "
                 "level on standard output; implies --headless unless --window is given");
    app.add_option("--levels", o.autoplayLevels, "With --autoplay: the levels to play (default 1:1-1:3)")
        ->type_name("MAP:LEVEL-MAP:LEVEL");
    app.add_option("--runs", o.autoplayRuns, "With --autoplay: play the range N times (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000000).description(""));
    app.add_option(
           "--search", request.search,
           "With --autoplay: the search's beam width and its budget of model pops a search (default " +
               autoplay::defaultSearchShape() + "; smaller is faster and weaker)")
        ->type_name("WIDTHxNODES");
    app.add_option("--reach", request.reach,
                   "With --autoplay on a data folder without progress: first give the player the progress "
                   "of one who has just opened MAP:LEVEL (every level before it passed at its target "
                   "score; the gold, experience and role level that paid, the colour skills it bought)")
        ->type_name("MAP:LEVEL");
    app.add_flag("--once", request.once,
                 "With --autoplay: every level of the range once, in order, passed or not (each must be "
                 "open)");
    app.add_option("--tour", tourDir,
                   "Tap through every screen and play one level, saving a PNG of each stop into DIR ('-': "
                   "none); headless unless --window is given")
        ->type_name("DIR")
        ->each([&o](const std::string&) { o.autoplay = true; });
    app.add_flag("--rss", request.rss,
                 "With --autoplay: add the resident memory after each level to its line");
}

int Session::runAutoplay() {
    autoplay::HostAccess access{[this](int n) { return runFrames(n); },
                                [this] {
                                    // Nothing reads these logs during autoplay; a long run must not grow
                                    // them.
                                    backends_->calls.clear();
                                    backends_->audio->log().clearCalls();
                                },
                                printLine, complain};
    if (!tourDir.empty()) return runTour(access);
    request.levels = o_.autoplayLevels;
    request.runs = o_.autoplayRuns;
    // Nothing reads the drawn sprites during autoplay: headless, the frames go straight to the null
    // renderer instead of through the recorder kept for `dump sprites`.
    if (headless_) engine::SceneManager::instance().setRenderer(&nullRenderer_);
    const int status = autoplay::run(request, access);
    if (status != 2) printPeakMemory();  // a refused request says one line, nothing else
    return status;
}

int Session::runTour(const autoplay::HostAccess& access) {
    std::error_code ec;
    if (tourDir != "-" && !std::filesystem::create_directories(tourDir, ec) && ec) {
        complain("cannot create " + tourDir + ": " + ec.message());
        return 2;
    }
    const int status = autoplay::tour(access, [&](const std::string& name) {
        if (tourDir == "-") return true;
        std::string why;
        const std::string path = tourDir + "/" + name + ".png";
        if (screenshot(path, why)) return true;
        complain("cannot save " + path + ": " + why);
        return false;
    });
    printPeakMemory();
    return stopping() ? 0 : status;
}

}  // namespace host
