// The gameplay scene's per-frame cost and the cost of a tap: updateGame with 110 resting ducks and
// during a full-board fall (world step included), and the first and second tap on a 110-duck group.
// Headless: null renderer, in-memory store, recording audio and plug-in, the build's generated assets.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "app/NullBackends.h"
#include "board/DuckNode.h"
#include "board/WorldElement.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/director/scene_manager.h"
#include "engine/platform.h"
#include "engine/render/null_renderer.h"
#include "engine/resources/assets.h"
#include "engine/services/recording_services.h"
#include "engine/store/memory_store.h"
#include "game/scene_probe.h"
#include "gameplay/FizzwingScene.h"
#include "state/GameConfig.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
using Probe = FizzwingSceneProbe;

/// The engine and game state a gameplay scene needs, without the title path.
struct Headless {
    NullBackends backends;

    Headless() {
        auto& manager = engine::SceneManager::instance();
        manager.setView(engine::RenderView::create("bench", {640, 1136}));
        manager.getView()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::ShowAll);
        // The generated assets sit beside the bench folder in the build tree.
        char exe[PATH_MAX] = {};
        if (readlink("/proc/self/exe", exe, sizeof exe - 1) > 0) {
            std::string dir(exe);
            dir = dir.substr(0, dir.rfind('/'));
            engine::Assets::setRoot(dir + "/../assets");
        }
        engine::Random::setFixedSeed(7);
        GameConfig::createSingleton();
        GameConfig::getSingleton().configuration();
        GameConfig::getSingleton().setCurrBigLevel(1);
        GameConfig::getSingleton().setCurrLevel(1);
    }
};

/// A scene on a board of `colourOf(row, column)`, run until every duck rests on its cell.
template <class ColourOf>
FizzwingScene* settledScene(ColourOf colourOf) {
    WorldElement::Layout layout;
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 10; ++c) layout[size_t(r)][size_t(c)] = colourOf(r, c);
    WorldElement::setPendingLayout(layout);
    engine::SceneManager::instance().runWithScene(FizzwingScene::createScene());
    auto* scene = FizzwingScene::instance();
    auto resting = [&] {
        if (!scene->round().boardActive || scene->liveDucks().empty()) return false;
        for (DuckNode* d : scene->liveDucks()) {
            const engine::Vec2 p = d->boardPosition();
            if (d->movingVertically || d->movingHorizontally || p.x != float(d->targetX) ||
                p.y != float(d->targetY))
                return false;
        }
        return true;
    };
    for (int i = 0; i < 900 && !resting(); ++i) engine::SceneManager::instance().runFrame(kFrame);
    return scene;
}

void UpdateGameResting(benchmark::State& state) {
    Headless engine;
    // Columns of one colour: pairs everywhere, so the round never ends.
    FizzwingScene* scene = settledScene([](int, int c) { return c % 5; });
    if (scene->liveDucks().size() != 110) state.SkipWithError("board not full");
    for (auto _ : state) scene->updateGame(kFrame);
    state.counters["ducks"] = double(scene->liveDucks().size());
    state.counters["contacts"] = double(Probe::world(*scene)->GetContactCount());
}
BENCHMARK(UpdateGameResting)->Unit(benchmark::kMicrosecond);

void UpdateGameFullBoardFall(benchmark::State& state) {
    Headless engine;
    FizzwingScene* scene = settledScene([](int, int c) { return c % 5; });
    // Every duck 400 units above its cell, falling as after a hop (0, 1, 2 ... 9 units a frame).
    auto lift = [&] {
        for (DuckNode* d : scene->liveDucks()) {
            d->moveBodyTo(float(d->targetX), float(d->targetY) + 400.f);
            d->accelerating = true;
            d->verticalSpeed = 0.f;
            d->movingVertically = true;
        }
    };
    lift();
    int frames = 0;
    for (auto _ : state) {
        scene->updateGame(kFrame);
        if (++frames == 50) {  // still in the air after 50 frames (about 370 units fallen)
            state.PauseTiming();
            lift();
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(UpdateGameFullBoardFall)->Unit(benchmark::kMicrosecond);

void UpdateGameArrival(benchmark::State& state) {
    Headless engine;
    FizzwingScene* scene = settledScene([](int, int c) { return c % 5; });
    // A new board every 150 frames: 110 fresh (awake) bodies slide to their columns, then fall at 12
    // units a frame, the top row from about 3000 units.
    auto newBoard = [&] { Probe::dropNewBoard(*scene); };
    newBoard();
    int frames = 0;
    for (auto _ : state) {
        scene->updateGame(kFrame);
        if (++frames == 150) {
            state.PauseTiming();
            newBoard();
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(UpdateGameArrival)->Unit(benchmark::kMicrosecond);

engine::Touch touchOn(DuckNode* d) {
    engine::Touch t;
    t.location_ = d->boardPosition() * 2.f;
    return t;
}

void FirstTapOn110DuckGroup(benchmark::State& state) {
    Headless engine;
    FizzwingScene* scene = settledScene([](int, int) { return 0; });
    if (scene->liveDucks().size() != 110) state.SkipWithError("board not full");
    DuckNode* tapped = scene->duckAt(5, 5);
    for (auto _ : state) {
        state.PauseTiming();
        Probe::clearAllSelection(*scene);
        for (DuckNode* d : scene->liveDucks()) d->moveBodyTo(float(d->targetX), float(d->targetY));
        // As in play, the world has stepped since the bodies last moved.
        Probe::world(*scene)->Step(0.03f, 8, 1);
        engine::Touch t = touchOn(tapped);
        engine::TouchEvent e;
        state.ResumeTiming();
        scene->onTouchBegan(&t, &e);
    }
    state.counters["selected"] = double(scene->round().selectionCount);
}
BENCHMARK(FirstTapOn110DuckGroup)->Unit(benchmark::kMicrosecond);

void PopOf110DuckGroup(benchmark::State& state) {
    Headless engine;
    FizzwingScene* scene = settledScene([](int, int) { return 0; });
    const std::vector<DuckNode*> board = scene->liveDucks();
    DuckNode* tapped = scene->duckAt(5, 5);
    int popped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Back to a fresh selection of the whole board: the popped ducks are still alive until the
        // next frame update, so they only need to return to the grid and the live list.
        Probe::ducks(*scene) = board;
        for (DuckNode* d : board) {
            d->popScheduled = false;
            d->moveBodyTo(float(d->targetX), float(d->targetY));
            Probe::cell(*scene, d->row, d->column) = d;
        }
        Probe::round(*scene).phase = BoardPhase::Idle;
        Probe::clearAllSelection(*scene);
        engine::Touch t = touchOn(tapped);
        engine::TouchEvent e;
        scene->onTouchBegan(&t, &e);  // the first tap
        Probe::world(*scene)->Step(0.03f, 8, 1);
        t = touchOn(tapped);
        state.ResumeTiming();
        scene->onTouchBegan(&t, &e);  // the second tap: pop
        state.PauseTiming();
        popped = int(board.size() - scene->liveDucks().size());
        state.ResumeTiming();
    }
    state.counters["popped"] = double(popped);
}
BENCHMARK(PopOf110DuckGroup)->Unit(benchmark::kMicrosecond);

}  // namespace
