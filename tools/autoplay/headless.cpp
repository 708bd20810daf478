/*
 * Runs the whole game without a window. The constructor fixes the seed, asset root and default
 * frame before launch() starts the application; after that, time moves only through frames(), one
 * 1/60 s step per call to the scene manager.
 */
#include "headless.h"

#include "engine/core/random.h"
#include "engine/director/render_view.h"
#include "engine/director/scene_manager.h"
#include "engine/resources/assets.h"

namespace autoplay {

std::string HeadlessGame::defaultAssets() {
#ifdef LAKESHINE_ASSETS_DIR
    return LAKESHINE_ASSETS_DIR;
#else
    return {};
#endif
}

// options_ is declared ahead of backends_, so it already holds the moved-in options when
// options_.store is read here.
HeadlessGame::HeadlessGame(HeadlessOptions options)
    : options_(std::move(options)), backends_(options_.store) {
    engine::Random::setFixedSeed(options_.seed);
    engine::Random::seed(options_.seed);
    engine::Assets::setRoot(options_.assets.empty() ? defaultAssets() : options_.assets);
    engine::RenderView::setDefaultFrame({640, 1136});
}

HeadlessGame::~HeadlessGame() = default;  // the backends tear the engine and the game state down

bool HeadlessGame::launch() {
    if (launched_) return true;
    launched_ = true;
    (void)app_.surfaceAttributes();
    const bool ok = app_.didFinishLaunching();
    frames(1);
    return ok;
}

bool HeadlessGame::frames(int n) {
    for (int i = 0; i < n; ++i) engine::SceneManager::instance().runFrame(1.0 / 60.0);
    return true;
}

void HeadlessGame::levelDone() {
    backends_.calls.clear();
    backends_.audio.clearCalls();
}

}  // namespace autoplay
