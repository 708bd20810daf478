// Reads a picture's size from its PNG or JPEG header without decoding its pixels: for runs that never
// sample a texture (headless), and for textures whose pixels are decoded when they are first drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

struct ImageSize {
    int width = 0, height = 0;
};

/// The size given by a PNG's IHDR chunk (its length, type and checksum checked) or by a JPEG's first
/// frame header. Nothing for bytes that are neither, for a zero side, or for a side over 16384 pixels.
/// The compressed data after the header is not looked at.
std::optional<ImageSize> readImageSize(const std::vector<uint8_t>& bytes);

}  // namespace engine
