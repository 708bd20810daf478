// The solver's cost: one search over a fresh, shuffled board (22 ducks of each colour) with the hint's
// budget (a hint must be ready within 30 ms) and with the autoplayer's default, and the model's pops.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "solver/hint_provider.h"
#include "solver/search.h"

namespace {

solver::Grid shuffledBoard(uint32_t seed) {
    // i % 5 over 110 cells gives exactly 22 of each value; the shuffle only moves them, so the
    // counts hold for every seed.
    std::array<int8_t, 110> cells{};
    for (int i = 0; i < 110; ++i) cells[size_t(i)] = int8_t(i % 5);
    std::mt19937 rng(seed);
    std::shuffle(cells.begin(), cells.end(), rng);
    solver::Grid g;
    for (int r = 0; r < solver::kRows; ++r)
        for (int c = 0; c < solver::kColumns; ++c) g[size_t(r)][size_t(c)] = cells[size_t(10 * r + c)];
    return g;
}

// Each iteration searches a new board, seeds 1, 2, 3 and so on, so the time is an average over
// boards and includes building them. Both searches start from seed 1 and so meet the same boards
// in the same order.
void bestLineWith(benchmark::State& state, const solver::SearchOptions& o) {
    solver::Rules rules;
    rules.target = 3000;
    rules.kind = {0, 15};
    rules.number = {20, 3};
    solver::Counters counters;
    counters.complete = {false, false};
    uint32_t seed = 1;
    for (auto _ : state) {
        const solver::Round round(shuffledBoard(seed++));
        benchmark::DoNotOptimize(solver::bestLine(round, rules, counters, o));
    }
}
void BM_HintSearch(benchmark::State& state) {
    bestLineWith(state, solver::hintSearch());
}
BENCHMARK(BM_HintSearch)->Unit(benchmark::kMillisecond);

void BM_AutoplaySearch(benchmark::State& state) {
    bestLineWith(state, solver::SearchOptions{});
}
BENCHMARK(BM_AutoplaySearch)->Unit(benchmark::kMillisecond);

void BM_ModelPops(benchmark::State& state) {
    solver::Rules rules;
    solver::Counters counters;
    uint32_t seed = 1;
    long pops = 0;
    for (auto _ : state) {
        solver::Round round(shuffledBoard(seed++));
        // A fresh copy for each board, so what one game's pops count does not carry into the next.
        solver::Counters c = counters;
        solver::Random random;
        while (round.hasGroup()) {
            int row = -1, column = -1;
            round.forEachGroup([&](solver::Mask g, int, int) {
                // The walk over the groups is not cut short here, so once a cell is chosen the
                // remaining groups are skipped.
                if (row >= 0) return;
                for (int b = 0; b < 128; ++b)
                    if ((g >> b) & 1) {
                        // The mask is laid out column by column: bit b is row b % kStride of
                        // column b / kStride. The lowest set bit gives one cell of the group,
                        // which is enough to name it for pop.
                        row = b % solver::kStride, column = b / solver::kStride;
                        break;
                    }
            });
            round.pop(row, column, rules, c, random);
            ++pops;
        }
    }
    // kIsRate divides the total by the elapsed time, giving pops per second; the time per
    // iteration is that of a whole board played until no group is left.
    state.counters["pops"] = benchmark::Counter(double(pops), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModelPops);

}  // namespace
