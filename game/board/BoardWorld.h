// The Box2D world of a round with its contact filter and its world builder, owned together: a round
// creates them, and free() is the one place that frees them.
#pragma once

#include <memory>

class b2World;
class b2ContactFilter;
class WorldElement;

class BoardWorld {
  public:
    BoardWorld();
    ~BoardWorld();
    BoardWorld(const BoardWorld&) = delete;
    BoardWorld& operator=(const BoardWorld&) = delete;

    /// A fresh world (no gravity; ducks never collide with each other) and world builder, in place
    /// of any previous ones.
    void create();
    /// Frees the world builder and the world. The nodes of the world's bodies must have let go of
    /// them first (removeBody): the world frees whatever bodies are left with it.
    void free();

    b2World* world() const { return world_.get(); }
    WorldElement* element() const { return element_.get(); }

  private:
    std::unique_ptr<b2ContactFilter> filter_;  // outlives every world that uses it
    std::unique_ptr<b2World> world_;
    std::unique_ptr<WorldElement> element_;
};
