// What a host plugs into the engine: the backends every part of the game reaches through engine::...().
#pragma once

#include "engine/audio/audio_engine.h"
#include "engine/services/services.h"
#include "engine/store/settings_store.h"

namespace engine {

class Renderer;

struct Platform {
    SettingsStore* store = nullptr;
    AudioEngine* audio = nullptr;
    GameServices* services = nullptr;
    Ads* ads = nullptr;
    Renderer* renderer = nullptr;
};

/// Installs the backends (not owned; they must outlive the engine's use).
void install(const Platform& p);
const Platform& platform();
/// The installed backends; each is never null after install (missing ones are silent stand-ins).
SettingsStore& settings();
AudioEngine& audio();
GameServices& services();
Ads& ads();

}  // namespace engine
