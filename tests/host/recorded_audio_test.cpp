// The window opens its sound device only once the title is shown: the device it then plays through
// must take over what the game asked for before it existed.
#include <gtest/gtest.h>

#include <functional>

#include "recorders.h"

namespace {

using engine::AudioCall;

TEST(RecordedAudio, ADeviceOpenedLateTakesOverTheMusicTheVolumesAndTheHeldOutput) {
    struct Case {
        const char* name;
        std::function<void(engine::AudioEngine&)> before;  // what the game did before the device
        const char* music;                                 // what the device then plays, "" nothing
        bool loops;
        float musicVolume, effectsVolume;
        bool held;
    };
    const Case cases[] = {
        {"the title's start: its music, looping",
         [](engine::AudioEngine& a) { a.playBackgroundMusic("sounds/bg.mp3", true); }, "sounds/bg.mp3", true,
         1, 1, false},
        {"volumes from the settings, then music once",
         [](engine::AudioEngine& a) {
             a.setBackgroundMusicVolume(0.25f);
             a.setEffectsVolume(0.5f);
             a.playBackgroundMusic("sounds/win.mp3", false);
         },
         "sounds/win.mp3", false, 0.25f, 0.5f, false},
        {"music stopped again, an effect played",
         [](engine::AudioEngine& a) {
             a.playBackgroundMusic("sounds/bg.mp3", true);
             a.stopBackgroundMusic(false);
             a.playEffect("sounds/mainclick2.mp3");
         },
         "", false, 1, 1, false},
        {"the window hidden meanwhile",
         [](engine::AudioEngine& a) {
             a.playBackgroundMusic("sounds/bg.mp3", true);
             a.pauseOutput();
         },
         "sounds/bg.mp3", true, 1, 1, true},
        {"hidden and shown again",
         [](engine::AudioEngine& a) {
             a.pauseOutput();
             a.resumeOutput();
         },
         "", false, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::SilentAudio nothing;
        host::RecordedAudio audio(nothing);
        engine::AudioEngine& game = audio;  // as the game reaches it
        c.before(game);
        engine::RecordingAudio device;
        audio.playThrough(device);

        EXPECT_EQ(device.isBackgroundMusicPlaying(), *c.music != '\0');
        EXPECT_EQ(device.currentMusic(), c.music);
        if (*c.music) {
            EXPECT_EQ(device.musicLoops(), c.loops);
        }
        EXPECT_FLOAT_EQ(device.getBackgroundMusicVolume(), c.musicVolume);
        EXPECT_FLOAT_EQ(device.getEffectsVolume(), c.effectsVolume);
        EXPECT_EQ(device.isOutputPaused(), c.held);
        for (const AudioCall& call : device.calls())
            EXPECT_NE(call.kind, AudioCall::PlayEffect) << "an effect played before is not started again";

        // From then on every call reaches the device.
        game.playEffect("sounds/pop.mp3");
        EXPECT_EQ(device.effectPaths().back(), "sounds/pop.mp3");
    }
}

}  // namespace
