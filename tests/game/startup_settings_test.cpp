// The settings scene and the sound manager's volume rules.
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "engine/input/menu.h"
#include "harness.h"
#include "scenes/SystemSettingScene.h"

namespace {

// These points serve both as the expected button positions and as tap targets. The on and off
// buttons of one sound share a point, so a tap there goes to whichever of the two is visible.
constexpr engine::Vec2 kMusic{394, 616};
constexpr engine::Vec2 kSound{394, 486};
constexpr engine::Vec2 kReturn{320, 214};

// Opens the settings over the title, with the given volumes in force.
SystemSettingScene* openSettings(GameHarness& h, float music, float effects) {
    // The volumes have to be set before the tap, because the scene picks its visible buttons from
    // them while it is being set up.
    h.audio().setBackgroundMusicVolume(music);
    h.audio().setEffectsVolume(effects);
    h.tap(578, 60);
    // The new scene becomes the running one on the next frame. The audio log is cleared after
    // that, so callers count only the clicks of their own taps.
    h.frames(1);
    h.audio().clearCalls();
    return h.runningAs<SystemSettingScene>();
}

// Copies the matching calls in the order they were made. The copies stay valid when a test clears
// the log afterwards.
std::vector<engine::AudioCall> callsOf(GameHarness& h, engine::AudioCall::Kind kind) {
    std::vector<engine::AudioCall> out;
    for (const auto& c : h.audio().calls())
        if (c.kind == kind) out.push_back(c);
    return out;
}

}  // namespace

TEST(StartupSoundManager, MusicVolumeIsClampedEffectVolumeIsNot) {
    GameHarness h;
    struct Case {
        float in, music;
    };
    // An input of 1.5 is stored as 1 for music but stays 1.5 for effects, and -0.2 becomes 0 for
    // music but stays -0.2 for effects. Exact comparison works because values are either passed on
    // unchanged or replaced by 0 or 1.
    for (Case c : {Case{1.5f, 1.f}, Case{-0.2f, 0.f}, Case{0.25f, 0.25f}, Case{0.f, 0.f}, Case{1.f, 1.f}}) {
        SoundManager::setMusicVolume(c.in);
        EXPECT_EQ(SoundManager::getMusicVolume(), c.music) << c.in;
        EXPECT_EQ(h.audio().getBackgroundMusicVolume(), c.music) << c.in;
        EXPECT_EQ(adjectVolume(c.in), c.music) << c.in;
        SoundManager::setEffectVolume(c.in);
        EXPECT_EQ(SoundManager::getEffectVolume(), c.in) << c.in;
    }
    // The game never creates the instance; the volume calls need none.
    EXPECT_EQ(SoundManager::getSingletonPtr(), nullptr);
}

TEST(StartupSettings, BuildsItsElementsAtTheirPlaces) {
    GameHarness h;
    SystemSettingScene* s = openSettings(h, 1, 1);
    ASSERT_NE(s, nullptr);
    auto background = harness::imagesOf(s, "image/setting_bg.jpg");
    // The count is asserted before the first element is used, so a missing image ends the test
    // here instead of reading past an empty list.
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0]->getPosition(), engine::Vec2(320, 480));
    EXPECT_EQ(background[0]->getLocalZOrder(), 1);

    struct Button {
        const char* sheet;
        engine::Rect normal, pressed;
        engine::Vec2 at;
    };
    // The first two columns are texture areas. The pressed picture lies one cell to the right for
    // the toggles (x 188 to 282, width 94) and one cell below for the return button (y 106 to 202,
    // height 96).
    const Button buttons[] = {
        {"image/setting.png", {188, 0, 94, 94}, {282, 0, 94, 94}, kMusic},
        {"image/setting.png", {0, 0, 94, 94}, {94, 0, 94, 94}, kMusic},
        {"image/setting.png", {188, 94, 94, 94}, {282, 94, 94, 94}, kSound},
        {"image/setting.png", {0, 94, 94, 94}, {94, 94, 94, 94}, kSound},
        {"image/shop_btn1.png", {0, 106, 324, 96}, {0, 202, 324, 96}, kReturn},
    };
    for (const Button& b : buttons) {
        auto items = harness::buttonsOf(s, b.sheet, b.normal);
        ASSERT_EQ(items.size(), 1u) << b.normal.origin.x << "," << b.normal.origin.y;
        auto* item = static_cast<engine::ImageMenuItem*>(items[0]);
        EXPECT_EQ(item->selectedImage()->getTextureRect(), b.pressed);
        // Position and z-order are read from the parent, which is the node placed in the scene;
        // the item itself sits inside it.
        EXPECT_EQ(item->getParent()->getPosition(), b.at);
        EXPECT_EQ(item->getParent()->getLocalZOrder(), 1);
    }
}

