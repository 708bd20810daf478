// The state of a running session as one JSON object (the `dump` of a script).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>
#include <vector>

#include "recorders.h"

namespace engine {
class SqliteStore;
class LocalAds;
}  // namespace engine

namespace host {

/// What a dump reads besides the engine's singletons.
struct DumpSources {
    const engine::SqliteStore* store = nullptr;
    RecordedAudio* audio = nullptr;
    engine::CallLog* calls = nullptr;
    const engine::LocalAds* ads = nullptr;
    const ObservingRenderer* sprites = nullptr;
};

/// The class name of a dynamic type, demangled ("HelloWorld").
std::string className(const std::type_info& type);

/// Builds the dump. The audio effects and the plug-in calls are those since the previous dump (they
/// are taken from the logs). With withSprites, adds the sprites of the last frame drawn.
nlohmann::json dumpState(DumpSources& src, bool withSprites);

}  // namespace host
