/*
 * Collects the session's state into one JSON object: the scene manager's scenes and clock, the
 * saved values, the audio and plug-in logs, the inspectors' views and, on request, the last
 * frame's sprites. A null pointer in DumpSources yields null or an empty container for its part,
 * not an error. Dumping changes the logs, since the audio calls are cleared and the plug-in calls
 * taken, so a second dump shows only what came after the first.
 */
#include "dump.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/DumpViews.h"
#include "engine/director/scene_manager.h"
#include "engine/services/local_services.h"
#include "engine/store/sqlite_store.h"

namespace host {

std::string className(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the pointer must release it with std::free, not
    // delete. When it fails, the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

namespace {

// Single-precision values printed as doubles show float noise (1.4499999284744263): rounded to what a
// reader compares, a thousandth of a point and a ten-thousandth of scale.
double rounded(float v, double perUnit) {
    // With perUnit 1e4, 1.4499999284744263 becomes 14499.999..., rounds to 14500 and prints as
    // 1.45.
    return std::round(double(v) * perUnit) / perUnit;
}

nlohmann::json sceneName(const engine::Scene* scene) {
    // The null test has to come first: typeid on a dereferenced null pointer throws
    // std::bad_typeid.
    if (!scene) return nullptr;
    return className(typeid(*scene));
}

}  // namespace

nlohmann::json dumpState(DumpSources& src, bool withSprites) {
    using nlohmann::json;
    auto& sm = engine::SceneManager::instance();
    json out;
    out["frame"] = sm.frameCount();
    out["time"] = sm.totalTime();
    out["scene"] = sceneName(sm.getRunningScene());
    json stack = json::array();
    for (const engine::Scene* s : sm.sceneStack()) stack.push_back(sceneName(s));
    out["stack"] = stack;
    out["transition"] = sm.isInTransition();
    out["config"] = inspect::config();

    json store = json::object();
    if (src.store)
        for (const auto& [key, value] : src.store->values()) store[key] = value;
    out["store"] = store;

    json audio;
    if (src.audio) {
        engine::RecordingAudio& log = src.audio->log();
        audio["music"] = log.currentMusic().empty() ? json(nullptr) : json(log.currentMusic());
        audio["musicLoop"] = log.musicLoops();
        audio["musicVolume"] = log.getBackgroundMusicVolume();
        audio["effectVolume"] = log.getEffectsVolume();
        audio["effects"] = log.effectPaths();
        audio["paused"] = src.audio->isOutputPaused();  // the host holds the output (background)
        // Must stay after the effects are copied above, or they would be lost from this dump.
        log.clearCalls();
    }
    out["audio"] = audio;

    json services;
    services["calls"] = src.calls ? src.calls->take() : std::vector<std::string>{};
    const std::string banner = src.ads ? src.ads->shownBanner() : std::string();
    services["banner"] = banner.empty() ? json(nullptr) : json(banner);
    out["services"] = services;

    out["stats"] = inspect::stats();
    // Outside the daily lake the key is left out altogether, not set to null; the board below
    // works the same way.
    if (json d = inspect::daily(); !d.is_null()) out["daily"] = d;

    json board = inspect::board();
    if (!board.is_null()) out["board"] = board;

    if (withSprites) {
        json sprites = json::array();
        if (src.sprites) {
            for (const DrawnSprite& d : src.sprites->lastFrame()) {
                sprites.push_back(
                    {{"image", d.image},
                     {"cell", {d.cell.origin.x, d.cell.origin.y, d.cell.size.width, d.cell.size.height}},
                     {"pos", {rounded(d.pos.x, 1e3), rounded(d.pos.y, 1e3)}},
                     {"scale", rounded(d.scale, 1e4)},
                     {"opacity", d.opacity}});
            }
        }
        out["sprites"] = sprites;
    }
    return out;
}

}  // namespace host
