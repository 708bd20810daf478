#include "engine/director/scene_manager.h"

#include <algorithm>

#include "engine/actions/action_manager.h"
#include "engine/director/scheduler.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

constexpr Size kDefaultDesign{640, 1136};
// Same margin as the actions use: a fade of 0.5 s ends on frame 30 at 60 fps despite rounding.
constexpr double kTimeEpsilon = 1e-9;

// Drawing still visits the tree without a backend, so a headless frame does the same work.
class DiscardRenderer : public Renderer {
  public:
    void beginFrame() override {}
    void drawQuad(const Quad&) override {}
    void fillRect(const Rect&, Color4B) override {}
    void endFrame() override {}
};

// The scene is dropped when the frame ends, not now: its nodes may still be on the caller's stack.
void releaseLater(Ptr<Scene>& scene) {
    if (!scene) return;
    scene->retain();
    scene->autorelease();
    scene.reset();
}

void leaveScene(Scene* scene) {
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}

}  // namespace

SceneManager& SceneManager::instance() {
    // Never destroyed: scenes still held at exit are reachable, and nothing runs their teardown
    // against singletons that static destruction already took down.
    static auto* m = new SceneManager();
    return *m;
}

Size SceneManager::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : kDefaultDesign;
}

Size SceneManager::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : kDefaultDesign;
}

Vec2 SceneManager::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2();
}

Vec2 SceneManager::convertToGL(Vec2 viewPoint) const {
    if (view_) return view_->viewToDesign(viewPoint);
    return {viewPoint.x, kDefaultDesign.height - viewPoint.y};
}

// ---- scene requests -------------------------------------------------------------------------

void SceneManager::runWithScene(Scene* scene) {
    if (scene) pending_.push_back({Change::Run, scene, 0});
}

void SceneManager::replaceScene(Scene* scene) {
    if (scene) pending_.push_back({Change::Replace, scene, 0});
}

void SceneManager::replaceSceneWithFade(float duration, Scene* scene) {
    if (scene) pending_.push_back({Change::ReplaceFade, scene, duration});
}

void SceneManager::pushScene(Scene* scene) {
    if (scene) pending_.push_back({Change::Push, scene, 0});
}

void SceneManager::pushSceneWithFade(float duration, Scene* scene) {
    if (scene) pending_.push_back({Change::PushFade, scene, duration});
}

void SceneManager::popScene() {
    pending_.push_back({Change::Pop, nullptr, 0});
}

Scene* SceneManager::getRunningScene() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

std::vector<Scene*> SceneManager::sceneStack() const {
    std::vector<Scene*> out;
    out.reserve(stack_.size());
    for (const auto& s : stack_) out.push_back(s.get());
    return out;
}

bool SceneManager::isInTransition() const {
    return fading_;
}

void SceneManager::applyChanges() {
    if (pending_.empty() || fading_) return;
    std::vector<Change> batch;
    batch.swap(pending_);  // changes asked for while these apply (in onEnter) wait for the next frame
    size_t i = 0;
    // A fade holds back the changes after it until it has finished.
    for (; i < batch.size() && !fading_; ++i) applyChange(batch[i]);
    if (i < batch.size()) pending_.insert(pending_.begin(), batch.begin() + std::ptrdiff_t(i), batch.end());
}

