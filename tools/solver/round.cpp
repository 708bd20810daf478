#include "round.h"

#include <algorithm>

#include "board/BoardRules.h"
#include "gameplay/MissionRules.h"
#include "gameplay/ScoringRules.h"
#include "gameplay/SkillRules.h"

namespace solver {

namespace {

using board::Blue, board::Green, board::Red, board::White, board::Yellow;
constexpr uint32_t kColumnBits = (1u << kRows) - 1;

constexpr Mask columnMask(int column) {
    return Mask(kColumnBits) << (kStride * column);
}

constexpr Mask everyColumn(Mask columnBits) {
    Mask m = 0;
    for (int c = 0; c < kColumns; ++c) m |= columnBits << (kStride * c);
    return m;
}
constexpr Mask kCells = everyColumn(kColumnBits);  // the 110 cells of the board
constexpr Mask kBottomRow = everyColumn(1);

uint32_t columnOf(Mask m, int column) {
    return uint32_t(m >> (kStride * column)) & kColumnBits;
}

// The eight cells around each cell of m.
Mask around(Mask m) {
    const Mask side = m | (m << 1) | (m >> 1);
    return (side | (side << kStride) | (side >> kStride)) & ~m;
}

std::array<int, kColours> countsOf(const std::array<Mask, kColours>& colours, Mask except) {
    std::array<int, kColours> n{};
    for (int k = 0; k < kColours; ++k) n[size_t(k)] = countOf(colours[size_t(k)] & ~except);
    return n;
}

}  // namespace

uint32_t Random::next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return uint32_t((z ^ (z >> 31)) >> 16);
}

Round::Round(const Grid& grid) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int k = grid[size_t(r)][size_t(c)];
            if (k >= 0 && k < kColours) colours_[size_t(k)] |= cellMask(r, c);
        }
}

Grid Round::grid() const {
    Grid g;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) g[size_t(r)][size_t(c)] = int8_t(colourAt(r, c));
    return g;
}

int Round::colourAt(int row, int column) const {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return -1;
    const Mask bit = cellMask(row, column);
    for (int k = 0; k < kColours; ++k)
        if (colours_[size_t(k)] & bit) return k;
    return -1;
}

