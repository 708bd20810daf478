// Sound synthesis and MP3 encoding: every effect and both music tracks of the inventory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inventory.h"

namespace art {

constexpr int kSampleRate = 44100;

/// Mono effects have one channel; music is interleaved stereo.
struct Pcm {
    int channels = 1;
    std::vector<float> samples;
    size_t frames() const { return samples.size() / channels; }
};

/// Synthesises the sound at exactly its inventory length, normalised.
Pcm synthesise(const assetinv::Sound& s);

/// Encodes with LAME (constant bit rate, an Info frame for gapless decoders, no tags). Empty on failure.
std::vector<uint8_t> encodeMp3(const Pcm& pcm);

/// Loudness measure used for normalising: the RMS of the louder 50 ms windows, in dBFS.
double gatedLoudnessDb(const Pcm& pcm);

}  // namespace art
