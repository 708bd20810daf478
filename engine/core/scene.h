// A scene: the root of one screen. It fills the design area (640 x 1136 points).
#pragma once

#include "engine/core/node.h"

namespace engine {

class Scene : public Node {
  public:
    static Scene* create();
    /// Sets the content size to the design size; derived scenes call it first from their set-up.
    bool init() override;
};

}  // namespace engine
