#include "engine/input/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/director/scene_manager.h"

namespace engine {

namespace {

// Numbers the nodes of the tree in drawing order (negative z children, the node, then the rest), the
// same order Node::visit draws in. Hidden subtrees are numbered too: visibility is each listener's own
// business (menus check it), and the order must be right before the first draw.
void rankInDrawOrder(const Node* node, std::unordered_map<const Node*, uint64_t>& ranks, uint64_t& next) {
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankInDrawOrder(children[i], ranks, next);
    auto it = ranks.find(node);
    if (it != ranks.end()) it->second = ++next;
    for (; i < children.size(); ++i) rankInDrawOrder(children[i], ranks, next);
}

}  // namespace

EventDispatcher& EventDispatcher::instance() {
    // Never destroyed: nodes freed during static destruction still unregister here safely.
    static auto* d = new EventDispatcher();
    return *d;
}

void EventDispatcher::addListenerWithSceneGraphPriority(TouchListener* listener, Node* node) {
    if (!listener || !node) return;
    for (const Binding& b : listeners_)
        if (b.listener.get() == listener) return;
    listeners_.push_back({listener, node});
}

void EventDispatcher::removeListener(TouchListener* listener) {
    if (!listener) return;
    Ptr<TouchListener> keep(listener);  // the last reference may be ours; release after the edits
    std::erase_if(listeners_, [&](const Binding& b) { return b.listener.get() == listener; });
    for (auto& [id, list] : claimed_) std::erase(list, keep);
}

void EventDispatcher::removeListenersForNode(Node* node) {
    std::vector<Ptr<TouchListener>> removed;
    for (const Binding& b : listeners_)
        if (b.node == node) removed.push_back(b.listener);
    for (const auto& l : removed) removeListener(l.get());
}

void EventDispatcher::dispatch(Phase phase, Touch& touch) {
    auto registeredNode = [this](const TouchListener* l) -> Node* {
        for (const Binding& b : listeners_)
            if (b.listener.get() == l) return b.node;
        return nullptr;
    };
    TouchEvent event;

    if (phase == Phase::Began) {
        Scene* scene = SceneManager::instance().getRunningScene();
        if (!scene || listeners_.empty()) return;
        std::unordered_map<const Node*, uint64_t> ranks;
        for (const Binding& b : listeners_) ranks.emplace(b.node, 0);
        uint64_t next = 0;
        rankInDrawOrder(scene, ranks, next);
        struct Candidate {
            uint64_t rank;
            Ptr<TouchListener> listener;
        };
        std::vector<Candidate> candidates;
        for (const Binding& b : listeners_) {
            uint64_t rank = ranks[b.node];
            if (rank != 0 && b.node->isRunning()) candidates.push_back({rank, b.listener});
        }
        // Front to back: drawn last first.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.rank > b.rank; });
        for (const Candidate& c : candidates) {
            TouchListener* l = c.listener.get();
            // An earlier listener's call-back may have removed or disabled this one.
            Node* node = registeredNode(l);
            if (!node || !node->isRunning() || !l->isEnabled() || !l->onTouchBegan) continue;
            if (l->onTouchBegan(&touch, &event)) {
                claimed_[touch.id()].push_back(c.listener);
                if (l->swallowsTouches()) break;
            }
            if (event.stopped) break;
        }
        return;
    }

    auto it = claimed_.find(touch.id());
    if (it == claimed_.end()) return;
    std::vector<Ptr<TouchListener>> takers = it->second;
    if (phase != Phase::Moved) claimed_.erase(it);
    for (const auto& taker : takers) {
        TouchListener* l = taker.get();
        Node* node = registeredNode(l);
        if (!node || !node->isRunning()) continue;
        const auto& handler = phase == Phase::Moved   ? l->onTouchMoved
                              : phase == Phase::Ended ? l->onTouchEnded
                                                      : l->onTouchCancelled;
        if (handler) handler(&touch, &event);
        if (event.stopped) break;
    }
}

void EventDispatcher::cancelAll() {
    // Listeners learn only the touch id: the positions of a cancelled touch do not matter.
    auto claimed = std::move(claimed_);
    claimed_.clear();
    for (auto& [id, takers] : claimed) {
        Touch touch;
        touch.id_ = id;
        TouchEvent event;
        for (const auto& taker : takers) {
            bool registered = std::any_of(listeners_.begin(), listeners_.end(),
                                          [&](const Binding& b) { return b.listener == taker; });
            if (registered && taker->onTouchCancelled) taker->onTouchCancelled(&touch, &event);
        }
    }
}

void EventDispatcher::clear() {
    auto listeners = std::move(listeners_);
    auto claimed = std::move(claimed_);
    listeners_.clear();
    claimed_.clear();
}

}  // namespace engine
