#include "search.h"

#include <algorithm>
#include <limits>

#include "board/BoardRules.h"

namespace autoplay {

namespace {

constexpr int kPraiseSize = 7;  // the smallest pop that earns a praise text

// The board as one bit mask per colour and row (bit c for column c): a flood fill then grows a whole
// row of a group at a time, which keeps the search's many fills cheap.
using Rows = std::array<uint16_t, kRows>;
constexpr uint16_t kRowBits = (1u << kColumns) - 1;

std::array<Rows, kColours> masksOf(const Board& b) {
    std::array<Rows, kColours> m{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (b[r][c] >= 0 && b[r][c] < kColours) m[size_t(b[r][c])][size_t(r)] |= uint16_t(1u << c);
    return m;
}

// The cells joined to (row, column) through sides within one colour's mask.
Rows groupAt(const Rows& colour, int row, int column) {
    Rows g{};
    g[size_t(row)] = uint16_t(1u << column);
    for (bool grew = true; grew;) {
        grew = false;
        for (int r = 0; r < kRows; ++r) {
            uint32_t e = g[size_t(r)] | (g[size_t(r)] << 1) | (g[size_t(r)] >> 1);
            if (r > 0) e |= g[size_t(r) - 1];
            if (r + 1 < kRows) e |= g[size_t(r) + 1];
            const uint16_t next = uint16_t(e & colour[size_t(r)] & kRowBits);
            if (next != g[size_t(r)]) {
                g[size_t(r)] = next;
                grew = true;
            }
        }
    }
    return g;
}

// Bits set in a row (the portable popcount is a library call without a CPU flag).
constexpr std::array<uint8_t, 1u << kColumns> kBitsIn = [] {
    std::array<uint8_t, 1u << kColumns> t{};
    for (unsigned i = 1; i < t.size(); ++i) t[i] = uint8_t(t[i >> 1] + (i & 1));
    return t;
}();

int countOf(const Rows& g) {
    int n = 0;
    for (uint16_t row : g) n += kBitsIn[row & kRowBits];
    return n;
}

// Calls f(group, row, column, colour, size) for every group of two or more, in order of its
// lowest-leftmost cell.
template <class F>
void forEachGroup(const Board& b, F&& f) {
    const std::array<Rows, kColours> masks = masksOf(b);
    Rows seen{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            if (b[r][c] < 0 || (seen[size_t(r)] >> c) & 1) continue;
            const Rows g = groupAt(masks[size_t(b[r][c])], r, c);
            for (int k = 0; k < kRows; ++k) seen[size_t(k)] |= g[size_t(k)];
            const int size = countOf(g);
            if (size >= 2) f(r, c, int(b[r][c]), size);
        }
}

bool columnEmpty(const Board& b, int c) {
    for (int r = 0; r < kRows; ++r)
        if (b[r][c] >= 0) return false;
    return true;
}

// Round-end colour kinds 18..22 name red, white, yellow, blue, green.
int colourOfLeftKind(int kind) {
    static constexpr int colours[5] = {board::Red, board::White, board::Yellow, board::Blue, board::Green};
    return kind >= 18 && kind <= 22 ? colours[kind - 18] : -1;
}

int openMissions(const Goals& g) {
    return int(!g.complete[0]) + int(!g.complete[1]);
}

struct Searcher {
    const SearchOptions& o;

    // Worth of the missions that `after` completed beyond `before`, and of the steps it made towards
    // an open mission that counts big pops or runs of them (a share of the mission per step).
    double missionGain(const Goals& before, const Goals& after) const {
        double v = double(openMissions(before) - openMissions(after)) * o.missionWorth;
        for (int i = 0; i < 2; ++i) {
            if (before.complete[i] || after.complete[i]) continue;
            const int steps = before.kind[i] == 15   ? after.greatPops - before.greatPops
                              : before.kind[i] == 16 ? after.doubleStreaks - before.doubleStreaks
                              : before.kind[i] == 17 ? after.tripleStreaks - before.tripleStreaks
                                                     : 0;
            if (steps > 0) v += double(steps) * o.missionWorth / std::max(1, before.number[i]) / 2;
        }
        return v;
    }

    // The end of the round: the bonus, the round-end missions, and a heavy penalty when the round's
    // target is missed (the level is lost then, whatever the missions).
    double terminal(const Board& b, Goals g) const {
        const int left = ducksLeft(b);
        const Goals before = g;
        noteRoundEnd(g, b);
        double v = endBonus(left) + missionGain(before, g);
        // Progress towards a count of cleared rounds is worth a share of its mission.
        for (int i = 0; i < 2; ++i) {
            if (g.complete[i] || left != 0) continue;
            int need = g.kind[i] == 8    ? 2
                       : g.kind[i] == 9  ? 3
                       : g.kind[i] == 10 ? std::max(1, g.number[i])
                                         : 0;
            if (need > 0) v += double(o.missionWorth) / need;
        }
        const int total = g.roundScore + endBonus(left);
        if (total < g.roundTarget) v -= 3.0 * (g.roundTarget - total) + 2.0 * o.missionWorth;
        return v;
    }

    // Plays on greedily to the end: the largest group, keeping one colour for last (it grows into one
    // big group when the others are gone): the colour an open pop mission asks for, else the most
    // common one.
    double rollout(Board b, Goals g) const {
        std::array<int, kColours> counts = ducksLeftByColour(b);
        int keep = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
        for (int i = 1; i >= 0; --i)
            if (!g.complete[i] && g.kind[i] >= 0 && g.kind[i] < kColours) keep = g.kind[i];
        double v = 0;
        for (;;) {
            // One scan for both picks, without allocating: this loop is most of the search's time.
            Group other, kept;
            forEachGroup(b, [&](int r, int c, int colour, int size) {
                Group& slot = colour == keep ? kept : other;
                if (size > slot.size) slot = {r, c, colour, size};
            });
            const Group* pick = other.size ? &other : kept.size ? &kept : nullptr;
            if (!pick) break;
            const Goals before = g;
            const int colour = pick->colour;
            const int n = popGroup(b, pick->row, pick->column);
            notePop(g, colour, n);
            v += groupScore(n) + missionGain(before, g);
        }
        return v + terminal(b, g);
    }

    // The groups worth trying: the largest ones, and the largest of a colour an open pop mission asks
    // for.
    std::vector<Group> candidates(const Board& b, const Goals& g) const {
        std::vector<Group> groups = findGroups(b);
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Group& a, const Group& c) { return a.size > c.size; });
        std::vector<Group> out(groups.begin(),
                               groups.begin() + std::min<size_t>(groups.size(), size_t(o.width)));
        for (int i = 0; i < 2; ++i) {
            if (g.complete[i] || g.kind[i] < 0 || g.kind[i] > 4) continue;
            for (const Group& gr : groups) {
                if (gr.colour != g.kind[i]) continue;
                bool have = std::any_of(out.begin(), out.end(), [&](const Group& x) {
                    return x.row == gr.row && x.column == gr.column;
                });
                if (!have) out.push_back(gr);
                break;  // sorted: the first of the colour is its largest
            }
        }
        return out;
    }

