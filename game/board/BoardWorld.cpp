/*
 * Replaces the world and its builder on each create, while one contact filter serves them all.
 */
#include "board/BoardWorld.h"

#include <box2d/box2d.h>

#include "board/DuckContactFilter.h"
#include "board/WorldElement.h"

BoardWorld::BoardWorld() = default;

BoardWorld::~BoardWorld() {
    free();
}

void BoardWorld::create() {
    free();
    if (!filter_) filter_ = std::make_unique<DuckContactFilter>();
    world_ = std::make_unique<b2World>(b2Vec2(0.f, 0.f));
    // Box2D keeps this raw pointer, so free() leaves the filter alone.
    world_->SetContactFilter(filter_.get());
    element_ = std::make_unique<WorldElement>();
}

void BoardWorld::free() {
    element_.reset();
    world_.reset();
}
