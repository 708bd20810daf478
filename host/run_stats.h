// --stats: what a run cost, printed on standard error when it ends: the time from start-up to the
// first drawn frame, the CPU time of each frame, what the last frame drew, where a window's pictures
// were decoded and the peak memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SdlRenderer;
class NullRenderer;
}  // namespace engine

namespace host {

class RunStats {
  public:
    /// Off, frameDrawn() keeps nothing: a long run without --stats (an autoplay soak of hours) must not
    /// grow by a figure a frame.
    explicit RunStats(bool recording = true) : recording_(recording) {}
    /// Call once a frame has been drawn (presented, in a window).
    void frameDrawn();
    /// The lines --stats prints; `window` is the window's renderer or null when headless.
    std::vector<std::string> report(const engine::SdlRenderer* window,
                                    const engine::NullRenderer& null) const;

  private:
    bool recording_;
    double firstFrameMs_ = -1;
    double lastCpuMs_ = -1;
    std::vector<double> cpuMs_;  // CPU time of the whole process (every thread) per frame after the first
};

/// Milliseconds since the program started (measured from before main).
double msSinceStart();
/// CPU time of the whole process so far, every thread, in milliseconds.
double processCpuMs();

}  // namespace host
