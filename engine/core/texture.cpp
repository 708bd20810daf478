/*
 * Moves the path and the pixel buffer into a new autoreleased texture, raising a negative width or
 * height to 0.
 */
#include "engine/core/texture.h"

namespace engine {

Texture* Texture::createWithPixels(std::string path, int width, int height, std::vector<uint8_t> rgba) {
    return makeAutoreleased<Texture>([&](Texture* t) {
        t->path_ = std::move(path);
        t->width_ = width < 0 ? 0 : width;
        t->height_ = height < 0 ? 0 : height;
        t->pixels_ = std::move(rgba);
        return true;
    });
}

}  // namespace engine
