// All that the board's code (ducks, their bodies and sprites, the world builder) needs of the scene
// that plays the board, and all it tells it. A duck hit-tests, moves and animates itself and reports
// what happened; the host decides selection, popping, scoring and what is saved.
#pragma once

#include "engine/core/types.h"

class b2World;
class DuckNode;

namespace engine {
class Node;
}

class BoardHost {
  public:
    /// The node the ducks, their sprites and their effects are children of (its z orders place them
    /// against the head-up display).
    virtual engine::Node& boardLayer() = 0;
    /// The world the ducks' bodies live in (null between rounds).
    virtual b2World* boardWorld() = 0;

    /// A new duck in play: a child of the board layer, listed live and placed in its cell.
    virtual void addLiveDuck(DuckNode* duck, int row, int column) = 0;
    /// The duck in a cell, or null.
    virtual DuckNode* duckAt(int row, int column) const = 0;
    /// Empties the cell when it still holds duck (a duck scheduled to pop left it earlier, and
    /// another duck may hold it by now).
    virtual void leaveCell(const DuckNode* duck, int row, int column) = 0;
    /// A duck of the column reached the top of its hop: the column's landing plays the second
    /// landing sound. takeColumnLanded answers whether it is due and clears it.
    virtual void markColumnLanded(int column) = 0;
    virtual bool takeColumnLanded(int column) = 0;
    /// The colour of the ducks the green skill drops (-1 for none).
    virtual int refillColour() const = 0;

    /// A touch began on the duck; boardPosition is the duck's body position in board units.
    virtual void onDuckTapped(DuckNode& duck, engine::Vec2 boardPosition) = 0;
    /// A popping duck went: number `order` of its group, at (x, y) in board units.
    virtual void onDuckPopped(int order, int x, int y) = 0;
    /// A duck left at the round's end went after its blinking: the bonus counts down a step.
    virtual void onDuckClearedForBonus(DuckNode& duck) = 0;
    /// A duck's pop effect, at (x, y) in board units.
    virtual void onDuckEffect(int colour, int x, int y) = 0;
    /// The duck is gone from play (popped, cleared or pushed off the board).
    virtual void onDuckGone(DuckNode& duck) = 0;

  protected:
    ~BoardHost() = default;
};

namespace board {
/// The board being played (the gameplay scene of the running round), or null.
BoardHost* host();
void setHost(BoardHost* host);
}  // namespace board
