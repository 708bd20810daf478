/*
 * Runs named functions of nodes once per frame from one list, entries_. While update walks the
 * list, updating_ turns every removal into a dead mark, so indexes stay put; update erases the
 * marked entries when the walk ends. Outside a run, removals erase at once.
 */
#include "engine/director/scheduler.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {

Scheduler& Scheduler::instance() {
    // Never destroyed: nodes freed during static destruction still unschedule here safely.
    static auto* s = new Scheduler();
    return *s;
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> fn) {
    if (!target || !fn) return;
    // A dead entry is not matched, so a key removed and scheduled again during a run gets a new
    // entry at the end.
    for (Entry& e : entries_)
        if (!e.dead && e.target == target && e.key == key) {
            e.fn = std::move(fn);
            return;
        }
    entries_.push_back(Entry{target, key, std::move(fn), false});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.target != target || e.key != key) continue;
        if (updating_) {
            e.dead = true;
        } else {
            entries_.erase(entries_.begin() + std::ptrdiff_t(i));
        }
        return;
    }
}

void Scheduler::unscheduleAll(Node* target) {
    if (updating_) {
        for (Entry& e : entries_)
            if (e.target == target) e.dead = true;
        return;
    }
    std::erase_if(entries_, [target](const Entry& e) { return e.target == target; });
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (const Entry& e : entries_)
        if (!e.dead && e.target == target && e.key == key) return true;
    return false;
}

void Scheduler::update(float dt) {
    // A function that calls update again gets nothing: a nested run would erase entries under the
    // outer loop.
    if (updating_) return;
    updating_ = true;
    // With 3 entries at the start, a fourth added by a function has index 3 and waits for the next
    // update.
    limit_ = entries_.size();
    for (size_t i = 0; i < limit_ && i < entries_.size(); ++i) {
        // dead is tested first because the target of a removed entry may already be freed.
        if (entries_[i].dead || !entries_[i].target->isRunning()) continue;
        // A copy: the function may schedule (the vector grows and moves) or replace itself.
        // Functions capturing a pointer or two fit the small buffer, so this does not allocate.
        std::function<void(float)> fn = entries_[i].fn;
        fn(dt);
    }
    updating_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void Scheduler::clear() {
    if (updating_) {
        for (Entry& e : entries_) e.dead = true;
        return;
    }
    entries_.clear();
}

size_t Scheduler::count() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += !e.dead;
    return n;
}

}  // namespace engine
