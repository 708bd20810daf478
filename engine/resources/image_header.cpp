#include "engine/resources/image_header.h"

#include <cstring>

namespace engine {
namespace {

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t crc32(const uint8_t* data, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// The header's own numbers, before any limit.
struct RawSize {
    uint32_t width = 0, height = 0;
};

std::string problemWith(RawSize s) {
    if (s.width == 0 || s.height == 0) return "the header gives a side of 0 pixels";
    const std::string size = std::to_string(s.width) + " x " + std::to_string(s.height) + " pixels";
    if (s.width > uint32_t(kMaxImageSide) || s.height > uint32_t(kMaxImageSide))
        return size + ", more than " + std::to_string(kMaxImageSide) + " on a side";
    if (uint64_t(s.width) * s.height > uint64_t(kMaxImagePixels))
        return size + ", more than " + std::to_string(kMaxImagePixels >> 20) + " Mi pixels";
    return "";
}

std::optional<RawSize> pngSize(const std::vector<uint8_t>& b) {
    // Signature (8), then the IHDR chunk: length 13, type, 13 bytes of data, CRC over type and data.
    if (b.size() < 8 + 4 + 4 + 13 + 4) return std::nullopt;
    const uint8_t* chunk = b.data() + 8;
    if (be32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return std::nullopt;
    const uint8_t* d = chunk + 8;
    if (crc32(chunk + 4, 4 + 13) != be32(d + 13)) return std::nullopt;
    const uint8_t depth = d[8], type = d[9];
    bool valid = false;
    switch (type) {
        case 0:
            valid = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
            break;
        case 3:
            valid = depth == 1 || depth == 2 || depth == 4 || depth == 8;
            break;
        case 2:
        case 4:
        case 6:
            valid = depth == 8 || depth == 16;
            break;
        default:
            break;
    }
    // Compression, filter and interlace methods: 0, 0 and 0 or 1 are the only ones defined.
    if (!valid || d[10] != 0 || d[11] != 0 || d[12] > 1) return std::nullopt;
    return RawSize{be32(d), be32(d + 4)};
}

std::optional<RawSize> jpegSize(const std::vector<uint8_t>& b) {
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return std::nullopt;
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xff) return std::nullopt;
        const uint8_t marker = b[i + 1];
        if (marker == 0xff) {  // fill byte before a marker
            ++i;
            continue;
        }
        // Markers without a length: TEM and the restart markers; end of image or data before a frame
        // header means there is no picture.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            i += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return std::nullopt;
        const size_t length = size_t(b[i + 2]) << 8 | b[i + 3];
        if (length < 2 || i + 2 + length > b.size()) return std::nullopt;
        // Start-of-frame markers C0-CF, except DHT (C4), JPG (C8) and DAC (CC).
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            if (length < 8) return std::nullopt;
            const uint8_t* f = b.data() + i + 4;  // precision, height (2), width (2), components
            if (f[5] == 0) return std::nullopt;
            return RawSize{uint32_t(f[3]) << 8 | f[4], uint32_t(f[1]) << 8 | f[2]};
        }
        i += 2 + length;
    }
    return std::nullopt;
}

std::optional<RawSize> rawSize(const std::vector<uint8_t>& bytes) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), sig, 8) == 0) return pngSize(bytes);
    return jpegSize(bytes);
}

}  // namespace

std::optional<ImageSize> readImageSize(const std::vector<uint8_t>& bytes) {
    std::optional<RawSize> raw = rawSize(bytes);
    if (!raw || !problemWith(*raw).empty()) return std::nullopt;
    return ImageSize{int(raw->width), int(raw->height)};
}

std::string imageHeaderProblem(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return "the file is empty";
    std::optional<RawSize> raw = rawSize(bytes);
    if (!raw) return "not a PNG or JPEG picture, or its header is damaged";
    return problemWith(*raw);
}

}  // namespace engine
