// An audio engine that plays nothing and logs every call (tests, headless runs).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"

namespace engine {

struct AudioCall {
    enum Kind {
        PlayMusic,
        StopMusic,
        PlayEffect,
        StopAllEffects,
        Preload,
        SetMusicVolume,
        SetEffectsVolume
    } kind;
    std::string path;
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
    float volume = 0;          // the volume set (SetMusicVolume / SetEffectsVolume)
    float effectsVolume = 1;   // the effects volume in force when an effect was played
    bool releaseData = false;  // StopMusic: whether the track's data was to be released
};

class RecordingAudio : public AudioEngine {
  public:
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    bool isBackgroundMusicPlaying() override { return musicPlaying_; }
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    float getBackgroundMusicVolume() override { return musicVolume_; }
    void setBackgroundMusicVolume(float v) override;
    float getEffectsVolume() override { return effectsVolume_; }
    void setEffectsVolume(float v) override;

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    /// Paths of the effects played, in order.
    std::vector<std::string> effectPaths() const;
    const std::string& currentMusic() const { return music_; }
    bool musicLoops() const { return musicLoop_; }

  private:
    std::vector<AudioCall> calls_;
    std::string music_;
    bool musicLoop_ = false, musicPlaying_ = false;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
    unsigned nextId_ = 1;
};

}  // namespace engine
