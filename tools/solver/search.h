// The search over the round model: a beam search whose states are judged by a greedy play-out to the
// round's end, with transpositions merged. Its objective is the level's: every round's target first,
// then missions two and three, then the score. It spends a fixed number of model pops (nodeLimit), so
// the same round and seed always give the same line, on any machine.
#pragma once

#include <vector>

#include "round.h"

namespace solver {

struct SearchOptions {
    int width = 16;             // states kept at each depth
    long nodeLimit = 150000;    // model pops the search may spend, play-outs included
    uint64_t seed = 1;          // the model's own draws (blue skill)
    double missionWorth = 1e5;  // points a completed mission is worth against the score
};

struct Move {
    int row = -1, column = -1;  // a cell of the group
    int colour = -1, size = 0;
    bool operator==(const Move&) const = default;
};

struct Line {
    std::vector<Move> moves;  // from the round given to its end
    double value = -1e300;    // the objective at the round's end
    Counters end;             // the counters after the round's end (bonus and round-end missions)
    long nodes = 0;           // model pops spent
    bool targetMet() const;
    int target = 0;
};

/// The best line found from the round within the budget; no moves when no group is left.
Line bestLine(const Round& round, const Rules& rules, const Counters& counters,
              const SearchOptions& options = {});

/// The old autoplayer's choice on the same model: depth-first `depth` pops over the `width` largest
/// groups, the rest played greedily. Kept to measure the search against.
Line greedyLine(const Round& round, const Rules& rules, const Counters& counters, int depth, int width,
                uint64_t seed = 1);

/// Plays a line out on the model (with the given draws) and returns the counters at the round's end.
Counters playLine(Round round, const Rules& rules, Counters counters, const std::vector<Move>& moves,
                  uint64_t seed);

/// Follows one line through a round and searches again only when the board is not the one the line
/// expected (a random recolour, a pop the player did not make).
class Planner {
  public:
    explicit Planner(SearchOptions options = {}) : options_(options) {}
    /// The next group to pop on this board; row -1 when none is left.
    Move next(const Round& round, const Rules& rules, const Counters& counters);
    /// Forgets the plan (a new round or level).
    void reset() { plan_.clear(); }
    long searches() const { return searches_; }
    long nodes() const { return nodes_; }

  private:
    SearchOptions options_;
    struct Step {
        Move move;
        Round before;
    };
    std::vector<Step> plan_;
    size_t at_ = 0;
    long searches_ = 0, nodes_ = 0;
};

}  // namespace solver