TEST(StartupSettings, TogglesShowTheVolumesInForceAtSetUp) {
    struct Case {
        float music, effects;
        bool musicOnShown, soundOnShown;  // the "on" button shows while that sound is off
    };
    // The limit is inclusive: 0.01 still counts as off, while 0.011 counts as on. The mixed rows
    // also show that music and effects are judged independently.
    const Case cases[] = {
        {1.0f, 1.0f, false, false}, {0.0f, 0.0f, true, true},     {0.005f, 1.0f, true, false},
        {0.01f, 0.5f, true, false}, {0.011f, 0.01f, false, true},
    };
    for (const Case& c : cases) {
        // A new harness per case is needed because the buttons are chosen only when the scene is
        // set up; changing the volumes under an open scene would test something else.
        GameHarness h;
        SystemSettingScene* s = openSettings(h, c.music, c.effects);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->musicOn->isVisible(), c.musicOnShown) << c.music;
        // Together with the line above, this requires exactly one button of the pair to be
        // visible.
        EXPECT_NE(s->musicOff->isVisible(), c.musicOnShown) << c.music;
        EXPECT_EQ(s->soundOn->isVisible(), c.soundOnShown) << c.effects;
        EXPECT_NE(s->soundOff->isVisible(), c.soundOnShown) << c.effects;
    }
}

TEST(StartupSettings, SoundTogglesClickAtTheVolumeBeforeTheChange) {
    GameHarness h;
    SystemSettingScene* s = openSettings(h, 1, 1);
    ASSERT_NE(s, nullptr);

    h.tap(kSound.x, kSound.y);  // sound off: the click is heard, then silence
    auto effects = callsOf(h, engine::AudioCall::PlayEffect);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].path, "sounds/mainclick.mp3");
    // The recorded volume is the one in force when the click was played. A value of 1 here and 0
    // in the mixer afterwards proves that the click comes before the change.
    EXPECT_EQ(effects[0].effectsVolume, 1.0f);
    EXPECT_EQ(h.audio().getEffectsVolume(), 0.0f);
    EXPECT_TRUE(s->soundOn->isVisible());
    EXPECT_FALSE(s->soundOff->isVisible());

    h.audio().clearCalls();
    h.tap(kSound.x, kSound.y);  // sound on: the click plays silently, then full volume
    effects = callsOf(h, engine::AudioCall::PlayEffect);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].effectsVolume, 0.0f);
    EXPECT_EQ(h.audio().getEffectsVolume(), 1.0f);
    EXPECT_FALSE(s->soundOn->isVisible());
    EXPECT_TRUE(s->soundOff->isVisible());
}

TEST(StartupSettings, MusicOffKeepsTheTrackPlayingAndOnRestoresFullVolume) {
    GameHarness h;
    SystemSettingScene* s = openSettings(h, 0.5f, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->musicOff->isVisible());

    // Muting is done through the volume alone: the track stays the current one and no stop call is
    // logged, so switching music on again does not have to restart it.
    h.tap(kMusic.x, kMusic.y);
    EXPECT_EQ(h.audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(h.audio().isBackgroundMusicPlaying());
    EXPECT_EQ(h.audio().currentMusic(), "sounds/bg.mp3");
    EXPECT_TRUE(s->musicOn->isVisible());
    EXPECT_FALSE(s->musicOff->isVisible());
    EXPECT_TRUE(callsOf(h, engine::AudioCall::StopMusic).empty());

    h.tap(kMusic.x, kMusic.y);
    EXPECT_EQ(h.audio().getBackgroundMusicVolume(), 1.0f);  // not the 0.5 in force before
    EXPECT_FALSE(s->musicOn->isVisible());
    EXPECT_TRUE(s->musicOff->isVisible());
    // The log was not cleared between the two taps, so this counts one click for each of them.
    EXPECT_EQ(callsOf(h, engine::AudioCall::PlayEffect).size(), 2u);
}

TEST(StartupSettings, ReturnClicksAndPopsBackAndTheNextVisitReadsTheVolumesAfresh) {
    GameHarness h;
    ASSERT_NE(openSettings(h, 1, 1), nullptr);
    h.tap(kMusic.x, kMusic.y);  // music off
    h.tap(kReturn.x, kReturn.y);
    auto effects = callsOf(h, engine::AudioCall::PlayEffect);
    // Index 0 is the click of the music toggle and index 1 that of the return button. Asserting
    // the size first keeps the second index valid.
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[1].path, "sounds/mainclick.mp3");
    // The pop takes effect on the next frame, leaving only the title on the stack.
    h.frames(1);
    EXPECT_EQ(h.stack().size(), 1u);
    EXPECT_EQ(h.runningAs<SystemSettingScene>(), nullptr);

    h.tap(578, 60);
    h.frames(1);
    auto* again = h.runningAs<SystemSettingScene>();
    ASSERT_NE(again, nullptr);
    // Music was switched off during the first visit and effects were left at 1, so the rebuilt
    // scene shows the "on" button for music and the "off" button for sound.
    EXPECT_TRUE(again->musicOn->isVisible());
    EXPECT_TRUE(again->soundOff->isVisible());
}

TEST(StartupSettings, TogglesStoreNothing) {
    GameHarness h;
    ASSERT_NE(openSettings(h, 1, 1), nullptr);
    // Reset after the scene is open, so that writes made by starting up or opening it do not
    // count.
    h.store().resetCounters();
    h.tap(kMusic.x, kMusic.y);
    h.tap(kSound.x, kSound.y);
    // Without these two checks, taps that missed their buttons would also leave the store
    // untouched and the test would pass for the wrong reason.
    EXPECT_EQ(h.audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(h.audio().getEffectsVolume(), 0.0f);
    EXPECT_EQ(h.store().writeCount(), 0);
    EXPECT_EQ(h.store().flushCount(), 0);
}