    double search(const Board& b, const Goals& g, int depth, Choice* best) const {
        if (depth <= 0) return rollout(b, g);
        std::vector<Group> groups = candidates(b, g);
        if (groups.empty()) return terminal(b, g);
        double bestValue = -std::numeric_limits<double>::infinity();
        for (const Group& gr : groups) {
            Board next = b;
            Goals ng = g;
            const int n = popGroup(next, gr.row, gr.column);
            notePop(ng, gr.colour, n);
            const double v = groupScore(n) + missionGain(g, ng) + search(next, ng, depth - 1, nullptr);
            if (v > bestValue) {
                bestValue = v;
                if (best) *best = {gr.row, gr.column, gr.colour, gr.size, v};
            }
        }
        return bestValue;
    }
};

}  // namespace

std::vector<Group> findGroups(const Board& board) {
    std::vector<Group> out;
    forEachGroup(board, [&](int r, int c, int colour, int size) { out.push_back({r, c, colour, size}); });
    return out;
}

bool hasGroup(const Board& b) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            if (b[r][c] < 0) continue;
            if (r + 1 < kRows && b[r + 1][c] == b[r][c]) return true;
            if (c + 1 < kColumns && b[r][c + 1] == b[r][c]) return true;
        }
    return false;
}

int popGroup(Board& board, int row, int column) {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns || board[row][column] < 0 ||
        board[row][column] >= kColours)
        return 0;
    const Rows g = groupAt(masksOf(board)[size_t(board[row][column])], row, column);
    const int popped = countOf(g);
    if (popped < 2) return 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if ((g[size_t(r)] >> c) & 1) board[r][c] = -1;
    for (int c = 0; c < kColumns; ++c) {
        int to = 0;
        for (int r = 0; r < kRows; ++r)
            if (board[r][c] >= 0) board[to++][c] = board[r][c];
        for (; to < kRows; ++to) board[to][c] = -1;
    }
    int to = 0;
    for (int c = 0; c < kColumns; ++c) {
        if (columnEmpty(board, c)) continue;
        if (to != c)
            for (int r = 0; r < kRows; ++r) board[r][to] = board[r][c];
        ++to;
    }
    for (; to < kColumns; ++to)
        for (int r = 0; r < kRows; ++r) board[r][to] = -1;
    return popped;
}

