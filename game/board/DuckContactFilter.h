// The board world's contact filter. Ducks are dynamic one-cell boxes whose polygon radius makes
// neighbours overlap slightly; left to the contact solver they would push each other apart and drift
// off their cells. All duck motion is made by teleporting, nothing reads contacts, so ducks never
// collide with each other (other bodies collide as their fixture filters say).
#pragma once

#include <box2d/b2_world_callbacks.h>

class DuckContactFilter : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
};
