// Unit conversions between the Box2D world (metres) and board units (32 per metre). Sprites are drawn
// at twice the board position in design points, so one 32-unit cell is 64 points on screen.
#pragma once

#include <box2d/b2_math.h>

#include "engine/core/types.h"

class Helper {
  public:
    static constexpr float kUnitsPerMetre = 32.f;

    /// Board units to metres (x 1/32).
    static b2Vec2 toMeters(engine::Vec2 p) { return toMeters(p.x, p.y); }
    static b2Vec2 toMeters(float x, float y) { return {x / kUnitsPerMetre, y / kUnitsPerMetre}; }
    /// Metres to board units (x 32).
    static engine::Vec2 toPixels(b2Vec2 p) { return {p.x * kUnitsPerMetre, p.y * kUnitsPerMetre}; }
    /// The design size of the window (640 x 1136 points).
    static engine::Size screenSize();
};
