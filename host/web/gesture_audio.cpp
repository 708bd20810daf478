/*
 * Playback calls pass to the inner engine once unlock() has made it; before that, music and volume
 * calls only update fields, which unlock() replays into the new engine.
 */
#include "gesture_audio.h"

#include "engine/audio/sdl_audio.h"

namespace webhost {

void GestureAudio::unlock() {
    // Every accepted press calls this, so later ones must not replace the engine that is playing.
    if (inner_) return;
    inner_ = std::make_unique<engine::SdlAudio>();
    // Volumes go in before the music, so it starts at the level asked for.
    inner_->setBackgroundMusicVolume(musicVolume_);
    inner_->setEffectsVolume(effectsVolume_);
    if (!music_.empty()) inner_->playBackgroundMusic(music_, musicLoop_);
    music_.clear();
}

void GestureAudio::playBackgroundMusic(const std::string& path, bool loop) {
    if (inner_) {
        inner_->playBackgroundMusic(path, loop);
        return;
    }
    // The last request wins: A then B before the gesture starts only B.
    music_ = path;
    musicLoop_ = loop;
}

void GestureAudio::stopBackgroundMusic(bool releaseData) {
    if (inner_)
        inner_->stopBackgroundMusic(releaseData);
    else
        music_.clear();
}

bool GestureAudio::isBackgroundMusicPlaying() {
    // Pending music counts as playing, though nothing sounds yet.
    return inner_ ? inner_->isBackgroundMusicPlaying() : !music_.empty();
}

unsigned GestureAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // Before the gesture nothing is stored, so even a looping effect does not start at unlock().
    return inner_ ? inner_->playEffect(path, loop, pitch, pan, gain) : 0;
}

void GestureAudio::stopAllEffects() {
    if (inner_) inner_->stopAllEffects();
}

void GestureAudio::preloadEffect(const std::string& path) {
    if (inner_) inner_->preloadEffect(path);
}

void GestureAudio::setBackgroundMusicVolume(float volume) {
    // Kept after unlocking too, because the getter reads this field.
    musicVolume_ = volume;
    if (inner_) inner_->setBackgroundMusicVolume(volume);
}

void GestureAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (inner_) inner_->setEffectsVolume(volume);
}

}  // namespace webhost
