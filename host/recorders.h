// Decorators the host puts between the game and the real backends, so a dump can say what the game
// asked for: the audio calls, the plug-in calls (as the strings the recording plug-in logs), and the
// sprites drawn in the last frame.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/render/renderer.h"
#include "engine/services/recording_services.h"

namespace host {

/// The audio of a headless run: nobody listens, so nothing is decoded or mixed (that would cost the
/// memory of every decoded effect and a mixing thread). RecordedAudio keeps the logical state.
class SilentAudio : public engine::AudioEngine {
  public:
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic(bool) override {}
    bool isBackgroundMusicPlaying() override { return false; }
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    float getBackgroundMusicVolume() override { return 1.f; }
    void setBackgroundMusicVolume(float) override {}
    float getEffectsVolume() override { return 1.f; }
    void setEffectsVolume(float) override {}
};

/// Plays through `inner` and keeps the log and the logical state (music, loop, volumes) of a
/// RecordingAudio. Queries answer from the logical state, so a run does not depend on the machine's
/// sound device.
class RecordedAudio : public engine::AudioEngine {
  public:
    explicit RecordedAudio(engine::AudioEngine& inner) : inner_(&inner) {}
    /// From now on plays through `device` (which must outlive this), brought to what the game has
    /// asked for so far: the volumes, the held output, the music if it plays. Effects already played
    /// are not started again.
    void playThrough(engine::AudioEngine& device);
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    bool isBackgroundMusicPlaying() override { return log_.isBackgroundMusicPlaying(); }
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    float getBackgroundMusicVolume() override { return log_.getBackgroundMusicVolume(); }
    void setBackgroundMusicVolume(float volume) override;
    float getEffectsVolume() override { return log_.getEffectsVolume(); }
    void setEffectsVolume(float volume) override;
    void pauseOutput() override;
    void resumeOutput() override;

    engine::RecordingAudio& log() { return log_; }

  private:
    engine::AudioEngine* inner_;
    engine::RecordingAudio log_;
};

class LoggedServices : public engine::GameServices {
  public:
    LoggedServices(engine::GameServices& inner, engine::CallLog& log) : inner_(inner), log_(log) {}
    void init() override;
    void setListener(engine::GameServicesListener* listener) override;
    bool isSignedIn() override;
    void signIn(bool interactive) override;
    void submitScore(const std::string& board, long score) override;
    void showAllLeaderboards() override;

  private:
    engine::GameServices& inner_;
    engine::RecordingServices log_;
};

class LoggedAds : public engine::Ads {
  public:
    LoggedAds(engine::Ads& inner, engine::CallLog& log) : inner_(inner), log_(log) {}
    void initNetwork() override;
    void init() override;
    void setListener(engine::AdsListener* listener) override;
    void show(const std::string& placement) override;
    void hide(const std::string& placement) override;
    bool isAvailable(const std::string& placement) override;
    void cache(const std::string& placement) override;

  private:
    engine::Ads& inner_;
    engine::RecordingAds log_;
};

/// A sprite as drawn: image path, cell (pixels), centre in design points, scale, opacity.
struct DrawnSprite {
    std::string image;
    engine::Rect cell;
    engine::Vec2 pos;
    float scale = 1;
    int opacity = 255;
};

/// Forwards to the renderer drawing the frame and keeps the sprites of the last finished frame.
class ObservingRenderer : public engine::Renderer {
  public:
    explicit ObservingRenderer(engine::Renderer* inner) : inner_(inner) {}
    void setInner(engine::Renderer* inner) { inner_ = inner; }
    engine::Renderer* inner() const { return inner_; }
    void beginFrame() override;
    void drawQuad(const engine::Quad& quad) override;
    void fillRect(const engine::Rect& rect, engine::Color4B color) override;
    void endFrame() override;
    const std::vector<DrawnSprite>& lastFrame() const { return last_; }

  private:
    engine::Renderer* inner_;
    std::vector<DrawnSprite> current_, last_;
};

}  // namespace host
