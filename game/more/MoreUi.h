// Pieces of the More panel's picture ("image/more.png"): its wording strips and its two digit sets.
#pragma once

#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "engine/core/types.h"

namespace moreui {

inline constexpr const char* kImage = "image/more.png";

/// The wording strips, in the picture's order (columns of eight from x 1200, 300 x 40 each).
enum Label {
    TodaysBest,
    DaysInARow,
    SearchFound,
    LevelsPlayed,
    BestLevelScore,
    LargestGroup,
    TimePlayed,
    Map,
    Played,
    Passed,
    Failed,
    Colour,
    Popped,
    Skills,
    Bombs,
    RecolourItems,
    ClearBoards,
    DailyLakes,
    LongestStreak,
    Yellow,
    Red,
    Blue,
    Green,
    White,
    Score,
    Gold,
    DailyLake,
    NewBest,
    Verifying
};

/// A wording strip whose text starts at `left` (points), centred on `y`.
engine::Sprite* label(engine::Node* parent, Label which, float left, float y, int z = 2);

enum class Digits { Big, Small };
/// A holder for a number at `pos` (the number is centred on it).
engine::Node* holder(engine::Node* parent, engine::Vec2 pos, int z = 3);
/// Empties the holder and draws the value (negative values: a dash-less 0).
void number(engine::Node* holder, long long value, Digits digits);
/// Year, month and day with the set's separator between them.
void date(engine::Node* holder, int year, int month, int day, Digits digits);

}  // namespace moreui