void SceneManager::applyChange(Change& c) {
    Change::Kind kind = c.kind;
    if (kind == Change::ReplaceFade && c.duration <= 0.f) kind = Change::Replace;
    if (kind == Change::PushFade && (c.duration <= 0.f || stack_.empty())) kind = Change::Push;
    if (stack_.empty() && kind != Change::Pop && kind != Change::ReplaceFade) kind = Change::Push;
    if (kind == Change::Run) kind = Change::Replace;

    // Touches in progress belong to the scene that is leaving or being covered.
    EventDispatcher::instance().cancelAll();

    switch (kind) {
        case Change::Replace: {
            Ptr<Scene> old = stack_.back();
            leaveScene(old.get());
            stack_.back() = c.scene;
            releaseLater(old);
            c.scene->onEnter();
            break;
        }
        case Change::ReplaceFade: {
            // The new scene was built by its createScene; it joins now and is drawn once the old
            // one has faded to black. The old one stops at once (it is no longer the running scene,
            // so its per-frame code cannot ask for more changes) and is only drawn, frozen.
            if (stack_.empty()) {
                stack_.push_back(c.scene);
            } else {
                outgoing_ = stack_.back();
                leaveScene(outgoing_.get());
                stack_.back() = c.scene;
            }
            incoming_ = c.scene;
            fadeDuration_ = c.duration;
            fadeElapsed_ = 0;
            fading_ = true;
            swapped_ = !outgoing_;
            c.scene->onEnter();
            break;
        }
        case Change::PushFade: {
            // As a fading replace, except that the covered scene stays on the stack, paused, and is
            // only drawn (frozen) until the screen is black.
            outgoing_ = stack_.back();
            if (outgoing_->isRunning()) outgoing_->onExit();
            stack_.push_back(c.scene);
            incoming_ = c.scene;
            fadeDuration_ = c.duration;
            fadeElapsed_ = 0;
            fading_ = true;
            swapped_ = false;
            fadeKeepsOutgoing_ = true;
            c.scene->onEnter();
            break;
        }
        case Change::Push:
            if (!stack_.empty() && stack_.back()->isRunning()) stack_.back()->onExit();
            stack_.push_back(c.scene);
            c.scene->onEnter();
            break;
        case Change::Pop: {
            if (stack_.empty()) break;
            Ptr<Scene> old = stack_.back();
            stack_.pop_back();
            leaveScene(old.get());
            releaseLater(old);
            if (!stack_.empty()) stack_.back()->onEnter();
            break;
        }
        case Change::Run:
            break;
    }
}

void SceneManager::updateTransition(double dt) {
    if (!fading_) return;
    fadeElapsed_ += dt;
    double half = fadeDuration_ / 2;
    if (!swapped_ && fadeElapsed_ >= half - kTimeEpsilon) {
        swapped_ = true;
        if (fadeKeepsOutgoing_)
            outgoing_.reset();  // still held by the stack beneath the new scene
        else
            releaseLater(outgoing_);
        fadeKeepsOutgoing_ = false;
    }
    if (fadeElapsed_ >= fadeDuration_ - kTimeEpsilon) {
        fading_ = false;
        incoming_.reset();
    }
}

// ---- the frame ------------------------------------------------------------------------------

