// The game on the engine's null backends, for headless tests, tools and benchmarks: an in-memory
// store, recording audio and plug-in, and the null renderer, installed into the engine. Creating one
// ends whatever an earlier run left (scenes, GameConfig, textures, the gold flag) so a run starts from
// nothing; destroying it tears the same down and puts the engine's stand-ins back. One at a time.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/audio/recording_audio.h"
#include "engine/render/null_renderer.h"
#include "engine/services/recording_services.h"
#include "engine/store/memory_store.h"

struct NullBackends {
    /// `preset` is written into the store first (booleans as 0 / 1), without counting as writes.
    explicit NullBackends(const std::map<std::string, int>& preset = {});
    ~NullBackends();
    NullBackends(const NullBackends&) = delete;
    NullBackends& operator=(const NullBackends&) = delete;

    engine::MemoryStore store;
    engine::RecordingAudio audio;
    engine::CallLog calls;
    engine::RecordingServices services{calls};
    engine::RecordingAds ads{calls};
    engine::NullRenderer renderer;
};
