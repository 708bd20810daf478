/*
 * Converts the game's view of a round into the solver's own types and searches it for the best
 * line, either inside request() or on a worker thread. With a worker, request() leaves the view in
 * pending_, work() takes it out and searches with the lock released, and poll() collects what
 * lands in answer_. One mutex guards what the two threads share, except options_, which is not
 * written after construction.
 */
#include "hint_provider.h"

#include <chrono>
#include <utility>

namespace solver {

Round roundOf(const hint::RoundView& view) {
    Grid g;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) g[size_t(r)][size_t(c)] = view.grid[size_t(r)][size_t(c)];
    return Round(g);
}

Rules rulesOf(const hint::RoundView& view) {
    Rules rules;
    rules.skillLevel = view.skillLevel;
    rules.kind = view.missionKind;
    rules.number = view.missionNumber;
    rules.target = view.target;
    return rules;
}

Counters countersOf(const hint::RoundView& view) {
    Counters c;
    c.score = view.score;
    c.complete = view.missionComplete;
    c.greatPops = view.greatPops, c.pairRun = view.pairRun, c.tripleRun = view.tripleRun;
    c.doubleStreaks = view.doubleStreaks, c.tripleStreaks = view.tripleStreaks;
    c.clearedRounds = view.clearedRounds;
    return c;
}

SearchOptions hintSearch() {
    SearchOptions o;
    o.width = 12;
    o.nodeLimit = 40000;
    return o;
}

HintProvider::HintProvider(bool worker, SearchOptions options) : options_(options) {
    if (worker) worker_ = std::thread([this] { work(); });
}

HintProvider::~HintProvider() {
    {
        // Set under the lock, or the worker could test its condition, miss the change and sleep
        // through the notify, leaving join() stuck. A search already running finishes first.
        std::lock_guard lock(m_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

hint::Answer HintProvider::search(const hint::RoundView& view) {
    const auto t0 = std::chrono::steady_clock::now();
    const Line line = bestLine(roundOf(view), rulesOf(view), countersOf(view), options_);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Callers must not hold m_ here: it is not recursive.
    std::lock_guard lock(m_);
    lastMs_ = ms;
    // Finding no move still yields a default-built answer, so poll() returns a value for it too.
    if (line.moves.empty()) return {};
    return {line.moves.front().row, line.moves.front().column};
}

void HintProvider::request(const hint::RoundView& round) {
    if (!worker_.joinable()) {
        const hint::Answer a = search(round);
        std::lock_guard lock(m_);
        ++generation_;
        answer_ = a;
        return;
    }
    {
        std::lock_guard lock(m_);
        ++generation_;
        // An uncollected answer belongs to the previous round.
        answer_.reset();
        pending_ = round;
    }
    wake_.notify_all();
}

std::optional<hint::Answer> HintProvider::poll() {
    std::lock_guard lock(m_);
    // Hands each answer out once; the next poll() is empty until another search ends.
    return std::exchange(answer_, std::nullopt);
}

void HintProvider::cancel() {
    std::lock_guard lock(m_);
    ++generation_;
    pending_.reset();
    answer_.reset();
}

double HintProvider::lastMilliseconds() const {
    std::lock_guard lock(m_);
    return lastMs_;
}

void HintProvider::work() {
    std::unique_lock lock(m_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
        if (stop_) return;
        const hint::RoundView view = *pending_;
        pending_.reset();
        // Read before unlocking: if this is 5 and a request during the search makes generation_ 6,
        // the result is dropped and the next wait returns at once, as pending_ is set.
        const unsigned long asked = generation_;
        lock.unlock();
        const hint::Answer a = search(view);
        lock.lock();
        // A newer request or a cancel while searching: this answer is for a board no longer shown.
        if (asked == generation_) answer_ = a;
    }
}

}  // namespace solver
