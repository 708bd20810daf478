/*
 * Builds the objects the game runs on and connects them to the engine. The constructor makes the
 * store, services and ads with their logging wrappers; playThrough then adds the audio, createGame
 * installs everything and makes the view, and uninstall puts an empty platform back before the
 * objects go. The two free functions work on whatever view the scene manager holds at the time.
 */
#include "game_backends.h"

#include "engine/director/scene_manager.h"
#include "engine/platform.h"
#include "hint/Hint.h"
#include "solver/hint_provider.h"

namespace host {

namespace {

/// The game's pictures for the local ads stand-ins (drawn by the asset generator in one sheet).
engine::LocalAds::Art standInArt() {
    const char* sheet = "image/standin.png";
    engine::LocalAds::Art art;
    art.banner = {sheet, {0, 0, 640, 48}};
    // The three cards lie side by side, 440 wide: card 2 starts at x = 880.
    for (int i = 0; i < 3; ++i) art.card[i] = {sheet, {440.f * float(i), 48, 440, 360}};
    art.loading = {sheet, {0, 408, 400, 96}};
    return art;
}

}  // namespace

// Members are built in the order the header declares them, so the store exists before its
// connection is used and each wrapper after what it refers to.
GameBackends::GameBackends(const std::string& dataDir, bool adsEnabled)
    : store(std::make_unique<engine::SqliteStore>(dataDir)),
      services(std::make_unique<engine::LocalServices>(store->connection())),
      ads(std::make_unique<engine::LocalAds>(adsEnabled)),
      loggedServices(std::make_unique<LoggedServices>(*services, calls)),
      loggedAds(std::make_unique<LoggedAds>(*ads, calls)) {
    services->setArt({{"image/standin.png", {0, 504, 560, 640}}, {"image/goldnum.png", {0, 24, 24, 34}}});
    ads->setArt(standInArt());
}

GameBackends::~GameBackends() = default;

std::unique_ptr<AppDelegate> GameBackends::createGame(engine::Size frame, bool hintsOnWorker,
                                                      engine::RenderView*& view) {
    engine::Platform platform;
    platform.store = store.get();
    platform.audio = audio.get();
    platform.services = loggedServices.get();
    platform.ads = loggedAds.get();
    platform.renderer = &observer;
    // Done before the application object is made, so its constructor already finds the platform in
    // place.
    engine::install(platform);

    auto& sm = engine::SceneManager::instance();
    sm.setRenderer(&observer);
    auto app = std::make_unique<AppDelegate>();
    hint::setProvider(std::make_shared<solver::HintProvider>(hintsOnWorker));
    engine::RenderView::setDefaultFrame(frame);
    view = engine::RenderView::create("lakeshine", frame);
    view->setSurfaceAttributes(app->surfaceAttributes());
    sm.setView(view);
    return app;
}

void GameBackends::uninstall() {
    engine::install(engine::Platform{});
}

engine::Vec2 designToViewPixels(float x, float y) {
    auto* view = engine::SceneManager::instance().getView();
    // Without a view, a 640 x 1136 frame is assumed and only y is flipped: (100, 36) gives (100,
    // 1100).
    return view ? view->designToView({x, y}) : engine::Vec2{x, 1136.f - y};
}

void followFrameSize(engine::Size pixels) {
    if (auto* view = engine::SceneManager::instance().getView();
        view && pixels.width > 0 && pixels.height > 0)
        view->setFrameSize(pixels);
}

}  // namespace host
