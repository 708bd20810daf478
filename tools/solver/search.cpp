#include "search.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace solver {

namespace {

// Per-line progress the counters do not keep: the largest group popped of each colour.
struct Progress {
    std::array<int, kColours> largest{};
    void note(const PopEffect& e) {
        if (e.colour >= 0) largest[size_t(e.colour)] = std::max(largest[size_t(e.colour)], e.size);
    }
};

// The objective at a round's end, from the counters at the round's start.
double judge(const Round& left, const Rules& rules, const Counters& start, Counters c, const Progress& p,
             double worth, Counters* endOut = nullptr) {
    left.endRound(rules, c);
    if (endOut) *endOut = c;
    double v = c.score;
    // A line whose round does not end (the green skill keeps refilling it) wins no level: its score
    // counts for nothing until the round is over.
    if (left.hasGroup()) v -= 1e8;
    if (c.score < rules.target) v -= 1e9 + 50.0 * (rules.target - c.score);
    for (int i = 0; i < 2; ++i) {
        const int kind = rules.kind[size_t(i)], number = std::max(1, rules.number[size_t(i)]);
        if (start.complete[size_t(i)]) continue;
        if (c.complete[size_t(i)]) {
            v += worth;
            continue;
        }
        // Steps towards an open mission are worth a share of it, so that a line keeps building
        // towards a mission that needs more than one round.
        double share = 0;
        if (kind >= 0 && kind < kColours)
            share =
                0.5 * double(p.largest[size_t(kind)]) * p.largest[size_t(kind)] / (double(number) * number);
        else if (kind == 15)
            share = 0.5 * (c.greatPops - start.greatPops) / number;
        else if (kind == 16)
            share = 0.5 * (c.doubleStreaks - start.doubleStreaks + 0.5 * c.pairRun) / number;
        else if (kind == 17)
            share = 0.5 * (c.tripleStreaks - start.tripleStreaks + 0.3 * c.tripleRun) / number;
        else if (kind == 8 || kind == 9 || kind == 10)
            share = 0.5 * (c.clearedRounds - start.clearedRounds) / (kind == 8 ? 2 : kind == 9 ? 3 : number);
        v += worth * std::min(share, 0.9);
    }
    return v;
}

// The colour a play-out keeps for last: the one an open pop mission asks for, else the most common.
int keptColour(const Round& r, const Counters& c, const Rules& rules) {
    for (int i = 0; i < 2; ++i)
        if (!c.complete[size_t(i)] && rules.kind[size_t(i)] >= 0 && rules.kind[size_t(i)] < kColours)
            return rules.kind[size_t(i)];
    int best = 0, most = -1;
    for (int k = 0; k < kColours; ++k) {
        const int n = countOf(r.colourMask(k));
        if (n > most) most = n, best = k;
    }
    return best;
}

constexpr int kMaxPlayout = 160;

struct Searcher {
    const Rules& rules;
    const Counters& start;
    const SearchOptions& o;
    Random random;
    long nodes = 0;
    std::vector<Move> scratch;

    // Greedy to the end: the largest group not of the kept colour, the kept colour's last. At most
    // `pops` pops: the green skill drops new ducks, so a round need not shrink, and a line is judged
    // where it stands after kMaxPlayout pops in all (the search's own pops included).
    double playout(Round r, Counters c, Progress p, std::vector<Move>* moves, Counters* endOut = nullptr,
                   int pops = kMaxPlayout) {
        const int keep = keptColour(r, c, rules);
        for (int step = 0; step < pops; ++step) {
            // Ties go to the lower colour index, then to the group with the lower first cell.
            Mask pick = 0;
            int pickSize = 0, pickColour = -1;
            for (int k = 0; k < kColours; ++k) {
                if (k == keep) continue;
                int n = 0;
                if (const Mask g = r.largestGroupOf(k, pickSize, n)) pick = g, pickSize = n, pickColour = k;
            }
            if (!pick) pick = r.largestGroupOf(keep, 0, pickSize), pickColour = keep;
            if (!pick) break;
            const int bit = lowestBitIndex(pick);
            const Move m{bit % kStride, bit / kStride, pickColour, pickSize};
            p.note(r.popGroup(pick, pickColour, rules, c, random));
            ++nodes;
            if (moves) moves->push_back(m);
        }
        return judge(r, rules, start, c, p, o.missionWorth, endOut);
    }
};

struct State {
    Round round;
    Counters counters;
    Progress progress;
    std::vector<Move> moves;
    double value = 0;
};

}  // namespace

bool Line::targetMet() const {
    return end.score >= target;
}

