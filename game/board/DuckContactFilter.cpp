/*
 * Stops two ducks from colliding with each other and leaves other pairs to Box2D's default filter
 * rule.
 */
#include "board/DuckContactFilter.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "board/BodyNode.h"

namespace {
bool isDuck(b2Fixture* f) {
    auto* node = reinterpret_cast<BodyNode*>(f->GetBody()->GetUserData().pointer);
    // A body with no node attached counts as no duck.
    return node && node->GetClassType() == 4;
}
}  // namespace

bool DuckContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (isDuck(a) && isDuck(b)) return false;
    return b2ContactFilter::ShouldCollide(a, b);
}
