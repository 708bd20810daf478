// Decodes PNG and JPEG bytes into RGBA8 pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
};

/// Nothing for bytes that are not a valid PNG or JPEG.
std::optional<DecodedImage> decodeImage(const std::vector<uint8_t>& bytes);

}  // namespace engine
