// The search against the old autoplayer's (3 pops deep, 8 wide, no skills in its model) on the same
// boards: the first round of every level of the chosen maps, dealt as the game deals them (the level's
// share of one colour, the rest in turn, shuffled), several deals each, with the level's missions and
// the skills at a given level. Both play on the round model; blue recolours draw from the same seed.
//
//   lakeshine_solver_compare [--maps A-B] [--deals N] [--skills L] [--nodes N] [--width W] [--old 0|1]
//
// Prints a Markdown table per map: targets met, missions two and three completed, mean score over the
// target, and the search's cost (model pops and wall milliseconds per round).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/NullBackends.h"
#include "board/BoardRules.h"
#include "search.h"  // the old autoplayer's
#include "solver/search.h"
#include "state/GameConfig.h"

namespace {

solver::Grid deal(int same, uint32_t seed) {
    std::array<int8_t, 110> cells{};
    std::mt19937 rng(seed);
    const int colour = int(rng() % 5);
    for (int i = 0; i < 110; ++i) cells[size_t(i)] = int8_t(i < same ? colour : i % 5);
    std::shuffle(cells.begin(), cells.end(), rng);
    solver::Grid g;
    for (int r = 0; r < solver::kRows; ++r)
        for (int c = 0; c < solver::kColumns; ++c) g[size_t(r)][size_t(c)] = cells[size_t(10 * r + c)];
    return g;
}

struct Tally {
    int rounds = 0, targets = 0, missions = 0, missionsOpen = 0;
    double over = 0, nodes = 0, ms = 0;
};

// Plays the round to its end with `choose` picking every pop; blue draws come from `seed`.
template <class Choose>
void play(const solver::Round& start, const solver::Rules& rules, const solver::Counters& counters,
          uint64_t seed, Tally& t, Choose&& choose) {
    solver::Round r = start;
    solver::Counters c = counters;
    solver::Random draws{seed};
    const auto t0 = std::chrono::steady_clock::now();
    while (r.hasGroup()) {
        const solver::Move m = choose(r, c);
        if (m.row < 0) break;
        r.pop(m.row, m.column, rules, c, draws);
    }
    t.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    r.endRound(rules, c);
    ++t.rounds;
    t.targets += c.score >= rules.target;
    for (int i = 0; i < 2; ++i)
        if (rules.kind[size_t(i)] >= 0 && !counters.complete[size_t(i)]) {
            ++t.missionsOpen;
            t.missions += c.complete[size_t(i)];
        }
    t.over += double(c.score) / std::max(1, rules.target);
}

autoplay::Board oldBoard(const solver::Round& r) {
    autoplay::Board b;
    const solver::Grid g = r.grid();
    for (int row = 0; row < solver::kRows; ++row)
        for (int c = 0; c < solver::kColumns; ++c) b[size_t(row)][size_t(c)] = g[size_t(row)][size_t(c)];
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    int map0 = 1, map1 = 5, deals = 4, skills = 0;
    bool withOld = true;
    solver::SearchOptions o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--maps" && std::sscanf(argv[i + 1], "%d-%d", &map0, &map1) >= 1) {
            if (map1 < map0) map1 = map0;
        } else if (a == "--deals") {
            deals = std::atoi(argv[i + 1]);
        } else if (a == "--skills") {
            skills = std::atoi(argv[i + 1]);
        } else if (a == "--nodes") {
            o.nodeLimit = std::atol(argv[i + 1]);
        } else if (a == "--old") {
            withOld = std::atoi(argv[i + 1]) != 0;
        } else if (a == "--width") {
            o.width = std::atoi(argv[i + 1]);
        } else {
            std::fprintf(stderr,
                         "usage: lakeshine_solver_compare [--maps A-B] [--deals N] [--skills L] [--nodes N] "
                         "[--width W] [--old 0|1]\n");
            return 2;
        }
    }
    NullBackends backends;  // GameConfig reads its tables through the engine's store
    GameConfig::createSingleton();
    const GameConfig& cfg = GameConfig::getSingleton();
    std::printf("Skills at level %d, %d deals a level, search width %d and %ld model pops a search.\n\n",
                skills, deals, o.width, o.nodeLimit);
    std::printf("| map | player | targets met | missions done / open | mean score / target | ms a round |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int map = map0; map <= map1; ++map) {
        Tally oldT, newT;
        for (int level = 1; level <= 20; ++level)
            for (int d = 0; d < deals; ++d) {
                solver::Rules rules;
                rules.skillLevel.fill(skills);
                rules.kind = {cfg.missionTwoTypeOf(map, level), cfg.missionThreeTypeOf(map, level)};
                rules.number = {cfg.missionTwoNumberOf(map, level), cfg.missionThreeNumberOf(map, level)};
                rules.target = board::roundTarget(1);
                solver::Counters counters;
                counters.complete = {false, false};
                const uint32_t seed = uint32_t(1000 * map + 37 * level + d);
                const solver::Round start(deal(cfg.sameColorCountOf(map, 1), seed));

                if (withOld)
                    play(start, rules, counters, seed, oldT,
                         [&](const solver::Round& r, const solver::Counters& c) {
                             autoplay::Goals g;
                             g.kind = rules.kind;
                             g.number = rules.number;
                             g.complete = c.complete;
                             g.greatPops = c.greatPops, g.pairRun = c.pairRun, g.tripleRun = c.tripleRun;
                             g.doubleStreaks = c.doubleStreaks, g.tripleStreaks = c.tripleStreaks;
                             g.clearedRounds = c.clearedRounds;
                             g.roundScore = c.score, g.roundTarget = rules.target;
                             const autoplay::Choice ch = autoplay::bestPop(oldBoard(r), g, {3, 8, 20000});
                             return solver::Move{ch.row, ch.column, ch.colour, ch.size};
                         });
                solver::Planner planner(o);
                play(start, rules, counters, seed, newT,
                     [&](const solver::Round& r, const solver::Counters& c) {
                         return planner.next(r, rules, c);
                     });
                newT.nodes += double(planner.nodes());
            }
        for (const auto& [name, t] : {std::pair<const char*, Tally&>{"old 3x8", oldT}, {"new", newT}})
            std::printf("| %d | %s | %d/%d | %d/%d | %.2f | %.1f |\n", map, name, t.targets, t.rounds,
                        t.missions, t.missionsOpen, t.over / std::max(1, t.rounds),
                        t.ms / std::max(1, t.rounds));
        std::printf("| %d | new: model pops a round | %.0f | | | |\n", map,
                    newT.nodes / std::max(1, newT.rounds));
    }
    return 0;
}
