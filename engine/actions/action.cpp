#include "engine/actions/action.h"

#include <algorithm>

namespace engine {

namespace {

// Sums of frame steps (1/60 s) carry rounding error; a step that reaches its duration to within this
// margin counts as finished, so a chain ends on the frame where the exact sum would reach it.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

double IntervalAction::advance(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    bool finished = elapsed_ >= duration_ - kTimeEpsilon;
    double t = finished || duration_ <= 0 ? 1.0 : std::min(1.0, elapsed_ / duration_);
    // Mark done before applying: apply may reach code (an animation frame change) that asks isDone.
    done_ = finished;
    if (target_) apply(float(t));
    return finished ? std::max(0.0, elapsed_ - duration_) : 0.0;
}

void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

double InstantAction::advance(double dt) {
    if (!done_) {
        // Done first: the call-back may stop or restart the action that holds this one.
        done_ = true;
        execute();
    }
    return dt;
}

}  // namespace engine
