// Audio for a browser page: a page may start sound only after a touch or a click, so the real
// engine (SDL_mixer on the page's audio context) is opened on the first gesture. Until then the
// volumes and the music asked for are kept, and the music starts at the gesture instead of being
// lost; effects asked for before it are not heard (there is nothing to hear them with).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_engine.h"

namespace webhost {

class GestureAudio : public engine::AudioEngine {
  public:
    /// Opens the device and plays what is pending. Call from the handling of a touch or click.
    void unlock();
    bool unlocked() const { return inner_ != nullptr; }

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    bool isBackgroundMusicPlaying() override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    float getBackgroundMusicVolume() override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;
    float getEffectsVolume() override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;

  private:
    std::unique_ptr<engine::AudioEngine> inner_;
    std::string music_;  // asked for before the gesture, empty when none (or stopped)
    bool musicLoop_ = false;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
};

}  // namespace webhost
