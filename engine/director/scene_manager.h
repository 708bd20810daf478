// The scene manager: the scene stack, transitions, the view, and one frame of the engine.
//
// One frame (runFrame): queued main-thread tasks run, queued input is dispatched, pending scene
// changes apply (before input when they were requested in the previous frame), actions advance by dt,
// per-frame functions run, the scene and the overlays are drawn, released objects are freed.
// A scene change requested during a frame takes effect at the start of the next frame; several
// requested in one frame apply in the order requested.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/director/render_view.h"
#include "engine/input/touch.h"

namespace engine {

class Renderer;

/// Something drawn over the scene and given first look at touches (a platform overlay such as a
/// leaderboard screen or a placeholder ad). onTouch returns true to take the touch from the scene;
/// phase is an EventDispatcher::Phase value (0 began, 1 moved, 2 ended, 3 cancelled). During a fade
/// replace no touch reaches overlays either.
class Overlay {
  public:
    virtual ~Overlay() = default;
    virtual void update(float dt) { (void)dt; }
    virtual void draw(Renderer& renderer) = 0;
    virtual bool onTouch(int phase, Vec2 designPoint) {
        (void)phase, (void)designPoint;
        return false;
    }
};

class SceneManager {
  public:
    static SceneManager& instance();

    // View and display settings.
    RenderView* getView() const { return view_.get(); }
    void setView(RenderView* view) { view_ = view; }
    void setDisplayStats(bool on) { stats_ = on; }
    bool displayStats() const { return stats_; }
    /// Seconds per frame the loop aims at (1/60).
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }
    /// The design size (640 x 1136) once the view has a design resolution.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// Window pixels to design points.
    Vec2 convertToGL(Vec2 viewPoint) const;

    // Scenes. Each takes a new scene object; the replaced or popped scene is released.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    /// Fades the old scene to black in the first half and the new one in from black in the second;
    /// no touches are taken meanwhile. When it starts the new scene becomes the running one (its
    /// actions and updates run from then) and the old one stops, only drawn until it is black.
    void replaceSceneWithFade(float duration, Scene* scene);
    /// The scene beneath is paused (no actions, updates, touches; not drawn) until popped back to.
    void pushScene(Scene* scene);
    /// A push through the same fade as replaceSceneWithFade: the covered scene fades to black and
    /// stays paused beneath; the new one fades in from black. No touches are taken meanwhile.
    void pushSceneWithFade(float duration, Scene* scene);
    void popScene();
    Scene* getRunningScene() const;
    /// Bottom first.
    std::vector<Scene*> sceneStack() const;
    bool isInTransition() const;

    // The frame loop. While stopped, runFrame only runs main-thread tasks: nothing moves or draws.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// One frame of dt seconds (the host passes the animation interval).
    void runFrame(double dt);
    uint64_t frameCount() const { return frames_; }
    /// Simulated seconds summed over the frames run.
    double totalTime() const { return time_; }

    // Input, queued and dispatched at the start of the next frame. Points in window pixels.
    void touchBegan(int id, Vec2 viewPoint);
    void touchMoved(int id, Vec2 viewPoint);
    void touchEnded(int id, Vec2 viewPoint);
    void touchCancelled(int id, Vec2 viewPoint);
    /// Called for every queued touch as it is taken from the queue at the start of a frame (also
    /// during a fade, when nothing takes it), with the phase as in Overlay::onTouch and the point in
    /// window pixels. frameCount() is already that frame's. Empty function: none.
    void setInputObserver(std::function<void(int phase, int id, Vec2 viewPoint)> observer) {
        inputObserver_ = std::move(observer);
    }

    /// Queues a task for the start of the next frame; safe to call from any thread.
    void runOnMainThread(std::function<void()> task);

    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }
    void addOverlay(Overlay* overlay);
    void removeOverlay(Overlay* overlay);

    /// Ends every scene and clears the stack, the actions, the schedules, the listeners and the pool.
    void reset();

  private:
    struct Change {
        enum Kind { Run, Replace, ReplaceFade, Push, PushFade, Pop } kind;
        Ptr<Scene> scene;
        float duration = 0;
    };
    struct InputEvent {
        int phase;
        int id;
        Vec2 view;
    };
    void applyChanges();
    void applyChange(Change& c);
    void dispatchInput();
    void drawFrame();
    void updateTransition(double dt);

    Ptr<RenderView> view_;
    bool stats_ = false;
    double interval_ = 1.0 / 60.0;
    float contentScale_ = 1.f;
    std::vector<Ptr<Scene>> stack_;
    std::vector<Change> pending_;
    std::vector<InputEvent> input_;
    std::function<void(int, int, Vec2)> inputObserver_;
    std::vector<Touch> touches_;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    std::vector<Overlay*> overlays_;
    Renderer* renderer_ = nullptr;
    bool animating_ = true;
    uint64_t frames_ = 0;
    double time_ = 0;

    // Fade transition state.
    Ptr<Scene> incoming_;
    Ptr<Scene> outgoing_;
    double fadeDuration_ = 0, fadeElapsed_ = 0;
    bool fading_ = false, swapped_ = false;
    bool fadeKeepsOutgoing_ = false;  // a pushed fade: the covered scene stays on the stack
};

}  // namespace engine
