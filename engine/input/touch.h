// Touches and the one-by-one touch listener.
#pragma once

#include <functional>

#include "engine/core/ref.h"
#include "engine/core/types.h"

namespace engine {

class Node;

class Touch {
  public:
    int id() const { return id_; }
    /// Design points, origin bottom-left, y up.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    /// Window pixels, origin top-left, y down.
    Vec2 getLocationInView() const { return locationInView_; }

    int id_ = 0;
    Vec2 location_, previous_, start_, locationInView_;
};

/// Event passed with a touch; `stopped` can be set by a listener to end delivery to lower listeners.
struct TouchEvent {
    bool stopped = false;
};

/// A one-by-one listener: began decides whether the listener takes the touch; a taking listener then
/// gets moved / ended / cancelled of that touch. With swallow, a taken touch reaches no lower listener.
class TouchListener : public RefCounted {
  public:
    static TouchListener* create();

    std::function<bool(Touch*, TouchEvent*)> onTouchBegan;
    std::function<void(Touch*, TouchEvent*)> onTouchMoved;
    std::function<void(Touch*, TouchEvent*)> onTouchEnded;
    std::function<void(Touch*, TouchEvent*)> onTouchCancelled;

    void setSwallowTouches(bool s) { swallow_ = s; }
    bool swallowsTouches() const { return swallow_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

  private:
    bool swallow_ = false;
    bool enabled_ = true;
};

}  // namespace engine
