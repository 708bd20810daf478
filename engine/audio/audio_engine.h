// The audio interface: one background music track by path, any number of effects by path, and the two
// volumes (0..1). A missing file is silent.
#pragma once

#include <string>

namespace engine {

class AudioEngine {
  public:
    virtual ~AudioEngine() = default;
    /// Starting a track replaces the one playing.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    /// Stops the music; with releaseData false its data stays loaded for a later start.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual bool isBackgroundMusicPlaying() = 0;
    /// One-shot unless loop; returns an effect id (0 when nothing plays).
    virtual unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual float getBackgroundMusicVolume() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getEffectsVolume() = 0;
    virtual void setEffectsVolume(float volume) = 0;

    /// The host holds the sound output while the app is not in front (a minimised window, a hidden
    /// page) and gives it back: what plays stops where it is and goes on at resume, and music or an
    /// effect started meanwhile waits for the resume too. Kept apart from the game's own music state:
    /// isBackgroundMusicPlaying() and the music path do not change. Pausing twice is pausing once.
    virtual void pauseOutput() { outputPaused_ = true; }
    virtual void resumeOutput() { outputPaused_ = false; }
    bool isOutputPaused() const { return outputPaused_; }

  protected:
    bool outputPaused_ = false;
};

}  // namespace engine
