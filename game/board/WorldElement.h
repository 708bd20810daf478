// Lays out a round's board: the background picture and the colours of the 110 start cells, the ducks
// that fly into their cells when the round's intro ends, and the ducks the green skill drops.
#pragma once

#include <array>
#include <optional>

#include "board/BoardRules.h"

class b2World;

class WorldElement {
  public:
    /// Colour indices (0..4, -1 for no duck) by [row][column]; a test or script board.
    using Layout = std::array<std::array<int, board::kColumns>, board::kRows>;

    WorldElement() = default;

    void BuildWorld(b2World* world);
    /// Background picture, clock seeding and the colour list of the round.
    void AddBackground(b2World* world);
    /// One pass: each index swapped with a random one.
    void Shuffle();
    /// Creates the round's ducks (from `colours`, or from the pending layout when one is set).
    void AddTarget(b2World* world);
    /// One new duck of the green skill's colour on top of every column whose top cell is free.
    /// `count` is not used.
    void AddNewDucks(b2World* world, int count);

    /// The next AddTarget lays out this board instead of the shuffled colours (tests, scripts).
    static void setPendingLayout(const Layout& layout) { pendingLayout() = layout; }
    static bool hasPendingLayout() { return pendingLayout().has_value(); }
    static void clearPendingLayout() { pendingLayout().reset(); }

    int colours[board::kCells] = {};  // index row * 10 + column
    int refillCount = 20;

  private:
    static std::optional<Layout>& pendingLayout();
};