int ducksLeft(const Board& board) {
    int n = 0;
    for (const auto& row : board)
        for (int8_t v : row) n += v >= 0;
    return n;
}

std::array<int, kColours> ducksLeftByColour(const Board& board) {
    std::array<int, kColours> out{};
    for (const auto& row : board)
        for (int8_t v : row)
            if (v >= 0 && v < kColours) ++out[size_t(v)];
    return out;
}

int groupScore(int n) {
    return n <= 0 ? 0 : std::min(5 * n * n, 12500);
}

int endBonus(int left) {
    return left >= 0 && left < 10 ? 2000 - 20 * left * left : 0;
}

void notePop(Goals& g, int colour, int n) {
    if (n <= 0) return;
    g.roundScore += groupScore(n);
    for (int i = 0; i < 2; ++i)
        if (!g.complete[i] && g.kind[i] == colour && n >= g.number[i]) g.complete[i] = true;
    if (n < kPraiseSize) {
        g.pairRun = g.tripleRun = 0;
        return;
    }
    ++g.greatPops;
    if (++g.pairRun == 2) {
        g.pairRun = 0;
        ++g.doubleStreaks;
    }
    if (++g.tripleRun == 3) {
        g.tripleRun = 0;
        ++g.tripleStreaks;
    }
    for (int i = 0; i < 2; ++i) {
        if (g.complete[i]) continue;
        if ((g.kind[i] == 15 && g.greatPops >= g.number[i]) ||
            (g.kind[i] == 16 && g.doubleStreaks >= g.number[i]) ||
            (g.kind[i] == 17 && g.tripleStreaks >= g.number[i]))
            g.complete[i] = true;
    }
}

void noteRoundEnd(Goals& g, const Board& left) {
    const int n = ducksLeft(left);
    const std::array<int, kColours> byColour = ducksLeftByColour(left);
    g.roundScore += endBonus(n);
    for (int i = 0; i < 2; ++i) {
        const int kind = g.kind[i], number = g.number[i];
        // Cleared rounds are counted by every such mission's check, complete or not.
        if ((kind == 8 || kind == 9 || kind == 10) && n == 0) ++g.clearedRounds;
        if (g.complete[i]) continue;
        const int colour = colourOfLeftKind(kind);
        bool done =
            (colour >= 0 && byColour[size_t(colour)] <= number) || (kind == 5 && n <= number) ||
            (n == 0 && (kind == 7 || (kind == 8 && g.clearedRounds >= 2) ||
                        (kind == 9 && g.clearedRounds >= 3) || (kind == 10 && g.clearedRounds >= number)));
        if (done) g.complete[i] = true;
    }
}

Choice bestPop(const Board& board, const Goals& goals, const SearchOptions& options) {
    Choice best;
    Searcher s{options};
    if (!hasGroup(board)) return best;
    s.search(board, goals, std::max(1, options.depth), &best);
    return best;
}

}  // namespace autoplay
