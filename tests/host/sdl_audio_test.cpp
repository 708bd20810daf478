// The SDL_mixer audio on SDL's dummy device: effects decoded once per path, many mixed at once, a
// missing file silent, volumes kept as set.
#include "engine/audio/sdl_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "binary_runner.h"
#include "engine/resources/assets.h"

namespace {

// A mono 16-bit WAV of n samples of a square wave: enough for the mixer to load and play.
std::string wav(int samples) {
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string data;
    for (int i = 0; i < samples; ++i) data += u16(uint16_t((i / 50) % 2 ? 8000 : -8000));
    return "RIFF" + u32(36 + uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
           u32(44100) + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) + data;
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::create_directories(dir / "sounds");
        hosttest::writeFile(dir / "sounds/pop.wav", wav(22050));  // one second
        previousRoot = engine::Assets::root();
        engine::Assets::setRoot(dir.path());
    }
    void TearDown() override { engine::Assets::setRoot(previousRoot); }
    hosttest::TempDir dir;
    std::string previousRoot;
};

}  // namespace

TEST_F(SdlAudioTest, EffectsAreDecodedOncePerPathAndOverlapOnManyChannels) {
    engine::SdlAudio audio;
    ASSERT_TRUE(audio.open()) << "the dummy device did not open";
    unsigned first = audio.playEffect("sounds/pop.wav", false, 1.f, 0.f, 1.f);
    EXPECT_NE(first, 0u);
    // A large group pops a duck every 0.1 s, each sound still playing when the next starts.
    int playing = 1;
    for (int i = 0; i < 39; ++i) playing += audio.playEffect("sounds/pop.wav", false, 1.f, -0.5f, 0.8f) != 0;
    EXPECT_EQ(playing, 40) << "every one of 40 overlapping effects got a channel";
    EXPECT_GE(engine::SdlAudio::kChannels, 32);
    EXPECT_EQ(audio.cachedEffects(), 1u);
    audio.stopAllEffects();
}

TEST_F(SdlAudioTest, AMissingOrBrokenFileIsSilentAndNotReadAgain) {
    engine::SdlAudio audio;
    hosttest::writeFile(dir / "sounds/broken.mp3", "not a sound at all");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.playEffect("sounds/none.mp3", false, 1.f, 0.f, 1.f), 0u);
        EXPECT_EQ(audio.playEffect("sounds/broken.mp3", false, 1.f, 0.f, 1.f), 0u);
        EXPECT_EQ(audio.playEffect("../outside.wav", false, 1.f, 0.f, 1.f), 0u);
    }
    EXPECT_EQ(audio.cachedEffects(), 3u) << "each failed path is remembered once";
    audio.playBackgroundMusic("sounds/none.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, MusicLoopsUntilStoppedAndVolumesReadBackAsSet) {
    engine::SdlAudio audio;
    ASSERT_TRUE(audio.open());
    audio.playBackgroundMusic("sounds/pop.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("sounds/pop.wav", false);  // the kept data plays again
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(0.25f);
    audio.setEffectsVolume(1.5f);  // passed through unclamped; the mixer itself stops at full
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.5f);
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, HeldOutputPausesWhatPlaysAndWhatStartsMeanwhileApartFromTheMusicState) {
    engine::SdlAudio audio;
    ASSERT_TRUE(audio.open()) << "the dummy device did not open";
    audio.playBackgroundMusic("sounds/pop.wav", true);
    ASSERT_NE(audio.playEffect("sounds/pop.wav", true, 1.f, 0.f, 1.f), 0u);
    ASSERT_EQ(Mix_PausedMusic(), 0);

    audio.pauseOutput();
    audio.pauseOutput();  // twice is once
    EXPECT_TRUE(audio.isOutputPaused());
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "the game's music state is kept";
    // Started while held: they wait for the resume.
    unsigned late = audio.playEffect("sounds/pop.wav", false, 1.f, 0.f, 1.f);
    ASSERT_NE(late, 0u);
    EXPECT_EQ(Mix_Paused(int(late) - 1), 1);
    audio.playBackgroundMusic("sounds/pop.wav", false);
    EXPECT_EQ(Mix_PausedMusic(), 1);

    audio.resumeOutput();
    EXPECT_FALSE(audio.isOutputPaused());
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}
