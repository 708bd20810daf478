// The audio engine on SDL_mixer: one music stream by asset path, effects as cached chunks mixed on
// many channels at once. Without an audio device it keeps the volumes and plays nothing.
#pragma once

#include <map>
#include <string>

#include "engine/audio/audio_engine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudio : public AudioEngine {
  public:
    /// Effects mixed at once; a large group pops one duck every 0.1 s and each pop sound overlaps.
    static constexpr int kChannels = 48;

    /// Opens the device (SDL's audio subsystem is initialised here if it is not yet).
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    bool isBackgroundMusicPlaying() override;
    /// pitch is ignored (the game plays every effect at 1.0); pan -1 (left) .. 1 (right); gain 0..1.
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    float getBackgroundMusicVolume() override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;
    float getEffectsVolume() override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;
    /// Pauses every channel and the music in the mixer (the device keeps running, silent).
    void pauseOutput() override;
    void resumeOutput() override;

    /// False when no device could be opened (everything is then silent).
    bool open() const { return open_; }
    /// Chunks decoded so far (a path is decoded once, also when it failed).
    size_t cachedEffects() const { return chunks_.size(); }

  private:
    Mix_Chunk* chunk(const std::string& path);

    bool open_ = false;
    bool ownsSubsystem_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // null for a file that is missing or undecodable
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
};

}  // namespace engine