void SceneManager::runOnMainThread(std::function<void()> task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

void SceneManager::runFrame(double dt) {
    {
        static std::vector<std::function<void()>> running;
        {
            std::lock_guard<std::mutex> lock(tasksMutex_);
            running.swap(tasks_);
        }
        // Outside the lock: a task may queue another (it runs next frame).
        for (auto& task : running) task();
        running.clear();
    }
    if (animating_) {
        ++frames_;
        time_ += dt;
        applyChanges();
        dispatchInput();
        updateTransition(dt);
        ActionManager::instance().update(dt);
        Scheduler::instance().update(float(dt));
        static std::vector<Overlay*> overlays;
        overlays = overlays_;  // an overlay may remove itself while updating
        for (Overlay* o : overlays)
            if (std::find(overlays_.begin(), overlays_.end(), o) != overlays_.end()) o->update(float(dt));
        drawFrame();
    }
    AutoreleasePool::drain();
}

void SceneManager::drawFrame() {
    static DiscardRenderer discard;
    Renderer* r = renderer_ ? renderer_ : platform().renderer;
    if (!r) r = &discard;
    r->beginFrame();
    const Affine identity;
    if (fading_) {
        Scene* shown = swapped_ ? incoming_.get() : outgoing_.get();
        if (shown) shown->visit(*r, identity);
        double half = fadeDuration_ / 2;
        double black = swapped_ ? 1.0 - (fadeElapsed_ - half) / half : fadeElapsed_ / half;
        black = std::clamp(black, 0.0, 1.0);
        Size win = getWinSize();
        r->fillRect({0, 0, win.width, win.height}, {0, 0, 0, uint8_t(black * 255.0 + 0.5)});
    } else if (Scene* top = getRunningScene()) {
        top->visit(*r, identity);
    }
    for (Overlay* o : overlays_) o->draw(*r);
    r->endFrame();
}

void SceneManager::touchBegan(int id, Vec2 viewPoint) {
    input_.push_back({int(EventDispatcher::Phase::Began), id, viewPoint});
}
void SceneManager::touchMoved(int id, Vec2 viewPoint) {
    input_.push_back({int(EventDispatcher::Phase::Moved), id, viewPoint});
}
void SceneManager::touchEnded(int id, Vec2 viewPoint) {
    input_.push_back({int(EventDispatcher::Phase::Ended), id, viewPoint});
}
void SceneManager::touchCancelled(int id, Vec2 viewPoint) {
    input_.push_back({int(EventDispatcher::Phase::Cancelled), id, viewPoint});
}

void SceneManager::dispatchInput() {
    if (input_.empty()) return;
    static std::vector<InputEvent> events;
    events.swap(input_);
    for (const InputEvent& ev : events) {
        auto phase = EventDispatcher::Phase(ev.phase);
        bool last = phase == EventDispatcher::Phase::Ended || phase == EventDispatcher::Phase::Cancelled;
        if (inputObserver_) inputObserver_(ev.phase, ev.id, ev.view);
        auto it =
            std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id_ == ev.id; });
        if (fading_) {
            // Nothing takes a touch during a fade; a touch that ends meanwhile is forgotten.
            if (last && it != touches_.end()) touches_.erase(it);
            continue;
        }
        Vec2 p = convertToGL(ev.view);
        if (it == touches_.end() || phase == EventDispatcher::Phase::Began) {
            if (it == touches_.end()) it = touches_.insert(touches_.end(), Touch{});
            it->id_ = ev.id;
            it->start_ = it->previous_ = p;
        } else {
            it->previous_ = it->location_;
        }
        it->location_ = p;
        it->locationInView_ = ev.view;
        bool taken = false;
        for (size_t i = overlays_.size(); i-- > 0 && !taken;) taken = overlays_[i]->onTouch(ev.phase, p);
        if (!taken) {
            Touch touch = *it;  // a copy: listeners may not keep it, and touches_ may change below
            EventDispatcher::instance().dispatch(phase, touch);
        }
        if (last) {
            auto again = std::find_if(touches_.begin(), touches_.end(),
                                      [&](const Touch& t) { return t.id_ == ev.id; });
            if (again != touches_.end()) touches_.erase(again);
        }
    }
    events.clear();
}

void SceneManager::addOverlay(Overlay* overlay) {
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

void SceneManager::removeOverlay(Overlay* overlay) {
    std::erase(overlays_, overlay);
}

void SceneManager::reset() {
    EventDispatcher::instance().cancelAll();
    inputObserver_ = nullptr;
    for (size_t i = stack_.size(); i-- > 0;) leaveScene(stack_[i].get());
    std::vector<Ptr<Scene>> stack;
    stack.swap(stack_);
    Ptr<Scene> outgoing = std::move(outgoing_), incoming = std::move(incoming_);
    pending_.clear();
    input_.clear();
    touches_.clear();
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks_.clear();
    }
    overlays_.clear();
    ActionManager::instance().clear();
    Scheduler::instance().clear();
    EventDispatcher::instance().clear();
    stack.clear();
    outgoing.reset();
    incoming.reset();
    AutoreleasePool::drain();
    view_.reset();
    renderer_ = nullptr;
    stats_ = false;
    interval_ = 1.0 / 60.0;
    contentScale_ = 1.f;
    animating_ = true;
    frames_ = 0;
    time_ = 0;
    fadeDuration_ = fadeElapsed_ = 0;
    fading_ = swapped_ = false;
    fadeKeepsOutgoing_ = false;
}

}  // namespace engine
