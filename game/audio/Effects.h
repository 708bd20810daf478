// A one-shot sound effect as the board and the gameplay scene play them: not looped, normal pitch,
// centred, full gain (the effect volume applies).
#pragma once

#include "engine/platform.h"

namespace sound {

inline void playEffect(const char* path) {
    engine::audio().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

}  // namespace sound
