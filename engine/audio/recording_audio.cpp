/*
 * Stands in for a real audio output: each command is appended to a log with its arguments, and
 * just enough state is kept to answer the queries as if sound were playing. Paths of music and
 * effects are also passed to Assets::record. Clearing the log leaves the volumes, the current
 * track and the id counter alone.
 */
#include "engine/audio/recording_audio.h"

#include "engine/resources/assets.h"

namespace engine {

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
    Assets::record("music", path);
    AudioCall c{AudioCall::PlayMusic, path};
    c.loop = loop;
    calls_.push_back(c);
    music_ = path;
    musicLoop_ = loop;
    musicPlaying_ = true;
}

void RecordingAudio::stopBackgroundMusic(bool releaseData) {
    AudioCall c{AudioCall::StopMusic, {}};
    c.releaseData = releaseData;
    calls_.push_back(c);
    // An empty path is how currentMusic() reports that no track is set.
    music_.clear();
    musicLoop_ = false;
    musicPlaying_ = false;
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    Assets::record("sound", path);
    AudioCall c{AudioCall::PlayEffect, path};
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    // The volume is copied into the entry, so a later change does not alter what the log says
    // about this effect.
    c.effectsVolume = effectsVolume_;
    calls_.push_back(c);
    // Ids start at 1, which keeps 0 free for the interface's meaning of nothing played.
    return nextId_++;
}

void RecordingAudio::stopAllEffects() {
    calls_.push_back(AudioCall{AudioCall::StopAllEffects, {}});
}

void RecordingAudio::preloadEffect(const std::string& path) {
    Assets::record("sound", path);
    calls_.push_back(AudioCall{AudioCall::Preload, path});
}

void RecordingAudio::setBackgroundMusicVolume(float v) {
    AudioCall c{AudioCall::SetMusicVolume, {}};
    c.volume = v;
    calls_.push_back(c);
    musicVolume_ = v;
}

// Stored as given: the game's effect-volume facade passes its value through unclamped.
void RecordingAudio::setEffectsVolume(float v) {
    AudioCall c{AudioCall::SetEffectsVolume, {}};
    c.volume = v;
    c.effectsVolume = v;
    calls_.push_back(c);
    effectsVolume_ = v;
}

// An effect played twice is listed twice; preloads are left out.
std::vector<std::string> RecordingAudio::effectPaths() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.kind == AudioCall::PlayEffect) out.push_back(c.path);
    return out;
}

}  // namespace engine
