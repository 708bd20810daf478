// The action set. Every create() returns an autoreleased action (hand it to Node::runAction or put it
// in a composite). Durations are seconds, positions design points, angles degrees (clockwise).
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/action.h"
#include "engine/core/animation.h"
#include "engine/core/types.h"

namespace engine {

class MoveTo : public IntervalAction {
  public:
    static MoveTo* create(double duration, Vec2 to);
    void startWithTarget(Node* target) override;
    Action* clone() const override;

  protected:
    MoveTo(double d, Vec2 to) : IntervalAction(d), to_(to) {}
    void apply(float t) override;
    Vec2 from_, to_;
};

class MoveBy : public IntervalAction {
  public:
    static MoveBy* create(double duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
    Action* reverse() const override;

  protected:
    MoveBy(double d, Vec2 delta) : IntervalAction(d), delta_(delta) {}
    void apply(float t) override;
    Vec2 from_, delta_;
};

class ScaleTo : public IntervalAction {
  public:
    static ScaleTo* create(double duration, float scale);
    static ScaleTo* create(double duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    Action* clone() const override;

  protected:
    ScaleTo(double d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
    void apply(float t) override;
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class RotateBy : public IntervalAction {
  public:
    static RotateBy* create(double duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
    Action* reverse() const override;

  protected:
    RotateBy(double d, float delta) : IntervalAction(d), delta_(delta) {}
    void apply(float t) override;
    float from_ = 0, delta_;
};

class RotateTo : public IntervalAction {
  public:
    static RotateTo* create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    Action* clone() const override;

  protected:
    RotateTo(double d, float to) : IntervalAction(d), to_(to) {}
    void apply(float t) override;
    float from_ = 0, to_;
};

/// Opacity from its value at start to `opacity` (0..255).
class FadeTo : public IntervalAction {
  public:
    static FadeTo* create(double duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    Action* clone() const override;

  protected:
    FadeTo(double d, uint8_t to) : IntervalAction(d), to_(to) {}
    void apply(float t) override;
    uint8_t from_ = 255, to_;
};

/// Fade to 255.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(double duration);
    Action* clone() const override;
    Action* reverse() const override;

  protected:
    explicit FadeIn(double d) : FadeTo(d, 255) {}
};

/// Fade to 0.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(double duration);
    Action* clone() const override;
    Action* reverse() const override;

  protected:
    explicit FadeOut(double d) : FadeTo(d, 0) {}
};

class DelayTime : public IntervalAction {
  public:
    static DelayTime* create(double duration);
    Action* clone() const override;

  protected:
    explicit DelayTime(double d) : IntervalAction(d) {}
    void apply(float) override {}
};

/// Shows the frames of an animation on its target sprite. The first frame shows as soon as it starts.
class Animate : public IntervalAction {
  public:
    /// Null when animation is null.
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
    /// The frames in reverse order.
    Action* reverse() const override;
    Animation* animation() const { return animation_.get(); }

  protected:
    explicit Animate(Animation* a);
    void apply(float t) override;
    Ptr<Animation> animation_;
    int shown_ = -1;
};

class CallFunc : public InstantAction {
  public:
    static CallFunc* create(std::function<void()> fn);
    Action* clone() const override;

  protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void execute() override;
    std::function<void()> fn_;
};

class Show : public InstantAction {
  public:
    static Show* create();
    Action* clone() const override;
    Action* reverse() const override;

  protected:
    void execute() override;
};

class Hide : public InstantAction {
  public:
    static Hide* create();
    Action* clone() const override;
    Action* reverse() const override;

  protected:
    void execute() override;
};

/// Sets the target's position at once.
class Place : public InstantAction {
  public:
    static Place* create(Vec2 p);
    Action* clone() const override;

  protected:
    explicit Place(Vec2 p) : p_(p) {}
    void execute() override;
    Vec2 p_;
};

/// Removes the target from its parent (with clean-up); the node lives until the frame ends.
class RemoveSelf : public InstantAction {
  public:
    static RemoveSelf* create();
    Action* clone() const override;

  protected:
    void execute() override;
};

/// Runs its steps one after another on the same target.
class Sequence : public Action {
  public:
    /// Null entries are skipped; an empty sequence finishes at once.
    static Sequence* create(std::initializer_list<Action*> steps);
    static Sequence* create(const std::vector<Action*>& steps);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return index_ >= steps_.size(); }
    void stop() override;
    double duration() const override;
    Action* clone() const override;
    /// The steps reversed, each reversed.
    Action* reverse() const override;

  protected:
    std::vector<Ptr<Action>> steps_;
    size_t index_ = 0;
};

/// Runs its children together; ends with the longest.
class Spawn : public Action {
  public:
    static Spawn* create(std::initializer_list<Action*> children);
    static Spawn* create(const std::vector<Action*>& children);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override;
    void stop() override;
    double duration() const override;
    Action* clone() const override;
    Action* reverse() const override;

  protected:
    std::vector<Ptr<Action>> children_;
};

/// Runs the inner action `times` times back to back.
class Repeat : public Action {
  public:
    static Repeat* create(Action* inner, unsigned times);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return count_ >= times_; }
    void stop() override;
    double duration() const override;
    Action* clone() const override;
    Action* reverse() const override;

  protected:
    Ptr<Action> proto_, current_;
    unsigned times_ = 0, count_ = 0;
};

/// Runs the inner action again and again until stopped.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(Action* inner);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    double duration() const override { return -1; }
    Action* clone() const override;
    Action* reverse() const override;

  protected:
    Ptr<Action> proto_, current_;
};

}  // namespace engine
