#include "headless.h"

#include "engine/core/random.h"
#include "engine/director/render_view.h"
#include "engine/director/scene_manager.h"
#include "engine/platform.h"
#include "engine/resources/assets.h"
#include "engine/resources/texture_cache.h"
#include "services/PluginCalls.h"
#include "state/GameConfig.h"

namespace autoplay {

std::string HeadlessGame::defaultAssets() {
#ifdef LAKESHINE_ASSETS_DIR
    return LAKESHINE_ASSETS_DIR;
#else
    return {};
#endif
}

HeadlessGame::HeadlessGame(HeadlessOptions options) : options_(std::move(options)) {
    engine::SceneManager::instance().reset();
    GameConfig::destroySingleton();
    engine::TextureCache::instance().removeAllTextures();
    m_bUpdateGold = false;
    for (const auto& [key, value] : options_.store) store_.preset(key, value);

    engine::Platform p;
    p.store = &store_;
    p.audio = &audio_;
    p.services = &services_;
    p.ads = &ads_;
    p.renderer = &renderer_;
    engine::install(p);
    engine::SceneManager::instance().setRenderer(&renderer_);
    engine::Random::setFixedSeed(options_.seed);
    engine::Random::seed(options_.seed);
    engine::Assets::setRoot(options_.assets.empty() ? defaultAssets() : options_.assets);
    engine::RenderView::setDefaultFrame({640, 1136});
}

HeadlessGame::~HeadlessGame() {
    engine::SceneManager::instance().reset();
    GameConfig::destroySingleton();  // flushes into our store, which still exists
    engine::TextureCache::instance().removeAllTextures();
    engine::TextureCache::instance().purgeCachedData();
    engine::Random::clearFixedSeed();
    m_bUpdateGold = false;
    engine::install({});
}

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
    calls_.clear();
    audio_.clearCalls();
}

}  // namespace autoplay
