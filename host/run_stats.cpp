/*
 * Measures a run by two clocks, elapsed time and the CPU time of the process, and turns the
 * figures into text. frameDrawn() notes when the first frame came and then stores the CPU time
 * spent between one call and the next. report() leaves those samples as they are, adds counters
 * from the renderer that was used, and returns the lines for the caller to print.
 */
#include "run_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <numeric>

#include "engine/render/null_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/resources/texture_cache.h"

namespace host {

namespace {

// Initialised before main runs: the clock the first frame is measured from.
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

// The arguments go through C varargs, so a std::string must be passed as c_str() and each type
// must match its conversion. A line is cut at 255 characters.
std::string format(const char* fmt, auto... args) {
    char line[256];
    std::snprintf(line, sizeof line, fmt, args...);
    return line;
}

}  // namespace

double msSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - programStart).count();
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// N recorded frames give N - 1 figures: with CPU readings of 100, 104 and 110 ms the first call
// only sets the starting point, and the next two store 4 and 6.
void RunStats::frameDrawn() {
    if (!recording_) return;
    const double cpu = processCpuMs();
    if (firstFrameMs_ < 0) firstFrameMs_ = msSinceStart();
    // From one drawn frame to the next: the frame's logic, drawing, presenting and whatever the
    // driver's threads did for it; time spent waiting for the next frame costs no CPU.
    if (lastCpuMs_ >= 0) cpuMs_.push_back(cpu - lastCpuMs_);
    lastCpuMs_ = cpu;
}

std::vector<std::string> RunStats::report(const engine::SdlRenderer* window,
                                          const engine::NullRenderer& null) const {
    std::vector<std::string> out;
    if (firstFrameMs_ >= 0)
        out.push_back(format("stats: first frame drawn %.1f ms after start-up", firstFrameMs_));
    else
        out.push_back("stats: no frame drawn");
    // A run of one frame has no figure, and the division and back() below need at least one.
    if (!cpuMs_.empty()) {
        // Sorts a copy, since report() is const and cpuMs_ stays in frame order. For an even count
        // the median is the upper of the two middle values: 2, 3, 5, 9 gives sorted[2] = 5.
        std::vector<double> sorted = cpuMs_;
        std::sort(sorted.begin(), sorted.end());
        const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(sorted.size());
        out.push_back(
            format("stats: CPU per frame over %zu frames: median %.2f ms, mean %.2f ms, max %.2f ms",
                   sorted.size(), sorted[sorted.size() / 2], mean, sorted.back()));
    }
    if (window) {
        const auto& f = window->lastFrame();
        out.push_back(
            format("stats: draw path: %s renderer; last frame %llu quads, %llu cover nothing, %llu "
                   "texture switches, %llu draw calls; %llu textures uploaded",
                   window->backendName().c_str(), (unsigned long long)f.quads, (unsigned long long)f.culled,
                   (unsigned long long)f.switches, (unsigned long long)f.batches,
                   (unsigned long long)window->uploads()));
        if (!window->software())
            out.push_back(format(
                "stats: GPU path, last frame: %llu quads copied from cells kept where they are "
                "drawn, %llu drawn as the runs of their inked tiles (%llu of them as strips)",
                (unsigned long long)f.kept, (unsigned long long)f.trimmed, (unsigned long long)f.strips));
        const auto& cache = engine::TextureCache::instance();
        out.push_back(format(
            "stats: pictures decoded ahead of the first frame: %llu, taken by their first draw: "
            "%llu; decoded when drawn: %llu",
            (unsigned long long)cache.prefetchDecodeCount(), (unsigned long long)cache.prefetchTakenCount(),
            (unsigned long long)cache.lateDecodeCount()));
    } else {
        out.push_back(format(
            "stats: draw path: null renderer (headless); last frame %llu quads, %llu texture "
            "switches in drawing order",
            (unsigned long long)null.quadsLastFrame(), (unsigned long long)null.textureSwitchesLastFrame()));
    }
    rusage u{};
    // If the call fails, the line is left out instead of showing zero.
    if (getrusage(RUSAGE_SELF, &u) == 0)
        out.push_back(format("stats: peak resident memory %ld kB", u.ru_maxrss));
    return out;
}

}  // namespace host
