// The solver as the game's hint provider, and the conversions between the game's view of a round and
// the round model. A host installs one with hint::setProvider(); the game never links the solver.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "hint/Hint.h"
#include "search.h"

namespace solver {

Round roundOf(const hint::RoundView& view);
Rules rulesOf(const hint::RoundView& view);
Counters countersOf(const hint::RoundView& view);

/// The search budget of a hint: well within 30 ms on a desktop machine.
SearchOptions hintSearch();

class HintProvider : public hint::Provider {
  public:
    /// With `worker`, requests are searched on a thread of their own with the round copied, so a frame
    /// never waits; without, the search runs inside request() (headless runs, where a scripted session
    /// must give the same dump every time).
    explicit HintProvider(bool worker, SearchOptions options = hintSearch());
    ~HintProvider() override;
    HintProvider(const HintProvider&) = delete;
    HintProvider& operator=(const HintProvider&) = delete;

    void request(const hint::RoundView& round) override;
    std::optional<hint::Answer> poll() override;
    void cancel() override;

    /// Milliseconds the last search took (for the benchmarks).
    double lastMilliseconds() const;

  private:
    hint::Answer search(const hint::RoundView& view);
    void work();

    SearchOptions options_;
    mutable std::mutex m_;
    std::condition_variable wake_;
    std::optional<hint::RoundView> pending_;
    std::optional<hint::Answer> answer_;
    unsigned long generation_ = 0;  // raised by every request and cancel; stale answers are dropped
    double lastMs_ = 0;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace solver
