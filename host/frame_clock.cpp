#include "frame_clock.h"

#include <algorithm>
#include <cmath>

namespace host {

int FrameClock::advance(double elapsed) {
    if (!(elapsed > 0)) return 0;  // also a clock that went back, or NaN
    // A display at the game's rate jitters around the interval: such a frame is exactly one step.
    if (std::abs(elapsed - interval_) < interval_ * 0.05) elapsed = interval_;
    pending_ += std::min(elapsed, maxElapsed_);
    int steps = 0;
    while (pending_ >= interval_ - 1e-9 && steps < maxSteps_) {
        pending_ -= interval_;
        ++steps;
    }
    // Still behind after the most a frame may run: the rest is dropped, not carried into a burst.
    if (steps == maxSteps_) pending_ = 0;
    return steps;
}

}  // namespace host
