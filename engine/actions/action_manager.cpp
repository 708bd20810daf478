#include "engine/actions/action_manager.h"

#include <algorithm>
#include <iterator>

#include "engine/actions/action.h"
#include "engine/core/node.h"

namespace engine {

namespace {

// Moves the dead entries of both lists out and only then drops them: releasing a target may free a
// node whose destructor calls back into the manager, which must find both lists consistent.
template <class List>
void sweepDead(List& a, List& b) {
    List graveyard;
    for (List* list : {&a, &b}) {
        auto it = std::stable_partition(list->begin(), list->end(), [](const auto& e) { return !e.dead; });
        if (it == list->end()) continue;
        std::move(it, list->end(), std::back_inserter(graveyard));
        list->erase(it, list->end());
    }
}

// Marks the live entries that match as dead and stops their actions at once, so a composite in the
// middle of a step (a call-back that stopped it) sees that it was stopped. True when any matched.
template <class List, class Pred>
bool stopMatching(List& a, List& b, Pred matches) {
    bool any = false;
    for (List* list : {&a, &b})
        for (auto& e : *list)
            if (!e.dead && matches(e)) {
                e.dead = true;
                e.action->stop();
                any = true;
            }
    return any;
}

}  // namespace

ActionManager& ActionManager::instance() {
    // Never destroyed: nodes freed during static destruction still unregister here safely.
    static auto* m = new ActionManager();
    return *m;
}

void ActionManager::add(Action* action, Node* target) {
    if (!action || !target) return;
    for (const auto* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (!e.dead && e.action.get() == action) return;  // already running
    action->startWithTarget(target);
    // Started during an update: it joins after the update, so it first advances next frame.
    (updating_ ? added_ : entries_).push_back(Entry{action, target, false, true});
}

void ActionManager::remove(Action* action) {
    if (!action) return;
    if (stopMatching(entries_, added_, [action](const auto& e) { return e.action.get() == action; }) &&
        !updating_)
        sweepDead(entries_, added_);
}

void ActionManager::removeAllFromTarget(Node* target) {
    if (!target) return;
    if (stopMatching(entries_, added_, [target](const auto& e) { return e.target.get() == target; }) &&
        !updating_)
        sweepDead(entries_, added_);
}

void ActionManager::removeByTag(int tag, Node* target) {
    // The first matching action only, like stopping one action by its handle.
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (!e.dead && e.target.get() == target && e.action->tag() == tag) {
                Ptr<Action> keep = e.action;
                remove(keep.get());
                return;
            }
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
    for (const auto* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (!e.dead && e.target.get() == target && e.action->tag() == tag) return e.action.get();
    return nullptr;
}

size_t ActionManager::countForTarget(const Node* target) const {
    size_t n = 0;
    for (const auto* list : {&entries_, &added_})
        for (const Entry& e : *list) n += !e.dead && e.target.get() == target;
    return n;
}

size_t ActionManager::runningCount() const {
    size_t n = 0;
    for (const auto* list : {&entries_, &added_})
        for (const Entry& e : *list) n += !e.dead;
    return n;
}

void ActionManager::update(double dt) {
    if (updating_) return;
    updating_ = true;
    // entries_ keeps its size during the loop (new actions wait in added_, removed ones are only
    // marked), so indexes stay valid whatever the call-backs do.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].dead || !entries_[i].target->isRunning()) continue;
        Action* action = entries_[i].action.get();
        action->advance(dt);
        if (!entries_[i].dead && action->isDone()) {
            entries_[i].dead = true;
            action->stop();
        }
    }
    updating_ = false;
    sweepDead(entries_, added_);
    if (!added_.empty()) {
        entries_.insert(entries_.end(), std::make_move_iterator(added_.begin()),
                        std::make_move_iterator(added_.end()));
        added_.clear();
    }
}

void ActionManager::clear() {
    if (updating_) {
        for (auto* list : {&entries_, &added_})
            for (Entry& e : *list)
                if (!e.dead) e.dead = true, e.action->stop();
        return;
    }
    // Emptied before anything is released, for the same reason as sweepDead.
    std::vector<Entry> a, b;
    a.swap(entries_);
    b.swap(added_);
    for (auto* list : {&a, &b})
        for (Entry& e : *list)
            if (!e.dead) e.action->stop();
}

}  // namespace engine
