// A pure model of one round of the board, for searching: the ducks as one bit mask per colour, and
// what a pop does to them and to the level's counters (score, skills, praise runs, missions). Where
// the game draws at random (which ducks the blue skill recolours) the model draws from a random source
// of its own, so a search never knows what a player could not.
//
// Cell (row, column) is bit 12 * column + row: each column takes 12 bits of which the top one is always
// clear, so shifting a mask by one or by twelve moves every cell to a side neighbour and never wraps
// into another column.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/BoardRules.h"

namespace solver {

constexpr int kRows = board::kRows, kColumns = board::kColumns, kColours = board::kColours, kStride = 12;
using Mask = unsigned __int128;

constexpr int bitOf(int row, int column) {
    return kStride * column + row;
}
constexpr Mask cellMask(int row, int column) {
    return Mask(1) << bitOf(row, column);
}
/// Bits set in a word, without the library call a portable build makes of the builtin.
inline int bitsIn(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return int((x * 0x0101010101010101ull) >> 56);
}
inline int countOf(Mask m) {
    return bitsIn(uint64_t(m)) + bitsIn(uint64_t(m >> 64));
}

/// board::Colour values (yellow, red, blue, green, white), -1 for a free cell; [row][column], row 0 at
/// the bottom.
using Grid = std::array<std::array<int8_t, kColumns>, kRows>;

/// What stays fixed through a round: the player's skill levels, missions two and three, the target.
struct Rules {
    std::array<int, kColours> skillLevel{};  // attribute levels 0..6
    std::array<int, 2> kind{-1, -1};         // mission kinds (-1: none to serve)
    std::array<int, 2> number{0, 0};
    int target = 0;  // the round's cumulative target score
};

/// What a pop changes besides the ducks; counted over the level so far.
struct Counters {
    int score = 0;  // the level's running score
    std::array<bool, 2> complete{true, true};
    int greatPops = 0, pairRun = 0, tripleRun = 0, doubleStreaks = 0, tripleStreaks = 0;
    int clearedRounds = 0;
    bool operator==(const Counters&) const = default;
};

/// Small, fast random source of the model's own (splitmix64).
struct Random {
    uint64_t state = 0x9e3779b97f4a7c15ull;
    uint32_t next();
};

/// What one pop did, as the game shows it.
struct PopEffect {
    int colour = -1;
    int size = 0;         // ducks of the tapped group
    int points = 0;       // everything the pop added to the score
    bool skill = false;   // the colour's skill fired
    int victims = 0;      // red bomb: other ducks destroyed
    int recolour = -1;    // blue and green: the colour they turn ducks into
    int recoloured = 0;   // blue: ducks turned; green: ducks dropped
    bool praise = false;  // a praise text was shown
};

class Round {
  public:
    Round() = default;
    explicit Round(const Grid& grid);

    Grid grid() const;
    int colourAt(int row, int column) const;
    Mask colourMask(int colour) const { return colours_[size_t(colour)]; }
    Mask occupied() const;
    int ducksLeft() const { return countOf(occupied()); }
    bool operator==(const Round&) const = default;
    /// A hash of the ducks only.
    uint64_t hash() const;

    /// The group of same-coloured side neighbours joined to the cell (empty for a free cell).
    Mask groupAt(int row, int column) const;
    /// True while some group of two or more is left.
    bool hasGroup() const;
    /// Calls f(mask, colour, size) for every group of two or more, colour by colour, each in order of its
    /// lowest bit.
    template <class F>
    void forEachGroup(F&& f) const;
    /// The first (in order of lowest bit) of the largest groups of the colour, if it has more than
    /// `moreThan` ducks; 0 otherwise. `size` gets its size. Colours with too few paired ducks are
    /// passed over without a fill, which makes a greedy pick cheap.
    Mask largestGroupOf(int colour, int moreThan, int& size) const;

    /// Pops the group holding (row, column) as the game does: score, the colour's skill, praise and
    /// missions, then gravity and the closing of empty columns. A free cell or a lone duck changes
    /// nothing and gives size 0. `random` draws the blue skill's recolours.
    PopEffect pop(int row, int column, const Rules& rules, Counters& counters, Random& random);
    /// The same pop up to the board's settling, before the blue skill's draw: a blue skill that fired
    /// leaves e.recolour set and e.recoloured = the number of ducks it will turn.
    PopEffect popBeforeDraw(int row, int column, const Rules& rules, Counters& counters);
    /// pop() for a group already found (a whole group of two or more of `colour`, as forEachGroup and
    /// largestGroupOf give them): the search's pops skip the fill.
    PopEffect popGroup(Mask group, int colour, const Rules& rules, Counters& counters, Random& random);
    /// The blue skill's draw after popBeforeDraw: e.recoloured ducks of other colours become e.recolour.
    void drawBlue(const PopEffect& e, Random& random);
    /// The end of the round with the ducks left: bonus and round-end missions.
    void endRound(const Rules& rules, Counters& counters) const;

    /// The blue skill after the board has settled, with the cells it turns chosen by the caller (used to
    /// replay the game's own draw): every listed cell becomes `colour`.
    void recolour(Mask cells, int colour);

  private:
    PopEffect popFound(Mask group, int colour, const Rules& rules, Counters& counters);
    void remove(Mask cells);
    void settle(int dropColour);
    std::array<Mask, kColours> colours_{};
};

/// Every mission kind's pop, praise and round-end rules, as the game checks them.
void notePraise(const Rules& rules, Counters& c, int boomSize);
bool allMissionsComplete(const Counters& c);

// ---- inline ----

inline Mask Round::occupied() const {
    return colours_[0] | colours_[1] | colours_[2] | colours_[3] | colours_[4];
}

inline Mask grow(Mask g, Mask within) {
    for (;;) {
        const Mask next = (g | (g << 1) | (g >> 1) | (g << kStride) | (g >> kStride)) & within;
        if (next == g) return g;
        g = next;
    }
}

inline Mask lowestBit(Mask m) {
    return m & (~m + 1);
}

/// The index of the lowest or highest set bit (m must not be 0).
inline int lowestBitIndex(Mask m) {
    const uint64_t lo = uint64_t(m);
    return lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(uint64_t(m >> 64));
}
inline int highestBitIndex(Mask m) {
    const uint64_t hi = uint64_t(m >> 64);
    return hi ? 127 - __builtin_clzll(hi) : 63 - __builtin_clzll(uint64_t(m));
}

template <class F>
void Round::forEachGroup(F&& f) const {
    for (int k = 0; k < kColours; ++k) {
        Mask left = colours_[size_t(k)];
        // A duck with no same-coloured side neighbour is no group; dropping them first saves most fills.
        const Mask paired = left & ((left << 1) | (left >> 1) | (left << kStride) | (left >> kStride));
        left = paired;
        while (left) {
            const Mask g = grow(lowestBit(left), colours_[size_t(k)]);
            left &= ~g;
            f(g, k, countOf(g));
        }
    }
}

inline Mask Round::largestGroupOf(int colour, int moreThan, int& size) const {
    const Mask all = colours_[size_t(colour)];
    Mask left = all & ((all << 1) | (all >> 1) | (all << kStride) | (all >> kStride));
    Mask best = 0;
    int bestSize = moreThan;
    // A group larger than the best so far needs more ducks than that among those not yet filled.
    for (int leftCount = countOf(left); leftCount > bestSize;) {
        const Mask g = grow(lowestBit(left), all);
        left &= ~g;
        const int n = countOf(g);
        leftCount -= n;
        if (n > bestSize) best = g, bestSize = n;
    }
    size = best ? bestSize : 0;
    return best;
}

}  // namespace solver
