// --autoplay: the game plays itself through the host's frame loop (headless, or paced in a window),
// tapping as a player would, and prints one line per level played.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <functional>

#include "player.h"
#include "session.h"

namespace host {

namespace {

bool withRss = false;
std::string searchShape;  // "DEPTHxWIDTH", "" for the player's default

class HostDriver : public autoplay::Driver {
  public:
    HostDriver(std::function<bool(int)> run, std::function<void()> done) : run_(std::move(run)), done_(std::move(done)) {}
    bool frames(int n) override { return run_(n); }
    void levelDone() override { done_(); }

  private:
    std::function<bool(int)> run_;
    std::function<void()> done_;
};

}  // namespace

void addAutoplayOptions(CLI::App& app, Options& o) {
    app.add_flag("--autoplay", o.autoplay,
                 "The game plays itself from the title on the progress in the data folder, one line per "
                 "level on standard output; implies --headless unless --window is given");
    app.add_option("--levels", o.autoplayLevels, "With --autoplay: the levels to play (default 1:1-1:3)")
        ->type_name("MAP:LEVEL-MAP:LEVEL");
    app.add_option("--runs", o.autoplayRuns, "With --autoplay: play the range N times (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--search", searchShape,
                   "With --autoplay: pops looked ahead and groups tried at each (default 3x8; smaller is faster)")
        ->type_name("DEPTHxWIDTH");
    app.add_flag("--rss", withRss, "With --autoplay: add the resident memory after each level to its line");
}

int Session::runAutoplay() {
    autoplay::PlayerOptions po;
    std::string error;
    if (!autoplay::parseLevelRange(o_.autoplayLevels, po.from, po.to, error)) {
        complain("--levels: " + error);
        return 2;
    }
    po.runs = o_.autoplayRuns;
    if (!searchShape.empty()) {
        int depth = 0, width = 0;
        char x = 0, rest = 0;
        if (std::sscanf(searchShape.c_str(), "%d%c%d%c", &depth, &x, &width, &rest) != 3 || x != 'x' || depth < 1 ||
            depth > 6 || width < 1 || width > 30) {
            complain("--search: expected DEPTHxWIDTH with a depth of 1-6 and a width of 1-30, got '" + searchShape + "'");
            return 2;
        }
        po.search.depth = depth;
        po.search.width = width;
    }
    HostDriver driver([this](int n) { return runFrames(n); },
                      [this] {
                          // Nothing reads these logs during autoplay; a long run must not grow them.
                          calls_.clear();
                          if (audio_) audio_->log().clearCalls();
                      });
    autoplay::Player player(driver, po);
    const int status = player.run([](const autoplay::LevelResult& r) {
        std::string line = autoplay::formatResult(r);
        if (withRss) line += " rss=" + std::to_string(r.rssKb) + "kB";
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    for (const std::string& note : player.notes()) complain("autoplay: " + note);
    const autoplay::PlayerStats& s = player.stats();
    std::fprintf(stderr, "lakeshine: autoplay: %d levels, %d passed, %.0f simulated s in %.1f wall s (%.1f x)\n",
                 s.levels, s.passed, s.simulatedSeconds, s.wallSeconds,
                 s.wallSeconds > 0 ? s.simulatedSeconds / s.wallSeconds : 0.0);
    if (status == 1) complain("autoplay: " + player.error());
    return status == 130 ? 0 : status;  // a signal or a closed window: run() reports it
}

}  // namespace host
