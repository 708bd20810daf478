#include "app/NullBackends.h"

#include "engine/core/random.h"
#include "engine/director/scene_manager.h"
#include "engine/platform.h"
#include "engine/resources/texture_cache.h"
#include "more/DailyLake.h"
#include "more/Stats.h"
#include "services/PluginCalls.h"
#include "state/GameConfig.h"

NullBackends::NullBackends(const std::map<std::string, int>& preset) {
    for (const auto& [key, value] : preset) store.preset(key, value);
    engine::Platform p;
    p.store = &store;
    p.audio = &audio;
    p.services = &services;
    p.ads = &ads;
    p.renderer = &renderer;
    engine::install(p);
    // Installed first, so a GameConfig left by an earlier run flushes into this store on its way out;
    // the counters start again after it.
    engine::SceneManager::instance().reset();
    daily::resetProcessState();
    stats::current() = stats::Tally{};
    GameConfig::destroySingleton();
    engine::TextureCache::instance().removeAllTextures();
    store.resetCounters();
    m_bUpdateGold = false;
    engine::SceneManager::instance().setRenderer(&renderer);
}

NullBackends::~NullBackends() {
    engine::SceneManager::instance().reset();
    daily::resetProcessState();
    stats::current() = stats::Tally{};
    GameConfig::destroySingleton();  // flushes into our store, which still exists
    engine::TextureCache::instance().removeAllTextures();
    engine::TextureCache::instance().purgeCachedData();
    engine::Random::clearFixedSeed();
    m_bUpdateGold = false;
    engine::install({});  // our backends die with us
}
