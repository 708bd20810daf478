// SoundManager: the game's facade over the engine's music and effect volumes (0 silent .. 1 full). The
// volume operations are static and act on the engine's audio only; nothing is stored, so a restart
// plays at the engine's initial volumes again. Scenes play sounds on the engine's audio directly.
#pragma once

/// The clamping rule of the music volume: 0 below 0, 1 above 1, x otherwise.
float adjectVolume(float x);

class SoundManager {
  public:
    static SoundManager* createSingleton();
    static SoundManager& getSingleton();
    static SoundManager* getSingletonPtr();
    static void destroySingleton();

    /// Music volume, clamped to [0, 1].
    static void setMusicVolume(float v);
    /// Effect volume, passed through unchanged.
    static void setEffectVolume(float v);
    static float getMusicVolume();
    static float getEffectVolume();

  private:
    SoundManager() = default;
};
