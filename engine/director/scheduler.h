// Per-frame functions of nodes, run in order of scheduling after the frame's actions. A function of a
// node that is not in the running scene waits.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
  public:
    static Scheduler& instance();

    /// Schedules fn under (target, key); an existing key keeps its place and gets the new function.
    void schedule(Node* target, const std::string& key, std::function<void(float)> fn);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;

    /// Runs every live entry once with dt (seconds). Entries added during the run start next frame;
    /// entries removed during the run are skipped from that moment.
    void update(float dt);
    void clear();
    size_t count() const;

  private:
    struct Entry {
        Node* target;  // not retained: Node::cleanup and ~Node unschedule
        std::string key;
        std::function<void(float)> fn;
        bool dead = false;
    };
    std::vector<Entry> entries_;
    bool updating_ = false;
    size_t limit_ = 0;
};

}  // namespace engine
