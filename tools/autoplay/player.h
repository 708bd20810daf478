// The autoplayer: plays the game from the title as a player would. It sees only what a player sees
// (the running screen, whether a button shows at a place, the colours on the board, the figures on
// screen) and acts only through taps at design points, one frame apart, through the engine's touch
// path. The frames themselves come from a Driver: the desktop host's loop, or a headless one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "solver/search.h"

namespace autoplay {

/// Runs the engine's frames for the player.
class Driver {
  public:
    virtual ~Driver() = default;
    /// Runs n frames of the animation interval. False once the session must stop (window closed,
    /// signal): the player then returns at once.
    virtual bool frames(int n) = 0;
    /// Called after every level played (the host empties its call logs here).
    virtual void levelDone() {}
};

struct LevelRef {
    int map = 1, level = 1;
    bool operator==(const LevelRef&) const = default;
};

/// "M:L-M:L" (or a single "M:L"), maps 1..5 and levels 1..20, the first not after the last. False with
/// a reason in `error` otherwise.
bool parseLevelRange(const std::string& text, LevelRef& from, LevelRef& to, std::string& error);

struct PlayerOptions {
    LevelRef from{1, 1}, to{1, 3};
    int runs = 1;           // the range is played this many times
    int triesPerLevel = 3;  // failures in a row on one level before the player gives up
    bool buySkills = true;  // spend gold on colour skills in the attribute scene
    int maxLevels = 0;      // stop after this many levels played, passed or not (0: no limit)
    /// Every level of the range once, in order, passed or not: no retries, and no levels played on the
    /// way to a locked one (a level of the range that is not open is an error).
    bool onceEach = false;
    solver::SearchOptions search;
    /// Simulated seconds one level may take before the player calls the game stuck.
    double levelTimeLimit = 3600;
    /// Called at moments worth a picture, the frame loop paused: "round-selection" (a group selected),
    /// "mission-bar" (a mission just completed), "round-end" (the first frame of the first round's
    /// end), "bonus" (its bonus 2.5 s later), "summary-score",
    /// "summary-exp" (the two summary panels, before each Continue), "summary-levelup".
    std::function<void(const std::string&)> onStop;
};

/// One level played, as the summary and the screens after it showed it.
struct LevelResult {
    int map = 0, level = 0;
    int rounds = 0;  // rounds played (the last one included)
    int score = 0;   // the level's score at its end
    int target = 0;  // the target of the last round played
    int missionsComplete = 0;
    bool passed = false;
    int gold = 0, exp = 0, roleLevel = 0;  // after the summary
    long rssKb = 0;                        // resident memory after the level (0 when unknown)
    std::array<int, 2> missionKind{-1, -1};
    std::array<int, 2> missionNumber{0, 0};
    std::array<bool, 2> missionDone{false, false};
    /// The best the player reached towards each of missions two and three: the largest group of the
    /// colour popped (pop kinds), the fewest ducks left (of the colour) at a round's end, or the count
    /// the kind reads (praise runs, cleared rounds); -1 for a kind without a rule.
    std::array<int, 2> missionBest{-1, -1};
    bool capped = false;  // the level ran past the simulated time limit and was given up
    long searches = 0;    // searches the planner ran
};

/// "map=1 level=2 rounds=2 score=3420 target=3000 missions=3/3 passed=yes gold=1050 exp=1575"
std::string formatResult(const LevelResult& r);

struct PlayerStats {
    int levels = 0, passed = 0;
    long frames = 0;
    double simulatedSeconds = 0, wallSeconds = 0;
    double cpuSeconds = 0;  // of the whole process (every thread) while run() played
};

class Player {
  public:
    Player(Driver& driver, PlayerOptions options);

    /// Plays from whatever screen runs (normally the title) through the range. `onLevel` gets every
    /// level played, also the ones played on the way to a locked level of the range. Returns 0 when
    /// the range was played, 1 when the player gave up or the game did not do what a player expects
    /// (the reason is in error()), 130 when the driver stopped.
    int run(const std::function<void(const LevelResult&)>& onLevel);

    const std::string& error() const { return error_; }
    /// Notes about screens that were missing or skipped (one line each), also when run() succeeds.
    const std::vector<std::string>& notes() const { return notes_; }
    const PlayerStats& stats() const { return stats_; }

  private:
    bool frames(int n);
    void tap(float x, float y);
    bool waitForChange(const void* from, double seconds);
    bool fail(std::string why);

    bool onTitle();
    bool onMap();
    bool onAttributes();
    bool onLevels();
    bool onBriefing();
    bool onGameplay();
    bool onSummary(const std::function<void(const LevelResult&)>& onLevel);
    bool wantsToBuy() const;
    /// On to the level after the target (or the next run of the range); false when the range is done.
    bool advanceTarget();

    Driver& d_;
    PlayerOptions o_;
    std::string error_;
    std::vector<std::string> notes_;
    PlayerStats stats_;
    bool stopped_ = false;

    // Where the player is in the range, and what it is playing now.
    LevelRef target_;
    int run_ = 1;
    bool finished_ = false;
    LevelRef playing_;
    int failuresInARow_ = 0;
    LevelRef lastFailed_{0, 0};
    int mapChosen_ = 0;           // the map whose level selection the player opened last
    bool mapIsStepping_ = false;  // that map is only played to open the target's map
    bool lastWasLevel_ = false;   // a level was played since the map was chosen
    bool attributesBroken_ = false;
    bool boughtSinceLevel_ = false;
    LevelResult current_;
    solver::Planner planner_;
    std::array<int, 5> largestPop_{};  // by colour, over the level
    std::array<int, 6> fewestLeft_{};  // by colour, and [5] in all, at the rounds' ends
    std::array<bool, 2> missionDone_{};
    std::array<int, 4> missionProgress_{};  // great pops, double and triple streaks, cleared rounds
    int bestTowards(int kind) const;
};

/// Whether the running screen shows an enabled button under a design point (every ancestor visible,
/// the button not scaled away).
bool buttonShownAt(float x, float y);
/// The centres of every button the running screen shows (design points), in drawing-tree order.
std::vector<std::pair<float, float>> shownButtons();
/// A tap at a design point through the engine's touch path: began, one frame, ended, one frame.
/// False once the driver stops.
bool tapAt(Driver& driver, float x, float y);

/// Resident memory of this process in kB (0 where /proc is missing).
long residentKb();

}  // namespace autoplay
