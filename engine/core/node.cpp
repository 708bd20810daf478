/*
 * Keeps a tree in which a parent holds a reference to each child and a child holds a bare pointer
 * back. Adding or detaching a child under a running parent drives onEnter and onExit down the
 * subtree, while visit walks the tree, multiplying transforms on the way and drawing in z order.
 * Actions, schedules and touch listeners are not stored in the node: the manager singletons hold
 * them keyed by it, so cleanup and the destructor must clear them there.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/action_manager.h"
#include "engine/core/scene.h"
#include "engine/director/scheduler.h"
#include "engine/input/event_dispatcher.h"

namespace engine {

namespace {

// Shared by all parents and only ever increased, so comparing two stamps tells which node was
// added later.
uint64_t nextArrival = 0;
// Not reset between frames: a node skipped in the latest pass keeps a lower number than those just
// drawn.
uint64_t nextVisit = 0;

// Scheduler key of scheduleUpdate(); the leading control character keeps it apart from game keys.
const std::string kUpdateKey = "\x01update";

}  // namespace

Node* Node::create() {
    return makeAutoreleased<Node>([](Node* n) { return n->init(); });
}

Node::Node() : arrival_(++nextArrival) {}

Node::~Node() {
    // Normally clean-up already ran; these are no-ops then. They keep a node freed without clean-up
    // (a dropped scene, a subtree released by its creator) from leaving dangling entries behind.
    Scheduler::instance().unscheduleAll(this);
    EventDispatcher::instance().removeListenersForNode(this);
    ActionManager::instance().removeAllFromTarget(this);
    std::vector<Node*> children;
    children.swap(children_);
    for (Node* child : children) {
        // Someone else may still retain the child, so its back pointer must be cleared before this
        // parent's memory goes.
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// ---- children -------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // The test only guards the read of localZ_; a null child is turned away by the last overload.
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Node* child, int localZ) {
    addChild(child, localZ, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int localZ, int tag) {
    // A node that still has a parent is ignored without notice, so moving one means removing it
    // from the old parent first.
    if (!child || child == this || child->parent_) return;
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    child->tag_ = tag;
    child->arrival_ = ++nextArrival;
    // Children stay sorted by (z, arrival); a new child goes after every child of equal or lower z.
    auto pos = std::upper_bound(children_.begin(), children_.end(), localZ,
                                [](int z, const Node* c) { return z < c->localZ_; });
    // With children at z -1, 0 and 5, a new child at z 0 goes in at index 2, behind its equal.
    children_.insert(pos, child);
    // Comes last so that an onEnter override already finds its parent, z and place among the
    // siblings. Under a parent that is not running, the child enters later, through the parent's
    // own onEnter.
    if (running_) child->onEnter();
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) {
        // sortChildren returns at once unless this flag is set. Ties go by arrival, not by the
        // time of the z change: if A was added before B, raising A to B's z still draws A first.
        parent_->childrenDirty_ = true;
        parent_->sortChildren();
    }
}

void Node::sortChildren() {
    if (!childrenDirty_) return;
    childrenDirty_ = false;
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    });
}

// The index must be valid. Erasing the pointer releases nothing; the parent's reference lives on
// until autorelease hands it to the pool.
void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    // The child leaves the vector first so an onExit override that edits its siblings cannot shift
    // the index under us.
    if (child->running_) child->onExit();
    // Without clean-up the actions, schedules and listeners stay registered, so a node that is
    // added again elsewhere still has them.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // Deferred: the caller may be a call-back of the child itself, still on the stack.
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // With the list emptied first, a callback that removes a sibling finds nothing to detach
    // twice, and a child added by a callback stays in the new list.
    children.swap(children_);
    for (Node* child : children) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->autorelease();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only, in drawing order, and returns the first match; -1 finds a child
// whose tag was never set.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost ancestor is not a Scene; a scene asked for its own scene returns
    // itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- transforms -----------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    // Translate to position, rotate (clockwise), scale, then move the anchor point to the origin.
    float rad = rotation_ * std::numbers::pi_v<float> / 180.f;
    float cs = 1.f, sn = 0.f;
    if (rotation_ != 0.f) cs = std::cos(rad), sn = std::sin(rad);
    Affine m;
    m.a = cs * scaleX_;
    m.b = -sn * scaleX_;
    m.c = sn * scaleY_;
    m.d = cs * scaleY_;
    float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    // Subtracting the transformed anchor puts the anchor point exactly on the position. For size
    // 100 x 40, anchor (0.5, 0.5), scale 2 and position (200, 100), tx is 200 - 100 = 100 and ty
    // is 100 - 40 = 60.
    m.tx = position_.x - (m.a * ax + m.c * ay);
    m.ty = position_.y - (m.b * ax + m.d * ay);
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform is applied first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Affine Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    Affine m = nodeToParentTransform();
    // After a rotation any corner can be the outermost, so all four are needed: a 100 x 40 box
    // turned by 90 degrees gives bounds of 40 x 100.
    Vec2 p[4] = {m.apply({0, 0}), m.apply({contentSize_.width, 0}), m.apply({0, contentSize_.height}),
                 m.apply({contentSize_.width, contentSize_.height})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---- actions and schedules ------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    ActionManager::instance().add(action, this);
    return action;
}

void Node::stopAllActions() {
    ActionManager::instance().removeAllFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) ActionManager::instance().remove(action);
}

void Node::stopActionByTag(int tag) {
    ActionManager::instance().removeByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return ActionManager::instance().getByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return ActionManager::instance().countForTarget(this);
}

void Node::scheduleUpdate() {
    schedule([this](float dt) { update(dt); }, kUpdateKey);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::schedule(std::function<void(float)> fn, const std::string& key) {
    Scheduler::instance().schedule(this, key, std::move(fn));
}

void Node::unschedule(const std::string& key) {
    Scheduler::instance().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Scheduler::instance().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Scheduler::instance().unscheduleAll(this);
}

// ---- life cycle and drawing -----------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    // By index: an onEnter override may add children (they enter through addChild themselves).
    for (size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->running_) children_[i]->onEnter();
}

void Node::onExit() {
    // Cleared before the children exit, so a child added by one of their overrides is not entered.
    running_ = false;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->running_) children_[i]->onExit();
}

void Node::cleanup() {
    ActionManager::instance().removeAllFromTarget(this);
    Scheduler::instance().unscheduleAll(this);
    EventDispatcher::instance().removeListenersForNode(this);
    // The call is virtual, so overrides further down run too; the children stay attached.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

void Node::draw(Renderer& renderer, const Affine& transform) {
    (void)renderer, (void)transform;
}

void Node::visit(Renderer& renderer, const Affine& parentTransform) {
    if (!visible_) return;
    sortChildren();
    Affine world = parentTransform * nodeToParentTransform();
    // Sorted children let one index split the pass: with z -2, 0 and 3, the first loop draws -2,
    // then this node draws, then 0 and 3 follow.
    size_t i = 0, n = children_.size();
    for (; i < n && children_[i]->localZ_ < 0; ++i) children_[i]->visit(renderer, world);
    // Stamped between the two loops, so a higher number means drawn later and nearer the front.
    visitOrder_ = ++nextVisit;
    draw(renderer, world);
    for (; i < n; ++i) children_[i]->visit(renderer, world);
}

}  // namespace engine
