// A generated picture decoded to straight-alpha RGBA for the asset checks, with a few measures over
// its rectangles.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testpic {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
    explicit operator bool() const { return w > 0; }
    int alpha(int x, int y) const { return rgba[(size_t(y) * w + x) * 4 + 3]; }
    bool contains(int x, int y, int cw, int ch) const {
        return x >= 0 && y >= 0 && x + cw <= w && y + ch <= h;
    }
    /// Pixels of the rectangle that are more than faintly opaque.
    int inked(int x, int y, int cw, int ch) const {
        int n = 0;
        for (int j = y; j < y + ch; ++j)
            for (int i = x; i < x + cw; ++i) n += alpha(i, j) > 40;
        return n;
    }
    int anyAlpha(int x, int y, int cw, int ch) const {
        int n = 0;
        for (int j = y; j < y + ch; ++j)
            for (int i = x; i < x + cw; ++i) n += alpha(i, j) > 0;
        return n;
    }
    std::vector<uint8_t> crop(int x, int y, int cw, int ch) const {
        std::vector<uint8_t> out;
        for (int j = y; j < y + ch; ++j)
            out.insert(out.end(), rgba.begin() + (size_t(j) * w + x) * 4,
                       rgba.begin() + (size_t(j) * w + x + cw) * 4);
        return out;
    }
};

/// A picture file by its full path; empty when it is missing or does not decode.
inline Picture loadFile(const std::string& file) {
    Picture p;
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return p;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return p;
    p.w = c->w;
    p.h = c->h;
    p.rgba.resize(size_t(p.w) * p.h * 4);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.rgba[size_t(y) * p.w * 4], static_cast<uint8_t*>(c->pixels) + size_t(y) * c->pitch,
                    size_t(p.w) * 4);
    SDL_FreeSurface(c);
    return p;
}

/// A generated asset by its path in the game's assets folder.
inline Picture load(const std::string& path) {
    return loadFile(std::string(LAKESHINE_ASSETS_DIR) + "/" + path);
}

}  // namespace testpic