Line bestLine(const Round& round, const Rules& rules, const Counters& counters, const SearchOptions& o) {
    Searcher s{rules, counters, o, Random{o.seed}, 0, {}};
    Line best;
    best.target = rules.target;
    if (!round.hasGroup()) {
        best.value = judge(round, rules, counters, counters, {}, o.missionWorth, &best.end);
        return best;
    }
    // The greedy line is the first answer, so even the smallest budget gives a whole line.
    s.scratch.clear();
    best.value = s.playout(round, counters, {}, &s.scratch, &best.end);
    best.moves = s.scratch;

    std::vector<State> beam{{round, counters, {}, {}, 0}};
    std::vector<State> children;
    std::unordered_map<uint64_t, size_t> seen;
    while (!beam.empty() && s.nodes < o.nodeLimit) {
        children.clear();
        seen.clear();
        for (const State& st : beam) {
            if (s.nodes >= o.nodeLimit) break;
            st.round.forEachGroup([&](Mask g, int colour, int size) {
                if (s.nodes >= o.nodeLimit) return;
                const int bit = lowestBitIndex(g);
                const Move m{bit % kStride, bit / kStride, colour, size};
                State child{st.round, st.counters, st.progress, {}, 0};
                child.progress.note(child.round.popGroup(g, colour, rules, child.counters, s.random));
                ++s.nodes;
                // Two lines to the same board merge: the one with the better prospects stays.
                const uint64_t key =
                    child.round.hash() ^ (uint64_t(child.counters.score) * 0x9e3779b97f4a7c15ull);
                s.scratch.clear();
                Counters end;
                // A line longer than a play-out may be is one whose round does not end (a green
                // skill that rebuilds the board it fired on can be popped for ever at a profit).
                const int depth = int(st.moves.size()) + 1;
                child.value = s.playout(child.round, child.counters, child.progress, &s.scratch, &end,
                                        std::max(0, kMaxPlayout - depth));
                if (child.value > best.value) {
                    best.value = child.value;
                    best.end = end;
                    best.moves = st.moves;
                    best.moves.push_back(m);
                    best.moves.insert(best.moves.end(), s.scratch.begin(), s.scratch.end());
                }
                if (!child.round.hasGroup() || depth >= kMaxPlayout) return;
                auto [it, fresh] = seen.try_emplace(key, children.size());
                if (!fresh) {
                    if (children[it->second].value >= child.value) return;
                    child.moves = st.moves;
                    child.moves.push_back(m);
                    children[it->second] = std::move(child);
                    return;
                }
                child.moves = st.moves;
                child.moves.push_back(m);
                children.push_back(std::move(child));
            });
        }
        const size_t keep = std::min(children.size(), size_t(std::max(1, o.width)));
        std::partial_sort(children.begin(), children.begin() + long(keep), children.end(),
                          [](const State& a, const State& b) { return a.value > b.value; });
        children.resize(keep);
        beam.swap(children);
    }
    best.nodes = s.nodes;
    return best;
}

Line greedyLine(const Round& round, const Rules& rules, const Counters& counters, int depth, int width,
                uint64_t seed) {
    SearchOptions o;
    Searcher s{rules, counters, o, Random{seed}, 0, {}};
    Line line;
    line.target = rules.target;
    Round r = round;
    Counters c = counters;
    Progress p;
    // One pop at a time, each chosen by a depth-limited search over the widest groups.
    std::function<double(const Round&, const Counters&, const Progress&, int, Move*)> look =
        [&](const Round& b, const Counters& cc, const Progress& pp, int d, Move* out) -> double {
        if (d <= 0 || !b.hasGroup()) return s.playout(b, cc, pp, nullptr);
        std::vector<Move> groups;
        b.forEachGroup([&](Mask g, int colour, int size) {
            const int bit = lowestBitIndex(g);
            groups.push_back({bit % kStride, bit / kStride, colour, size});
        });
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Move& a, const Move& m) { return a.size > m.size; });
        if (groups.size() > size_t(width)) groups.resize(size_t(width));
        double bestV = -1e300;
        for (const Move& m : groups) {
            Round nb = b;
            Counters nc = cc;
            Progress np = pp;
            np.note(nb.pop(m.row, m.column, rules, nc, s.random));
            const double v = look(nb, nc, np, d - 1, nullptr);
            if (v > bestV) {
                bestV = v;
                if (out) *out = m;
            }
        }
        return bestV;
    };
    Random draws{seed ^ 0x5555};
    for (int step = 0; step < kMaxPlayout && r.hasGroup(); ++step) {
        Move m;
        look(r, c, p, depth, &m);
        p.note(r.pop(m.row, m.column, rules, c, draws));
        line.moves.push_back(m);
    }
    line.value = judge(r, rules, counters, c, p, o.missionWorth, &line.end);
    line.nodes = s.nodes;
    return line;
}

Counters playLine(Round round, const Rules& rules, Counters counters, const std::vector<Move>& moves,
                  uint64_t seed) {
    Random random{seed};
    for (const Move& m : moves) round.pop(m.row, m.column, rules, counters, random);
    round.endRound(rules, counters);
    return counters;
}

Move Planner::next(const Round& round, const Rules& rules, const Counters& counters) {
    if (!round.hasGroup()) return {};
    if (at_ < plan_.size() && plan_[at_].before == round) return plan_[at_++].move;
    // Off the plan (or at its end): search again from this board.
    SearchOptions o = options_;
    o.seed = options_.seed + uint64_t(searches_);
    const Line line = bestLine(round, rules, counters, o);
    ++searches_;
    nodes_ += line.nodes;
    plan_.clear();
    at_ = 0;
    Round r = round;
    Counters c = counters;
    Random random{o.seed};
    for (const Move& m : line.moves) {
        plan_.push_back({m, r});
        // The plan expects the model's own draws; a blue recolour in the game makes the next board
        // differ, and the next call searches again.
        r.pop(m.row, m.column, rules, c, random);
    }
    if (plan_.empty()) return {};
    return plan_[at_++].move;
}

}  // namespace solver
