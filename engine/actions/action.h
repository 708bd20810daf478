// Timed actions. An action runs on one target node; the action manager advances it once per frame.
//
// Timing: interval actions accumulate elapsed time (in double precision) and apply progress
// min(1, elapsed / duration) each frame. Composite actions hand the time left over by a finished step
// to the next step within the same frame, so a chain D1..Dk ends on the first frame at which the total
// elapsed time >= D1 + ... + Dk. Instant actions run when reached.
#pragma once

#include "engine/core/ref.h"

namespace engine {

class Node;

class Action : public RefCounted {
  public:
    /// Binds the action to its target and captures start values (move-to and scale-to start from the
    /// node's value at this moment, not at creation).
    virtual void startWithTarget(Node* target);
    /// Advances by dt seconds and returns the part of dt left over after the action finished
    /// (0 while it is still running).
    virtual double advance(double dt) = 0;
    virtual bool isDone() const = 0;
    /// Called once when the action leaves the manager (finished or stopped).
    virtual void stop() { target_ = nullptr; }
    /// Total duration in seconds; a negative value means endless.
    virtual double duration() const = 0;
    /// A fresh, unstarted copy.
    virtual Action* clone() const = 0;
    /// The reverse action (fresh, unstarted); actions without a meaningful reverse return a clone.
    virtual Action* reverse() const { return clone(); }

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

  protected:
    Node* target_ = nullptr;  // not retained: the manager keeps the target alive while it runs
    int tag_ = -1;
};

/// An action with a fixed duration, applying progress t in [0, 1].
class IntervalAction : public Action {
  public:
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return done_; }
    double duration() const override { return duration_; }
    double elapsed() const { return elapsed_; }

  protected:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    /// Applies progress t (0..1) to the target.
    virtual void apply(float t) = 0;

    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

/// An action that happens at once when reached.
class InstantAction : public Action {
  public:
    /// Re-arms the action, so a repeated sequence runs it again each time round.
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return done_; }
    double duration() const override { return 0; }

  protected:
    virtual void execute() = 0;
    bool done_ = false;
};

}  // namespace engine
