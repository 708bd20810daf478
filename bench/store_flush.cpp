// The on-disk settings store: one setter's write plus its flush, as every persisted value of the game
// does. A flush runs on the main thread between frames, so its 99th percentile must stay well under a
// frame (target: below 1 ms). Each iteration is timed on its own; the counters give the median and
// the 99th percentile in microseconds. The file lives in $LAKESHINE_BENCH_DIR or the temp folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

fs::path scratchDir() {
    const char* base = std::getenv("LAKESHINE_BENCH_DIR");
    fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
    fs::path dir = root / ("lakeshine-store-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

void report(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, size_t(q * double(micros.size())))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// A store as the game leaves it after a first run: about forty keys.
void fillLikeAFirstRun(engine::SqliteStore& store) {
    for (int i = 0; i < 40; ++i) store.setInt("key_" + std::to_string(i), i);
    store.setBool("is_existed", true);
    store.flush();
}

// Runs `step` on a store in a scratch folder once per iteration, timing each step on its own; with
// pauseMs, waits that long (untimed) after each step, as other work of a frame would.
template <class Step>
void timeSteps(benchmark::State& state, bool firstRunFilled, int pauseMs, Step step) {
    fs::path dir = scratchDir();
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    {
        engine::SqliteStore store(dir.string());
        if (firstRunFilled) fillLikeAFirstRun(store);
        int round = 0;
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            step(store, round++);
            auto t1 = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            if (pauseMs > 0) {
                state.PauseTiming();
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                state.ResumeTiming();
            }
        }
    }
    report(state, micros);
    fs::remove_all(dir);
}

void setterStep(engine::SqliteStore& store, int round) {
    store.setInt("money", 8000 + round);
    store.flush();
}

void BM_SetterWriteAndFlush(benchmark::State& state) {
    timeSteps(state, true, 0, setterStep);
}
BENCHMARK(BM_SetterWriteAndFlush)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The same with a millisecond of other work between flushes, over some eight seconds: long enough for
// the background checkpoints (every 2 s) to run while the main thread flushes.
void BM_SetterFlushWhileCheckpointing(benchmark::State& state) {
    timeSteps(state, true, 1, setterStep);
}
BENCHMARK(BM_SetterFlushWhileCheckpointing)->Iterations(7000)->Unit(benchmark::kMicrosecond);

// The first-run initialisation: some forty writes, one flush.
void BM_FirstRunBatchFlush(benchmark::State& state) {
    timeSteps(state, false, 0, [](engine::SqliteStore& store, int round) {
        for (int i = 0; i < 40; ++i) store.setInt("key_" + std::to_string(i), i + round);
        store.flush();
    });
}
BENCHMARK(BM_FirstRunBatchFlush)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
