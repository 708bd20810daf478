// The scene-graph node: a transform, drawing order, visibility and opacity, children, running actions
// and per-frame functions. Every visible thing of the engine is a Node.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/types.h"

namespace engine {

class Action;
class Renderer;
class Scene;

class Node : public RefCounted {
  public:
    /// A plain node: size 0, anchor (0, 0), autoreleased.
    static Node* create();
    Node();
    ~Node() override;

    /// Engine set-up hook of derived classes; returns false on failure.
    virtual bool init() { return true; }

    // Transform. Positions are in the parent's space measured from the parent's bottom-left corner;
    // rotation in degrees, positive clockwise.
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    /// Scale X; meaningful when X and Y are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    /// Anchor in fractions of the content size; (0.5, 0.5) is the centre.
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }

    /// 0..255; does not cascade to children.
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    /// Cascades: a hidden node hides its subtree, and menus below it take no touches.
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    /// True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& getName() const { return name_; }

    // Children, drawn in order of local z (ties in insertion order); negative z draws before the parent.
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    /// Detaches the child. With clean-up its actions, schedules and touch listeners stop (recursively).
    /// The child is not freed before the end of the frame.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    /// The scene this node is attached to, or null.
    Scene* getScene() const;

    // Transforms between spaces. "World" is the design space of the scene (640 x 1136 points).
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// The content box in the parent's space (axis-aligned bounds of the transformed box).
    Rect getBoundingBox() const;

    // Actions (see engine/actions). An action runs only while its node is in the running scene.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Per-frame functions, run after the actions of the frame, in order of scheduling, while the node
    // is in the running scene. dt is in seconds.
    /// Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    /// Calls fn every frame under the key; scheduling a key again replaces the function in place.
    void schedule(std::function<void(float)> fn, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Life cycle. onEnter runs when the node joins the running scene (or its scene starts running),
    // onExit when it leaves (or its scene is covered or replaced). Overrides must call the base.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    /// Stops actions, schedules and touch listeners of this node and its subtree.
    virtual void cleanup();

    /// Draws this node's own content; the base draws nothing. transform maps content space to world.
    virtual void draw(Renderer& renderer, const Affine& transform);
    /// Draws the subtree in order; skipped when hidden.
    void visit(Renderer& renderer, const Affine& parentTransform);

    /// Counter of visits, used to order touch listeners front to back.
    uint64_t lastVisitOrder() const { return visitOrder_; }

  protected:
    void sortChildren();

  private:
    void detachChild(size_t index, bool cleanup);

    Vec2 position_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    Vec2 anchor_;
    Size contentSize_;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    bool running_ = false;
    bool childrenDirty_ = false;
    int tag_ = -1;
    int localZ_ = 0;
    uint64_t arrival_ = 0;  // insertion stamp for stable z ties
    uint64_t visitOrder_ = 0;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // each retained
};

}  // namespace engine