uint64_t Round::hash() const {
    uint64_t h = 0x84222325cbf29ce4ull;
    for (const Mask m : colours_) {
        h = (h ^ uint64_t(m)) * 0x100000001b3ull;
        h = (h ^ uint64_t(m >> 64)) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    return h;
}

Mask Round::groupAt(int row, int column) const {
    const int k = colourAt(row, column);
    return k < 0 ? Mask(0) : grow(cellMask(row, column), colours_[size_t(k)]);
}

bool Round::hasGroup() const {
    for (const Mask m : colours_)
        if ((m & (m << 1)) || (m & (m << kStride))) return true;
    return false;
}

void Round::remove(Mask cells) {
    for (Mask& m : colours_) m &= ~cells;
}

void Round::recolour(Mask cells, int colour) {
    if (colour < 0 || colour >= kColours) return;
    cells &= occupied();
    remove(cells);
    colours_[size_t(colour)] |= cells;
}

// Columns close downwards keeping their order; then, when the green skill fired, one duck of its colour
// lands on every column that is not full (also an empty one), and only then do empty columns close to
// the left. That order is the game's: the drop comes with the compaction, the closing after the fall.
void Round::settle(int dropColour) {
    const Mask all = occupied();
    // A column with a free cell under a duck has one right under a duck (the highest such cell), so
    // those cells name every column that has to close down.
    Mask holesUnderDucks = (all >> 1) & ~all & kCells;
    while (holesUnderDucks) {
        const int c = lowestBitIndex(holesUnderDucks) / kStride;
        holesUnderDucks &= ~columnMask(c);
        const uint32_t keep = columnOf(all, c);
        // The free cells under the column's top duck, in runs taken from the highest down so that each
        // move leaves the lower runs in place: every cell above a run moves down by its length.
        const Mask column = columnMask(c);
        uint32_t holes = ~keep & ((2u << (31 - __builtin_clz(keep))) - 1);
        while (holes) {
            const int top = 31 - __builtin_clz(holes);
            const uint32_t under = ~holes & ((1u << top) - 1);  // cells under the run that are no holes
            const int bottom = under ? 32 - __builtin_clz(under) : 0;
            holes &= (1u << bottom) - 1;
            const Mask from = column & ~(cellMask(bottom, c) - 1);  // the run and the cells above it
            const int length = top - bottom + 1;
            for (Mask& m : colours_) m = (m & ~from) | (((m & column) >> length) & from);
        }
    }
    if (dropColour >= 0 && dropColour < kColours) {
        const Mask now = occupied();
        for (int c = 0; c < kColumns; ++c) {
            const int height = countOf(now & columnMask(c));
            if (height < kRows) colours_[size_t(dropColour)] |= cellMask(height, c);
        }
    }
    const Mask now = occupied();
    if (!now) return;
    // Every filled column holds a duck on row 0 now: nothing closes unless an empty column lies left
    // of a filled one.
    const Mask bottoms = now & kBottomRow;
    const Mask underTop = (Mask(1) << highestBitIndex(bottoms)) - 1;
    // Each empty column, from the highest, takes the columns right of it one place to the left.
    for (Mask gaps = kBottomRow & ~bottoms & underTop; gaps;) {
        const int bit = highestBitIndex(gaps);
        gaps &= ~(Mask(1) << bit);
        const Mask left = (Mask(1) << bit) - 1;  // the columns left of the empty one
        for (Mask& m : colours_) m = (m & left) | ((m >> kStride) & ~left);
    }
}

void notePraise(const Rules& rules, Counters& c, int boomSize) {
    if (scoring::praiseTextFor(boomSize) < 0) {
        c.pairRun = c.tripleRun = 0;
        return;
    }
    scoring::PraiseRuns runs{c.greatPops, c.pairRun, c.tripleRun, c.doubleStreaks, c.tripleStreaks};
    scoring::countPraise(runs);
    c.greatPops = runs.greatPops, c.pairRun = runs.pairRun, c.tripleRun = runs.tripleRun;
    c.doubleStreaks = runs.doubleStreaks, c.tripleStreaks = runs.tripleStreaks;
    const missions::Progress p{c.clearedRounds, c.greatPops, c.doubleStreaks, c.tripleStreaks};
    for (int i = 0; i < 2; ++i)
        if (!c.complete[size_t(i)] &&
            missions::praiseCompletes(rules.kind[size_t(i)], rules.number[size_t(i)], p))
            c.complete[size_t(i)] = true;
}

bool allMissionsComplete(const Counters& c) {
    return c.complete[0] && c.complete[1];
}

PopEffect Round::pop(int row, int column, const Rules& rules, Counters& c, Random& random) {
    const PopEffect e = popBeforeDraw(row, column, rules, c);
    if (e.skill && e.colour == Blue) drawBlue(e, random);
    return e;
}

PopEffect Round::popGroup(Mask group, int colour, const Rules& rules, Counters& c, Random& random) {
    const PopEffect e = popFound(group, colour, rules, c);
    if (e.skill && e.colour == Blue) drawBlue(e, random);
    return e;
}

PopEffect Round::popBeforeDraw(int row, int column, const Rules& rules, Counters& c) {
    const Mask group = groupAt(row, column);
    if (countOf(group) < 2) return {};
    return popFound(group, colourAt(row, column), rules, c);
}

PopEffect Round::popFound(Mask group, int k, const Rules& rules, Counters& c) {
    PopEffect e;
    const int n = countOf(group);
    const int level = rules.skillLevel[size_t(k)];
    e.colour = k;
    e.size = n;
    e.skill = board::skillFires(level, n);
    const int base = board::groupScore(n);
    // The most common colour among the ducks outside the group, taken when the group is selected
    // (only the blue and green skills use it).
    const int common =
        e.skill && (k == Blue || k == Green) ? skills::maxColour(countsOf(colours_, group)) : -1;
    for (int i = 0; i < 2; ++i)
        if (!c.complete[size_t(i)] &&
            missions::popCompletes(rules.kind[size_t(i)], rules.number[size_t(i)], k, n))
            c.complete[size_t(i)] = true;

    int boomSize = n;
    int drop = -1;
    Mask gone = group;
    if (e.skill && k == Red) {
        const Mask victims = around(group) & occupied() & ~colours_[Red];
        e.victims = countOf(victims);
        gone |= victims;
        e.points = base + board::groupScore(std::min(e.victims, 16));
        boomSize = n - 2;  // the bomb's popup and praise are those of a group two smaller
    } else {
        e.points = base;
        if (e.skill && k == Yellow) e.points += skills::yellowExtra(level, base);
        if (e.skill && k == White) e.points += skills::whiteBonus(level);
        if (e.skill && k == Green) drop = e.recolour = common;
    }
    c.score = board::addScore(c.score, e.points);
    notePraise(rules, c, boomSize);
    e.praise = scoring::praiseTextFor(boomSize) >= 0;

    remove(gone);
    const Mask before = occupied();
    settle(drop);
    if (drop >= 0) e.recoloured = countOf(occupied()) - countOf(before);

    if (e.skill && k == Blue) {
        e.recolour = common;
        // L + 8 ducks of other colours, or all of them when fewer are left.
        e.recoloured = std::min(std::min(level, 110) + 8, countOf(occupied() & ~colours_[size_t(common)]));
    }
    return e;
}

void Round::drawBlue(const PopEffect& e, Random& random) {
    if (e.recolour < 0 || e.recolour >= kColours) return;
    Mask pool = occupied() & ~colours_[size_t(e.recolour)];
    int have = countOf(pool);
    Mask chosen = 0;
    for (int i = 0; i < e.recoloured && have > 0; ++i, --have) {
        int at = int(random.next() % uint32_t(have));
        Mask m = pool;
        while (at-- > 0) m &= m - 1;
        const Mask bit = lowestBit(m);
        chosen |= bit;
        pool &= ~bit;
    }
    recolour(chosen, e.recolour);
}

void Round::endRound(const Rules& rules, Counters& c) const {
    missions::RoundEnd end;
    end.left = ducksLeft();
    for (int k = 0; k < kColours; ++k) end.leftByColour[size_t(k)] = countOf(colours_[size_t(k)]);
    c.score = board::addScore(c.score, end.left < 10 ? board::endBonus(end.left) : 0);
    for (int kind : missions::kRoundEndOrder)
        for (int i = 0; i < 2; ++i) {
            if (rules.kind[size_t(i)] != kind) continue;
            if (missions::countsClearedRounds(kind) && end.left == 0) ++c.clearedRounds;
            if (!c.complete[size_t(i)] &&
                missions::roundEndCompletes(kind, rules.number[size_t(i)], end, c.clearedRounds))
                c.complete[size_t(i)] = true;
        }
}

}  // namespace solver
