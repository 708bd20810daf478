// What a frame draws, as pictures: every textured quad of one frame with the node that drew it, and
// the pixels of the generated pictures under a design point. For tests that judge how the real
// layouts look over the real art (numbers on their plates, dialogs over dialogs).
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/texture.h"
#include "engine/resources/image_decoder.h"
#include "harness.h"

namespace drawn {

struct Quad {
    std::string path;
    engine::Rect cell;
    bool rotated = false;
    engine::Size size;
    engine::Affine toDesign;
    float alpha = 1;
    const engine::Node* source = nullptr;
};

inline const engine::DecodedImage* pixelsOf(const std::string& path) {
    static std::map<std::string, engine::DecodedImage> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second.width ? &it->second : nullptr;
    std::ifstream f(GameHarness::defaultAssets() + "/" + path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    engine::DecodedImage& img = cache[path];
    if (auto d = engine::decodeImage(bytes)) img = std::move(*d);
    return img.width ? &img : nullptr;
}

/// The picture's pixel (RGBA) a quad draws at a design point; null outside it.
inline const uint8_t* pixelAt(const Quad& d, engine::Vec2 p) {
    engine::Vec2 local = d.toDesign.inverse().apply(p);
    if (local.x < 0 || local.y < 0 || local.x >= d.size.width || local.y >= d.size.height) return nullptr;
    const engine::DecodedImage* img = pixelsOf(d.path);
    if (!img) return nullptr;
    // Cell pixels as they appear upright, top-left origin.
    int u = int(local.x / d.size.width * d.cell.size.width);
    int v = int((d.size.height - local.y) / d.size.height * d.cell.size.height);
    int x = int(d.cell.origin.x) + u, y = int(d.cell.origin.y) + v;
    if (d.rotated) {
        // Stored turned 90 degrees clockwise: upright (u, v) lies at (h - 1 - v, u) from the origin.
        x = int(d.cell.origin.x) + int(d.cell.size.height) - 1 - v;
        y = int(d.cell.origin.y) + u;
    }
    if (x < 0 || y < 0 || x >= img->width || y >= img->height) return nullptr;
    return &img->rgba[(size_t(y) * img->width + x) * 4];
}

/// Opacity (0..1) a quad draws at a design point; 0 outside it.
inline float opacityAt(const Quad& d, engine::Vec2 p) {
    const uint8_t* px = pixelAt(d, p);
    return px ? px[3] / 255.f * d.alpha : 0;
}

inline std::array<int, 3> colourAt(const Quad& d, engine::Vec2 p) {
    const uint8_t* px = pixelAt(d, p);
    return px ? std::array<int, 3>{px[0], px[1], px[2]} : std::array<int, 3>{-999, -999, -999};
}

/// Every textured quad of the next frame, in drawing order.
inline std::vector<Quad> nextFrame(GameHarness& h) {
    std::vector<Quad> quads;
    h.renderer().onQuad = [&](const engine::Quad& q) {
        if (!q.texture) return;
        quads.push_back(
            {q.texture->path(), q.texRect, q.rotated, q.size, q.transform, q.color.a / 255.f, q.source});
    };
    h.frames(1);
    h.renderer().onQuad = nullptr;
    return quads;
}

/// Whether `node` is `root` or lies below it.
inline bool within(const engine::Node* node, const engine::Node* root) {
    for (; node; node = node->getParent())
        if (node == root) return true;
    return false;
}

}  // namespace drawn
