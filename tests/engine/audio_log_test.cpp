/*
 * Checks an audio engine that keeps a log of calls alongside its current state: volumes, track and
 * looping. Tests drive it and then read the log by index, so the order of calls in each test
 * decides which entry is checked. Some calls go through an AudioEngine reference because default
 * arguments are chosen by the static type, and the interface's defaults are the ones under test.
 */
#include <gtest/gtest.h>

#include "engine/audio/recording_audio.h"

using engine::AudioCall;
using engine::RecordingAudio;

TEST(RecordingAudio, VolumesStartFullAndAreKeptAsSet) {
    RecordingAudio a;
    EXPECT_EQ(a.getBackgroundMusicVolume(), 1.f);
    EXPECT_EQ(a.getEffectsVolume(), 1.f);
    a.setBackgroundMusicVolume(0.25f);
    a.setEffectsVolume(1.5f);  // callers clamp where they want to; the engine stores what it is given
    EXPECT_EQ(a.getBackgroundMusicVolume(), 0.25f);
    EXPECT_EQ(a.getEffectsVolume(), 1.5f);
    // Two entries for two setters: reading a volume leaves nothing in the log.
    ASSERT_EQ(a.calls().size(), 2u);
    EXPECT_EQ(a.calls()[0].kind, AudioCall::SetMusicVolume);
    EXPECT_EQ(a.calls()[0].volume, 0.25f);
    EXPECT_EQ(a.calls()[1].kind, AudioCall::SetEffectsVolume);
    EXPECT_EQ(a.calls()[1].volume, 1.5f);
}

TEST(RecordingAudio, EachEffectCarriesTheEffectsVolumeInForceWhenItPlayed) {
    RecordingAudio a;
    engine::AudioEngine& e = a;  // the game plays through the interface and its default arguments
    e.playEffect("sounds/click.mp3");
    e.setEffectsVolume(0.f);
    e.playEffect("sounds/click.mp3");
    e.setEffectsVolume(1.f);
    e.playEffect("sounds/pop.mp3", true, 1.5f, -0.5f, 0.75f);

    // Volume changes share the log with plays, so the five calls above must be filtered down to
    // three plays.
    std::vector<AudioCall> plays;
    for (const auto& c : a.calls())
        if (c.kind == AudioCall::PlayEffect) plays.push_back(c);
    ASSERT_EQ(plays.size(), 3u);
    // Each entry holds the volume at the time of its play, giving 1, 0, 1; later changes don't
    // rewrite it. A play at volume zero is still logged, and gain is kept apart from this volume.
    EXPECT_EQ(plays[0].effectsVolume, 1.f);
    EXPECT_EQ(plays[1].effectsVolume, 0.f);
    EXPECT_EQ(plays[2].effectsVolume, 1.f);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[0].pitch, 1.f);
    EXPECT_EQ(plays[0].pan, 0.f);
    EXPECT_EQ(plays[0].gain, 1.f);
    EXPECT_TRUE(plays[2].loop);
    EXPECT_EQ(plays[2].pitch, 1.5f);
    EXPECT_EQ(plays[2].pan, -0.5f);
    EXPECT_EQ(plays[2].gain, 0.75f);
    // Repeated paths stay in the list, in the order played.
    EXPECT_EQ(a.effectPaths(),
              (std::vector<std::string>{"sounds/click.mp3", "sounds/click.mp3", "sounds/pop.mp3"}));
}

TEST(RecordingAudio, EffectIdsAreDistinctAndNonZero) {
    RecordingAudio a;
    engine::AudioEngine& e = a;
    // The same path is played twice to show that an id belongs to a play and not to a sound.
    unsigned first = e.playEffect("sounds/a.mp3");
    unsigned second = e.playEffect("sounds/a.mp3");
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
}

TEST(RecordingAudio, StartingMusicReplacesTheTrackAndStopEndsIt) {
    RecordingAudio a;
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.playBackgroundMusic("sounds/title.mp3", true);
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(a.currentMusic(), "sounds/title.mp3");
    EXPECT_TRUE(a.musicLoops());
    a.playBackgroundMusic("sounds/win.mp3", false);
    EXPECT_EQ(a.currentMusic(), "sounds/win.mp3");
    EXPECT_FALSE(a.musicLoops());

    engine::AudioEngine& e = a;
    e.stopBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(a.currentMusic(), "");
    // Two plays and one stop: replacing the title track adds no stop entry of its own, and the
    // state queries add none either.
    ASSERT_EQ(a.calls().size(), 3u);
    EXPECT_EQ(a.calls()[2].kind, AudioCall::StopMusic);
    EXPECT_FALSE(a.calls()[2].releaseData) << "the interface's default keeps the track's data";

    a.stopAllEffects();
    a.preloadEffect("sounds/pop.mp3");
    EXPECT_EQ(a.calls()[3].kind, AudioCall::StopAllEffects);
    EXPECT_EQ(a.calls()[4].kind, AudioCall::Preload);
    EXPECT_EQ(a.calls()[4].path, "sounds/pop.mp3");
    // The preload entry has a path too, so effectPaths must choose by kind and not by whether a
    // path is present.
    EXPECT_TRUE(a.effectPaths().empty()) << "a preload is not a play";
    a.clearCalls();
    EXPECT_TRUE(a.calls().empty());
}
