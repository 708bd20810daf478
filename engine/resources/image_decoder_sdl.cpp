// Image decoding through SDL2_image. Works without any SDL subsystem initialised: only the RWops and
// surface functions are used.
#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

#include "engine/resources/image_decoder.h"

namespace engine {

std::optional<DecodedImage> decodeImage(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return std::nullopt;
    // Only PNG and JPEG are asset formats; the format probes rewind the stream after looking.
    SDL_Surface* loaded = nullptr;
    if (IMG_isPNG(rw))
        loaded = IMG_LoadPNG_RW(rw);
    else if (IMG_isJPG(rw))
        loaded = IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return std::nullopt;

    // ABGR8888 is packed little-endian, so its bytes in memory are R, G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;

    DecodedImage out;
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t rowBytes = size_t(rgba->w) * 4;
    out.rgba.resize(rowBytes * size_t(rgba->h));
    bool locked = SDL_MUSTLOCK(rgba) ? SDL_LockSurface(rgba) == 0 : true;
    if (locked) {
        const auto* src = static_cast<const uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(out.rgba.data() + size_t(y) * rowBytes, src + size_t(y) * size_t(rgba->pitch), rowBytes);
        if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    if (!locked || out.width <= 0 || out.height <= 0) return std::nullopt;
    return out;
}

}  // namespace engine
