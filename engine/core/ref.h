// Intrusive reference counting with release at the end of the frame.
//
// Every engine object that the scene graph shares (nodes, actions, textures, frames, animations,
// listeners) derives from RefCounted. A new object starts with one reference, owned by its creator.
// create() functions hand that reference to the autorelease pool, which drops it when the current frame
// ends; whoever keeps the object (a parent node, an action manager, a Ptr) retains it. So an object
// removed during a frame stays valid until the frame is over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class RefCounted {
  public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    void retain() { ++refs_; }
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Drops one reference when the current frame ends (AutoreleasePool::drain).
    RefCounted* autorelease();
    uint32_t referenceCount() const { return refs_; }

  private:
    uint32_t refs_ = 1;
};

/// The pool of references to drop at the end of the frame. The scene manager drains it after drawing;
/// tests drain it themselves when they run frames by hand.
class AutoreleasePool {
  public:
    static void add(RefCounted* obj);
    /// Releases everything added so far (objects added while draining are released too).
    static void drain();
    static size_t pending();
};

/// Owning smart pointer over a RefCounted object (retains on copy, releases on destruction).
template <class T>
class Ptr {
  public:
    Ptr() = default;
    Ptr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Ptr(const Ptr<U>& o) : Ptr(o.get()) {}
    ~Ptr() { reset(); }
    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() {
        if (p_) std::exchange(p_, nullptr)->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const Ptr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

  private:
    T* p_ = nullptr;
};

/// Allocates T, hands its first reference to the autorelease pool and returns it (or null when init
/// returns false). Use as: `return makeAutoreleased<Sprite>([&](Sprite* s) { return s->init(...); });`
template <class T, class Init>
T* makeAutoreleased(Init&& init) {
    T* obj = new T();
    if (!init(obj)) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

}  // namespace engine
