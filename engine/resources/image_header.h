// Reads a picture's size from its PNG or JPEG header without decoding its pixels: for runs that never
// sample a texture (headless), and for textures whose pixels are decoded when they are first drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ImageSize {
    int width = 0, height = 0;
};

/// The largest picture the game takes, checked from the header before anything is decoded: far above
/// what it ships (1820 x 1820 at most), and far below what a hostile header may ask for (65 500², a
/// decode of 16 GiB). Pixels are 4 bytes once decoded, so the budget is 32 MiB a picture.
constexpr int kMaxImageSide = 4096;
constexpr int64_t kMaxImagePixels = int64_t(8) << 20;

/// The size given by a PNG's IHDR chunk (its length, type and checksum checked) or by a JPEG's first
/// frame header. Nothing for bytes that are neither, for a zero side, or for a picture over the
/// limits above. The compressed data after the header is not looked at.
std::optional<ImageSize> readImageSize(const std::vector<uint8_t>& bytes);

/// Why readImageSize gives nothing for these bytes, in a few words ("" when it gives a size).
std::string imageHeaderProblem(const std::vector<uint8_t>& bytes);

}  // namespace engine
