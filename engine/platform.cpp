/*
 * Holds the backends that the host installs and hands them out by reference. Each accessor looks
 * up the installed pointer on every call and falls back to a built-in object when it is null, so
 * it also works before install. The renderer has no such fallback: platform().renderer may be
 * null.
 */
#include "engine/platform.h"

#include "engine/store/memory_store.h"

namespace engine {
namespace {

// Stand-ins used while a backend is not installed: they keep the game running and do nothing visible.
class SilentAudio : public AudioEngine {
  public:
    // Only the flag changes, so isBackgroundMusicPlaying agrees with the last play or stop
    // although nothing sounds.
    void playBackgroundMusic(const std::string&, bool) override { playing_ = true; }
    void stopBackgroundMusic(bool) override { playing_ = false; }
    bool isBackgroundMusicPlaying() override { return playing_; }
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    float getBackgroundMusicVolume() override { return music_; }
    void setBackgroundMusicVolume(float v) override { music_ = v; }
    float getEffectsVolume() override { return effects_; }
    void setEffectsVolume(float v) override { effects_ = v; }

  private:
    bool playing_ = false;
    float music_ = 1.f, effects_ = 1.f;
};

class SilentServices : public GameServices {
  public:
    void init() override {}
    // The listener is dropped, so it hears nothing, not even after signIn.
    void setListener(GameServicesListener*) override {}
    bool isSignedIn() override { return false; }
    void signIn(bool) override {}
    void submitScore(const std::string&, long) override {}
    void showAllLeaderboards() override {}
};

class SilentAds : public Ads {
  public:
    void initNetwork() override {}
    void init() override {}
    void setListener(AdsListener*) override {}
    void show(const std::string&) override {}
    void hide(const std::string&) override {}
    bool isAvailable(const std::string&) override { return false; }
    void cache(const std::string&) override {}
};

struct Installed {
    Platform given;
    // Settings written here before a store is installed stay here; install copies none of them
    // across.
    MemoryStore store;
    SilentAudio audio;
    SilentServices services;
    SilentAds ads;
};

template <class T, class StandIn>
T& orStandIn(T* given, StandIn& standIn) {
    return given ? *given : standIn;
}

Installed& installed() {
    // Built on the first call, so static initialisers elsewhere can already use it.
    static Installed in;
    return in;
}

}  // namespace

void install(const Platform& p) {
    // Replaces the whole set: a store left null in p brings back the built-in one, even if an
    // earlier call gave one.
    installed().given = p;
}

const Platform& platform() {
    return installed().given;
}

SettingsStore& settings() {
    return orStandIn(installed().given.store, installed().store);
}

AudioEngine& audio() {
    return orStandIn(installed().given.audio, installed().audio);
}

GameServices& services() {
    return orStandIn(installed().given.services, installed().services);
}

Ads& ads() {
    return orStandIn(installed().given.ads, installed().ads);
}

}  // namespace engine
