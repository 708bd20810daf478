#include "engine/input/panel_guard.h"

#include "engine/core/node.h"
#include "engine/input/event_dispatcher.h"

namespace engine {

void swallowTouchesWithin(Node* panel) {
    if (!panel) return;
    TouchListener* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // The listener is removed with the panel (clean-up or destruction), so the raw pointer stays valid.
    listener->onTouchBegan = [panel](Touch* touch, TouchEvent*) {
        if (!panel->isVisibleInTree()) return false;
        const Vec2 p = panel->convertToNodeSpace(touch->getLocation());
        const Size s = panel->getContentSize();
        return p.x >= 0 && p.y >= 0 && p.x < s.width && p.y < s.height;
    };
    EventDispatcher::instance().addListenerWithSceneGraphPriority(listener, panel);
}

}  // namespace engine
