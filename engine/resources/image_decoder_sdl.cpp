// Image decoding from memory. JPEG goes through SDL2_image, whose libjpeg error manager stays quiet on
// bad data. PNG goes through libpng's simplified reader: SDL2_image leaves libpng's default error
// handler in place, which writes to standard error on a corrupt file, and a bad asset must not print.
// Neither needs an SDL subsystem initialised.
#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <climits>
#include <cstring>
#include <new>

#include "engine/resources/image_decoder.h"
#include "engine/resources/image_header.h"

namespace engine {
namespace {

bool isPng(const std::vector<uint8_t>& b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

std::optional<DecodedImage> decodePng(const std::vector<uint8_t>& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    if (image.width == 0 || image.height == 0 || image.width > uint32_t(kMaxImageSide) ||
        image.height > uint32_t(kMaxImageSide) ||
        uint64_t(image.width) * image.height > uint64_t(kMaxImagePixels)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    DecodedImage out;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.resize(size_t(image.width) * image.height * 4);
    // Row stride 0: rows packed, top row first.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

std::optional<DecodedImage> decodeJpeg(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > size_t(INT_MAX)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return std::nullopt;
    SDL_Surface* loaded = IMG_isJPG(rw) ? IMG_LoadJPG_RW(rw) : nullptr;
    SDL_RWclose(rw);
    if (!loaded) return std::nullopt;
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxImageSide || loaded->h > kMaxImageSide ||
        int64_t(loaded->w) * loaded->h > kMaxImagePixels) {
        SDL_FreeSurface(loaded);
        return std::nullopt;
    }

    // ABGR8888 is packed little-endian, so its bytes in memory are R, G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    if (SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) != 0) {
        SDL_FreeSurface(rgba);
        return std::nullopt;
    }
    DecodedImage out;
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t rowBytes = size_t(rgba->w) * 4;
    out.rgba.resize(rowBytes * size_t(rgba->h));
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + size_t(y) * rowBytes, src + size_t(y) * size_t(rgba->pitch), rowBytes);
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace

std::optional<DecodedImage> decodeImage(const std::vector<uint8_t>& bytes) {
    // The header first: a picture over the limits is refused before a byte of it is decoded (a JPEG
    // decoder allocates the whole picture before anyone can look at its size).
    std::optional<ImageSize> size = readImageSize(bytes);
    if (!size) return std::nullopt;
    std::optional<DecodedImage> image = isPng(bytes) ? decodePng(bytes) : decodeJpeg(bytes);
    // A file whose frames disagree with its header is not the picture the header describes.
    if (image && (image->width != size->width || image->height != size->height)) return std::nullopt;
    return image;
}

}  // namespace engine
