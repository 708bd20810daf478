/*
 * Creates the manager object on demand and frees it on request, while the volume calls go straight
 * to the engine's audio and work with or without that object.
 */
#include "audio/SoundManager.h"

#include "engine/platform.h"

namespace {
SoundManager* gSoundManager = nullptr;
}

float adjectVolume(float x) {
    if (x < 0.f) return 0.f;
    if (x > 1.f) return 1.f;
    return x;
}

SoundManager* SoundManager::createSingleton() {
    if (!gSoundManager) gSoundManager = new SoundManager();
    return gSoundManager;
}

// Needs createSingleton to have run, with no destroySingleton since; getSingletonPtr answers null
// in that state instead.
SoundManager& SoundManager::getSingleton() {
    return *gSoundManager;
}
SoundManager* SoundManager::getSingletonPtr() {
    return gSoundManager;
}

void SoundManager::destroySingleton() {
    delete gSoundManager;
    gSoundManager = nullptr;
}

void SoundManager::setMusicVolume(float v) {
    engine::audio().setBackgroundMusicVolume(adjectVolume(v));
}
void SoundManager::setEffectVolume(float v) {
    engine::audio().setEffectsVolume(v);
}
float SoundManager::getMusicVolume() {
    return engine::audio().getBackgroundMusicVolume();
}
float SoundManager::getEffectVolume() {
    return engine::audio().getEffectsVolume();
}
