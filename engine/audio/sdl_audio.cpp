/*
 * Plays music and effects through SDL_mixer. If the device cannot be opened, open_ stays false and
 * the calls do nothing beyond storing volumes and the pause flag. One music track is held at a
 * time, while effect chunks are cached by path until destruction. Sounds started while the output
 * is paused are paused straight away, so that resumeOutput() releases them with the rest.
 */
#include "engine/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/resources/assets.h"
#include "engine/resources/load_report.h"

namespace engine {

namespace {

// SDL_mixer volumes run 0..MIX_MAX_VOLUME (128).
int mixerVolume(float v) {
    if (!(v > 0.f)) return 0;  // also NaN
    // Values above 1 count as 1, so 0.5 gives 64 and 3 gives 128.
    return int(std::lround(std::min(v, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        // The subsystem is shut down at the end only if it was started here, as another part of
        // the program may be using it.
        ownsSubsystem_ = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Mix_Quit();
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    Mix_Volume(-1, mixerVolume(effectsVolume_));
}

SdlAudio::~SdlAudio() {
    if (open_) {
        // Nothing may be playing from a chunk or stream that is freed.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        if (music_) Mix_FreeMusic(music_);
        // Chunks and music are freed before the device closes, since SDL_mixer must still be open
        // for that.
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open_) return;
    Mix_HaltMusic();
    // The same track is restarted without loading it again. After a failed load music_ is null, so
    // the next call tries the file once more.
    if (path != musicPath_ || !music_) {
        if (music_) Mix_FreeMusic(music_);
        std::string full = Assets::fullPath(path);
        music_ = full.empty() ? nullptr : Mix_LoadMUS(full.c_str());
        if (!music_)
            reportUnloadable(
                "music", path,
                full.empty() || !Assets::exists(path) ? Assets::whyUnreadable(path) : Mix_GetError());
        musicPath_ = path;
    }
    if (!music_) return;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // For music the number counts plays, so 1 means once; -1 repeats without end.
    Mix_PlayMusic(music_, loop ? -1 : 1);
    if (outputPaused_) Mix_PauseMusic();
}

void SdlAudio::stopBackgroundMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    if (releaseData && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

bool SdlAudio::isBackgroundMusicPlaying() {
    // SDL_mixer also counts paused music as playing, so pausing the output does not change the
    // answer.
    return open_ && Mix_PlayingMusic() != 0;
}

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    std::string full = Assets::fullPath(path);
    Mix_Chunk* c = full.empty() ? nullptr : Mix_LoadWAV(full.c_str());
    if (!c)
        reportUnloadable(
            "sound", path,
            full.empty() || !Assets::exists(path) ? Assets::whyUnreadable(path) : Mix_GetError());
    // A failed load is stored as null too, so a missing file is looked up and reported once, not
    // at every play.
    chunks_.emplace(path, c);
    return c;
}

unsigned SdlAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    (void)pitch;
    if (!open_) return 0;
    Mix_Chunk* c = chunk(path);
    if (!c) return 0;
    // Here the number counts extra repeats, unlike for music: 0 plays the effect once.
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy: this one is dropped
    if (outputPaused_) Mix_Pause(channel);
    // Channels are reused, so the volume and panning left by the previous effect must be set anew.
    Mix_Volume(channel, mixerVolume(effectsVolume_ * gain));
    // Equal at 0; one side fades out as the pan moves to the other.
    float p = std::clamp(pan, -1.f, 1.f);
    // A pan of 0.5 gives left 128 and right 255; only the far side gets quieter.
    auto left = Uint8(std::lround(255.f * std::min(1.f, 1.f - p)));
    auto right = Uint8(std::lround(255.f * std::min(1.f, 1.f + p)));
    Mix_SetPanning(channel, left, right);
    // Channel 0 becomes id 1, because 0 means nothing was played.
    return unsigned(channel) + 1;
}

void SdlAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlAudio::preloadEffect(const std::string& path) {
    if (open_) chunk(path);
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (open_) Mix_Volume(-1, mixerVolume(volume));
}

void SdlAudio::pauseOutput() {
    if (outputPaused_) return;
    // Set even without a device; the play methods read this flag to decide whether a new sound
    // starts paused.
    outputPaused_ = true;
    if (!open_) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudio::resumeOutput() {
    if (!outputPaused_) return;
    outputPaused_ = false;
    if (!open_) return;
    // The game itself never pauses a channel or the music, so everything paused was paused here.
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace engine
