// Fixed game steps from a display's frames, for a host's loop: whatever the display's rate, the game
// advances in steps of the animation interval (board motion is counted in steps), and after a stall
// it catches up a few steps at most, never in a burst.
#pragma once

namespace host {

class FrameClock {
  public:
    /// interval and maxElapsed in seconds; maxSteps per display frame.
    explicit FrameClock(double interval, int maxSteps = 4, double maxElapsed = 0.25)
        : interval_(interval), maxSteps_(maxSteps), maxElapsed_(maxElapsed) {}
    /// The game steps to run for a display frame that came `elapsed` seconds after the previous one.
    int advance(double elapsed);
    /// Forgets time owed (after a pause: the next frame counts from nothing).
    void reset() { pending_ = 0; }
    double interval() const { return interval_; }
    /// Seconds until the next step is owed (for a loop that sleeps between steps).
    double untilNext() const { return pending_ < interval_ ? interval_ - pending_ : 0; }

  private:
    double interval_;
    int maxSteps_;
    double maxElapsed_;
    double pending_ = 0;
};

}  // namespace host
