/*
 * Turns a command-line request into an autoplayer session, or a tour of the screens, and its
 * outcome into an exit status. run checks the request, puts the player at a later level if asked,
 * then lets Player drive the host's frames through HostDriver. Results go to host.print as they
 * come, while errors, notes and totals go to host.complain. A rejected request gives 2 and a
 * failed session 1.
 */
#include <cstdio>

#include "autoplay_run.h"
#include "player.h"
#include "progress.h"
#include "state/GameConfig.h"
#include "tour.h"

namespace autoplay {

namespace {

// Passes the player's frame requests on to the host. It keeps only a reference, so the HostAccess
// must outlive it.
class HostDriver : public Driver {
  public:
    explicit HostDriver(const HostAccess& host) : host_(host) {}
    bool frames(int n) override { return host_.frames(n); }
    void levelDone() override { host_.levelDone(); }

  private:
    const HostAccess& host_;
};

// "WIDTHxNODES" into the search's options; false with a reason otherwise.
bool parseSearch(const std::string& shape, solver::SearchOptions& search, std::string& error) {
    int width = 0;
    long nodes = 0;
    char x = 0, rest = 0;
    // The last %c catches trailing text: "8x4000" fills three fields and passes, "8x4000k" fills
    // four and is refused.
    if (std::sscanf(shape.c_str(), "%d%c%ld%c", &width, &x, &nodes, &rest) != 3 || x != 'x' || width < 1 ||
        width > 200 || nodes < 1 || nodes > 100000000) {
        error = "expected WIDTHxNODES with a width of 1-200 and 1-100000000 model pops, got '" + shape + "'";
        return false;
    }
    // Written only once both numbers have passed, so a refused shape leaves the options as they
    // were.
    search.width = width;
    search.nodeLimit = nodes;
    return true;
}

}  // namespace

// Gives the defaults in the same form that parseSearch reads, taken from a fresh SearchOptions so
// that the two cannot drift apart.
std::string defaultSearchShape() {
    const solver::SearchOptions o;
    return std::to_string(o.width) + "x" + std::to_string(o.nodeLimit);
}

int run(const RunRequest& request, const HostAccess& host) {
    PlayerOptions po;
    std::string error;
    if (!parseLevelRange(request.levels, po.from, po.to, error)) {
        host.complain("--levels: " + error);
        return 2;
    }
    po.runs = request.runs;
    po.onceEach = request.once;
    // An empty shape keeps the default search.
    if (!request.search.empty() && !parseSearch(request.search, po.search, error)) {
        host.complain("--search: " + error);
        return 2;
    }
    GameConfig* cfg = GameConfig::getSingletonPtr();
    if (!cfg) {
        host.complain("autoplay: the game did not start");
        return 1;
    }
    if (!request.reach.empty()) {
        LevelRef at, unused;
        // The range parser is reused for a single level, so both ends must come back equal: "2:5"
        // passes, "2:1-2:5" does not.
        if (!parseLevelRange(request.reach, at, unused, error) || !(at == unused)) {
            host.complain("--reach: expected one MAP:LEVEL with maps 1-5 and levels 1-20, got '" +
                          request.reach + "'");
            return 2;
        }
        // Only a new player's progress is replaced: a data folder with real play in it keeps it.
        if (!isNewPlayer(*cfg)) {
            host.complain(
                "--reach: the data folder already holds progress (levels passed, gold or skills); use a new "
                "data folder");
            return 2;
        }
        const Progress p = progressReaching(at, *cfg);
        // Has to happen before the player starts, since it finds its way by what the screens show
        // as open.
        applyProgress(p, *cfg);
        char line[200];
        std::snprintf(
            line, sizeof line,
            "autoplay: reached map %d level %d: %d levels passed, gold %d, role level %d, skills %d "
            "%d %d %d %d",
            at.map, at.level, p.levelsPassed, p.money, p.roleLevel, p.skills[0], p.skills[1], p.skills[2],
            p.skills[3], p.skills[4]);
        host.complain(line);
    }
    HostDriver driver(host);
    Player player(driver, po);
    const bool withRss = request.rss;
    const int status = player.run([&](const LevelResult& r) {
        std::string line = formatResult(r);
        if (withRss) line += " rss=" + std::to_string(r.rssKb) + "kB";
        host.print(line);
    });
    for (const std::string& note : player.notes()) host.complain("autoplay: " + note);
    const PlayerStats& s = player.stats();
    char line[200];
    // The ratios are simulated time over real time: 600 simulated seconds in 12 wall seconds print
    // as 50.0 x. A time of zero prints 0.0 instead of dividing by it.
    std::snprintf(
        line, sizeof line,
        "autoplay: %d levels, %d passed, %.0f simulated s in %.1f wall s (%.1f x), %.2f CPU s (%.1f x)",
        s.levels, s.passed, s.simulatedSeconds, s.wallSeconds,
        s.wallSeconds > 0 ? s.simulatedSeconds / s.wallSeconds : 0.0, s.cpuSeconds,
        s.cpuSeconds > 0 ? s.simulatedSeconds / s.cpuSeconds : 0.0);
    host.complain(line);
    if (status == 1) host.complain("autoplay: " + player.error());
    return status == 130 ? 0 : status;  // the host stopped the frames: it reports that itself
}

// Reports each stop as the tour reaches it, and returns 1 if a stop or the tour itself failed,
// else 0.
int tour(const HostAccess& host, const std::function<bool(const std::string& name)>& atStop) {
    HostDriver driver(host);
    int failed = 0;
    std::string error;
    const auto stops = autoplay::tour(
        driver,
        [&](const TourStop& s) {
            std::string line = s.name + " " + (s.shown.empty() ? "-" : s.shown);
            if (!s.ok) line += " (expected " + s.expected + ")";
            // A stop that fails here and is also not ok gets counted twice, which does no harm
            // because the count is only compared with zero.
            if (!atStop(s.name)) ++failed;
            host.print(line);
        },
        &error);
    if (!error.empty()) host.complain("tour: " + error);
    for (const auto& s : stops) failed += s.ok ? 0 : 1;
    return failed > 0 || !error.empty() ? 1 : 0;
}

}  // namespace autoplay
