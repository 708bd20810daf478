// Advances the running actions of every node once per frame, in the order the actions were started.
// Actions of nodes that are not in the running scene wait (they resume where they were).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    static ActionManager& instance();

    /// Starts the action on the target (the manager retains both while it runs).
    void add(Action* action, Node* target);
    void remove(Action* action);
    void removeAllFromTarget(Node* target);
    void removeByTag(int tag, Node* target);
    Action* getByTag(int tag, const Node* target) const;
    size_t countForTarget(const Node* target) const;
    size_t runningCount() const;

    /// One frame of every action whose target is running. Actions started or stopped by call-backs
    /// during the update take effect safely (a started one first advances in the next frame).
    void update(double dt);
    /// Drops everything (tests, shutdown).
    void clear();

  private:
    struct Entry {
        Ptr<Action> action;
        Ptr<Node> target;
        bool dead = false;
        bool started = false;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    bool updating_ = false;
};

}  // namespace engine
