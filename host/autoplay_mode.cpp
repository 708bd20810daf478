// --autoplay: the game plays itself through the host's frame loop (headless, or paced in a window),
// tapping as a player would, and prints one line per level played.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/director/scene_manager.h"
#include "player.h"
#include "session.h"
#include "tour.h"

namespace host {

namespace {

bool withRss = false;
std::string searchShape;  // "WIDTHxNODES", "" for the player's default
std::string tourDir;      // --tour: "" off, "-" without pictures

class HostDriver : public autoplay::Driver {
  public:
    HostDriver(std::function<bool(int)> run, std::function<void()> done)
        : run_(std::move(run)), done_(std::move(done)) {}
    bool frames(int n) override { return run_(n); }
    void levelDone() override { done_(); }

  private:
    std::function<bool(int)> run_;
    std::function<void()> done_;
};

// Peak resident memory of the whole run, for the benchmarks.
void printPeakMemory() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) == 0)
        std::fprintf(stderr, "lakeshine: peak resident memory %ld kB\n", u.ru_maxrss);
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
    app.add_option("--search", searchShape,
                   "With --autoplay: the search's beam width and its budget of model pops a search (default "
                   "16x150000; "
                   "smaller is faster and weaker)")
        ->type_name("WIDTHxNODES");
    app.add_option("--tour", tourDir,
                   "Tap through every screen and play one level, saving a PNG of each stop into DIR ('-': "
                   "none); headless unless --window is given")
        ->type_name("DIR")
        ->each([&o](const std::string&) { o.autoplay = true; });
    app.add_flag("--rss", withRss, "With --autoplay: add the resident memory after each level to its line");
}

int Session::runAutoplay() {
    if (!tourDir.empty()) return runTour();
    autoplay::PlayerOptions po;
    std::string error;
    if (!autoplay::parseLevelRange(o_.autoplayLevels, po.from, po.to, error)) {
        complain("--levels: " + error);
        return 2;
    }
    po.runs = o_.autoplayRuns;
    if (!searchShape.empty()) {
        int width = 0;
        long nodes = 0;
        char x = 0, rest = 0;
        if (std::sscanf(searchShape.c_str(), "%d%c%ld%c", &width, &x, &nodes, &rest) != 3 || x != 'x' ||
            width < 1 || width > 200 || nodes < 1 || nodes > 100000000) {
            complain(
                "--search: expected WIDTHxNODES with a width of 1-200 and 1-100000000 model pops, got '" +
                searchShape + "'");
            return 2;
        }
        po.search.width = width;
        po.search.nodeLimit = nodes;
    }
    HostDriver driver([this](int n) { return runFrames(n); },
                      [this] {
                          // Nothing reads these logs during autoplay; a long run must not grow them.
                          calls_.clear();
                          if (audio_) audio_->log().clearCalls();
                      });
    // Nothing reads the drawn sprites during autoplay: headless, the frames go straight to the null
    // renderer instead of through the recorder kept for `dump sprites`.
    if (headless_) engine::SceneManager::instance().setRenderer(&nullRenderer_);
    autoplay::Player player(driver, po);
    const int status = player.run([](const autoplay::LevelResult& r) {
        std::string line = autoplay::formatResult(r);
        if (withRss) line += " rss=" + std::to_string(r.rssKb) + "kB";
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    for (const std::string& note : player.notes()) complain("autoplay: " + note);
    const autoplay::PlayerStats& s = player.stats();
    std::fprintf(stderr,
                 "lakeshine: autoplay: %d levels, %d passed, %.0f simulated s in %.1f wall s (%.1f x)\n",
                 s.levels, s.passed, s.simulatedSeconds, s.wallSeconds,
                 s.wallSeconds > 0 ? s.simulatedSeconds / s.wallSeconds : 0.0);
    if (status == 1) complain("autoplay: " + player.error());
    printPeakMemory();
    return status == 130 ? 0 : status;  // a signal or a closed window: run() reports it
}

int Session::runTour() {
    HostDriver driver([this](int n) { return runFrames(n); },
                      [this] {
                          calls_.clear();
                          if (audio_) audio_->log().clearCalls();
                      });
    int failed = 0;
    std::string error;
    std::error_code ec;
    if (tourDir != "-" && !std::filesystem::create_directories(tourDir, ec) && ec) {
        complain("cannot create " + tourDir + ": " + ec.message());
        return 2;
    }
    const auto stops = autoplay::tour(
        driver,
        [&](const autoplay::TourStop& s) {
            std::string line = s.name + " " + (s.shown.empty() ? "-" : s.shown);
            if (!s.ok) line += " (expected " + s.expected + ")";
            if (tourDir != "-") {
                std::string why;
                const std::string path = tourDir + "/" + s.name + ".png";
                if (!screenshot(path, why)) {
                    complain("cannot save " + path + ": " + why);
                    ++failed;
                }
            }
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        },
        &error);
    if (!error.empty()) complain("tour: " + error);
    for (const auto& s : stops) failed += s.ok ? 0 : 1;
    printPeakMemory();
    return stopping() ? 0 : failed > 0 || !error.empty() ? 1 : 0;
}

}  // namespace host
