// Delivers touches to listeners attached to nodes, front to back in drawing order. Only listeners of
// nodes in the running scene take part.
#pragma once

#include <map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/touch.h"

namespace engine {

class EventDispatcher {
  public:
    static EventDispatcher& instance();

    /// Attaches the listener to the node (the dispatcher retains the listener, not the node).
    void addListenerWithSceneGraphPriority(TouchListener* listener, Node* node);
    void removeListener(TouchListener* listener);
    void removeListenersForNode(Node* node);
    size_t listenerCount() const { return listeners_.size(); }

    enum class Phase { Began, Moved, Ended, Cancelled };
    /// Delivers one touch phase now (the scene manager calls it at the start of the frame).
    void dispatch(Phase phase, Touch& touch);
    /// Cancels every touch in progress (scene changes).
    void cancelAll();
    void clear();

  private:
    struct Binding {
        Ptr<TouchListener> listener;
        Node* node;
    };
    std::vector<Binding> listeners_;
    std::map<int, std::vector<Ptr<TouchListener>>> claimed_;  // touch id -> listeners that took it
};

}  // namespace engine
