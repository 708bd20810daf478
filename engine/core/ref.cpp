#include "engine/core/ref.h"

namespace engine {

namespace {

// Two buffers swapped on every drain so a frame's release pass allocates nothing once warmed up.
std::vector<RefCounted*>& pool() {
    static auto* v = new std::vector<RefCounted*>();
    return *v;
}
std::vector<RefCounted*>& spare() {
    static auto* v = new std::vector<RefCounted*>();
    return *v;
}
bool draining = false;

}  // namespace

void RefCounted::release() {
    if (refs_ == 0) return;  // already being destroyed; a destructor released itself again
    if (--refs_ == 0) delete this;
}

RefCounted* RefCounted::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(RefCounted* obj) {
    if (obj) pool().push_back(obj);
}

void AutoreleasePool::drain() {
    if (draining) return;  // a destructor that drains would release the batch in progress twice
    draining = true;
    // Releasing may autorelease more (a freed node's removed children): loop until nothing is left.
    while (!pool().empty()) {
        auto& batch = spare();
        batch.swap(pool());
        for (size_t i = 0; i < batch.size(); ++i) batch[i]->release();
        batch.clear();
    }
    draining = false;
}

size_t AutoreleasePool::pending() {
    return pool().size();
}

}  // namespace engine
