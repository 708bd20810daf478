// The desktop host's side of the daily lake: checking a record (--verify-daily), keeping each run's
// record under the data folder's daily/ folder and replaying it in a child process, and the search
// that finds a target score on the day's boards.
#pragma once

#include <sys/types.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "more/DailyLake.h"

namespace host {

/// Reads a record from FILE ('-': standard input), replays it and prints the verdict. Exit status:
/// 0 verified, 1 refused, 2 unreadable.
int verifyDailyRecord(const std::string& path);

/// The best total the solver's search finds over the plan's three boards, with no skills or missions.
int searchDailyBoards(const daily::Plan& plan);

/// Saves finished runs' records and has each replayed by this program in a child process; a record
/// that replays to its score raises the day's best.
class DailyRecords {
  public:
    /// With `background`, the search runs on a thread of its own (a window must not stall for the
    /// second it takes) and its figure shows once found; otherwise it runs at once (scripts). Without
    /// `replay`, records are saved but not replayed, so no best is kept (the game playing itself).
    DailyRecords(std::string dataDir, std::string assets, bool background, bool replay);
    ~DailyRecords();
    /// Installs the game's record sink (and the search).
    void install();
    /// Collects finished replays; call once a frame.
    void poll();

  private:
    void keep(const daily::Record& r, const std::string& text);
    std::optional<int> search(const daily::Plan& plan);
    struct Pending {
        pid_t pid;
        daily::Record record;
    };
    std::string dataDir_, assets_;
    std::vector<Pending> pending_;
    bool background_, replay_;
    std::mutex searchMutex_;         // guards the two below, shared with the search thread
    std::map<uint32_t, int> found_;  // seed -> the search's total
    bool searching_ = false;
    std::thread searcher_;
};

}  // namespace host
