#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/texture.h"
#include "engine/director/render_view.h"
#include "engine/render/quad_raster.h"
#include "engine/render/sdl_png_file.h"
#include "engine/render/sdl_stretch_cache.h"
#include "engine/resources/texture_cache.h"

namespace engine {

// Shared by a renderer and the textures it uploaded: SDL frees a renderer's textures with it, so a
// texture that outlives its renderer must not free its SDL texture again.
struct SdlRenderer::Life {
    SDL_Renderer* renderer = nullptr;
    bool alive = true;
    // Textures holding stretched cells (see StretchCache), swept at the end of every frame.
    std::vector<SdlTextureData*> keeping;
};

// One thing to draw, kept until the frame ends. The quad's texture is held so that it outlives any
// node freed before the frame is drawn.
struct SdlRenderer::Command {
    Quad quad;
    Ptr<Texture> texture;  // null for a fill
    Vec2 corners[4];       // the quad's corners in pixels: (0, 0), (w, 0), (w, h), (0, h)
    float x0, y0, x1, y1;  // pixels it may touch (bounding box grown by a pixel for filtering)
    Rect fill;             // design points, for a fill
    Color4B fillColor;
    SDL_Texture* sdl = nullptr;
    bool replaces = false;  // an opaque picture drawn untinted at full opacity: needs no blending
    bool overlaps(const Command& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

namespace {

constexpr Size kDesign{640, 1136};
constexpr int kMaxSurfaceSide = 16384;

// Texels per side of a block of the coverage mask.
constexpr int kInkBlock = 4;

}  // namespace

// What a texture keeps of its upload to this renderer.
struct SdlTextureData : TextureBackendData {
    std::shared_ptr<SdlRenderer::Life> life;
    SDL_Texture* texture = nullptr;
    // For each kInkBlock x kInkBlock block of the picture (row by row), where its texels that are not
    // fully transparent lie: 0 for none, else kInked | first x << 0 | last x << 2 | first y << 4 |
    // last y << 6 within the block. What lies outside draws nothing.
    int maskW = 0, maskH = 0;
    std::vector<uint16_t> mask;
    bool opaque = false;  // every texel fully opaque
    uint16_t block(int bx, int by) const { return mask[size_t(by) * size_t(maskW) + size_t(bx)]; }
    // Ink boxes of cells asked for before (texel rectangles of the cell as stored).
    struct CellInk {
        Rect cell;
        bool rotated;
        bool blank;
        float x0, y0, x1, y1;
        // For the GPU path: the parts of the cell worth drawing, as rectangles of whole tiles (texels
        // from the stored corner) holding ink or within a texel of it; filled on first use.
        bool tiled = false;
        std::vector<Rect> runs;
    };
    std::vector<CellInk> inkCache;
    // The straight RGBA pixels, kept on the software renderer for textures drawn turned by an angle
    // that is not a quarter turn (drawn by rasterQuad, which samples them itself).
    std::vector<uint8_t> texels;
    // Software renderer: large cells kept stretched to the size they are drawn at.
    StretchCache stretched;
    bool keeping = false;  // listed in life->keeping
    ~SdlTextureData() override {
        const bool alive = life && life->alive;
        if (alive && keeping) std::erase(life->keeping, this);
        stretched.clear(alive);
        if (alive && texture) SDL_DestroyTexture(texture);
    }
};

namespace {

// A convex polygon in pixels with texture coordinates, cut edge by edge (Sutherland-Hodgman). A quad
// cut by four edges has at most eight corners.
struct ClipVertex {
    float x, y, u, v;
};

struct ClipPolygon {
    ClipVertex v[12];
    int count = 0;
    void add(ClipVertex p) {
        if (count < 12) v[count++] = p;
    }
    bool inside(const Rect& r) const {
        for (int i = 0; i < count; ++i)
            if (v[i].x < r.minX() || v[i].x > r.maxX() || v[i].y < r.minY() || v[i].y > r.maxY())
                return false;
        return true;
    }
    // Keeps the part where distance(p) >= 0.
    template <class Distance>
    void cut(Distance distance) {
        ClipPolygon out;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& a = v[i];
            const ClipVertex& b = v[(i + 1) % count];
            float da = distance(a), db = distance(b);
            if (da >= 0) out.add(a);
            if ((da >= 0) != (db >= 0)) {
                float t = da / (da - db);
                out.add({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                         a.v + (b.v - a.v) * t});
            }
        }
        *this = out;
    }
    void clipTo(const Rect& r) {
        cut([&](const ClipVertex& p) { return p.x - r.minX(); });
        cut([&](const ClipVertex& p) { return r.maxX() - p.x; });
        cut([&](const ClipVertex& p) { return p.y - r.minY(); });
        cut([&](const ClipVertex& p) { return r.maxY() - p.y; });
    }
};

// Whether the quad's edges run along the pixel rows and columns (any quarter turn, any flip).
bool axisAligned(const Vec2 corners[4]) {
    const float e1x = corners[1].x - corners[0].x, e1y = corners[1].y - corners[0].y;
    const float e2x = corners[3].x - corners[0].x, e2y = corners[3].y - corners[0].y;
    const float tol = 1e-4f * (std::fabs(e1x) + std::fabs(e1y) + std::fabs(e2x) + std::fabs(e2y));
    return (std::fabs(e1y) <= tol && std::fabs(e2x) <= tol) ||
           (std::fabs(e1x) <= tol && std::fabs(e2y) <= tol);
}

constexpr uint16_t kInked = 0x100;

std::vector<uint16_t> coverageMask(const std::vector<uint8_t>& rgba, int w, int h, int& maskW, int& maskH) {
    maskW = (w + kInkBlock - 1) / kInkBlock;
    maskH = (h + kInkBlock - 1) / kInkBlock;
    std::vector<uint16_t> mask(size_t(maskW) * size_t(maskH), 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba.data() + size_t(y) * size_t(w) * 4;
        uint16_t* out = mask.data() + size_t(y / kInkBlock) * size_t(maskW);
        const uint16_t ty = uint16_t(y % kInkBlock);
        for (int x = 0; x < w; ++x) {
            if (row[size_t(x) * 4 + 3] == 0) continue;
            uint16_t& b = out[x / kInkBlock];
            const uint16_t tx = uint16_t(x % kInkBlock);
            if (!b) {
                b = uint16_t(kInked | tx | tx << 2 | ty << 4 | ty << 6);
                continue;
            }
            const uint16_t x0 = std::min<uint16_t>(b & 3, tx), x1 = std::max<uint16_t>((b >> 2) & 3, tx);
            const uint16_t y0 = std::min<uint16_t>((b >> 4) & 3, ty),
                           y1 = std::max<uint16_t>((b >> 6) & 3, ty);
            b = uint16_t(kInked | x0 | x1 << 2 | y0 << 4 | y1 << 6);
        }
    }
    return mask;
}

SDL_BlendMode sdlBlend(BlendMode m) {
    return m == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderer::SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    if (!window) return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The software renderer presents through the window's own framebuffer. Left to itself, SDL first
    // opens a hidden OpenGL window to decide whether to present through a GL texture instead, which
    // loads the GL driver (about 20 MB, and a slower start) for nothing.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && SDL_strcasecmp(asked, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) return nullptr;
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->renderer_ = r;
    out->window_ = window;
    SDL_RendererInfo info;
    out->software_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    out->life_ = std::make_shared<Life>();
    out->life_->renderer = r;
    return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->renderer_ = r;
    out->surface_ = s;
    out->software_ = true;
    out->life_ = std::make_shared<Life>();
    out->life_->renderer = r;
    return out;
}

SdlRenderer::~SdlRenderer() {
    if (life_) life_->alive = false;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Size SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

void SdlRenderer::computeMapping() {
    Size out = outputSize();
    Size design = view_ ? view_->getDesignResolutionSize() : kDesign;
    if (design.width <= 0 || design.height <= 0) design = kDesign;
    designHeight_ = design.height;
    if (view_ && view_->getFrameSize().width > 0 && view_->getFrameSize().height > 0) {
        // The view's own mapping, stretched when the output's pixels differ from its frame.
        Size frame = view_->getFrameSize();
        Rect vp = view_->viewportInPixels();
        float sx = out.width / frame.width, sy = out.height / frame.height;
        viewport_ = Rect(vp.origin.x * sx, vp.origin.y * sy, vp.size.width * sx, vp.size.height * sy);
        scale_ = std::min(viewport_.size.width / design.width, viewport_.size.height / design.height);
    } else {
        scale_ = std::min(out.width / design.width, out.height / design.height);
        viewport_ = Rect((out.width - design.width * scale_) / 2, (out.height - design.height * scale_) / 2,
                         design.width * scale_, design.height * scale_);
    }
    origin_ = viewport_.origin;
}

Vec2 SdlRenderer::toPixels(Vec2 d) const {
    return {origin_.x + d.x * scale_, origin_.y + (designHeight_ - d.y) * scale_};
}

void SdlRenderer::beginFrame() {
    if (!renderer_) return;
    computeMapping();
    ++frameNumber_;
    frame_ = FrameStats{};
    commands_.clear();
    // Nothing spills into the bars of the show-all mapping.
    clip_ = Rect(float(std::lround(viewport_.origin.x)), float(std::lround(viewport_.origin.y)),
                 float(std::lround(viewport_.size.width)), float(std::lround(viewport_.size.height)));
}

SDL_Texture* SdlRenderer::textureFor(const Texture* texture) {
    // The texture object is shared by every sprite drawing it; the backend data is its own slot for
    // the uploaded copy, so writing it through a const pointer changes nothing the scene can see.
    auto* tex = const_cast<Texture*>(texture);
    if (auto* d = dynamic_cast<SdlTextureData*>(tex->backendData()); d && d->life == life_) return d->texture;
    return nullptr;
}

void SdlRenderer::drawQuad(const Quad& q) {
    ++frame_.quads;
    const Rect& c = q.texRect;
    const float area =
        (q.transform.a * q.transform.d - q.transform.b * q.transform.c) * q.size.width * q.size.height;
    if (!renderer_ || !q.texture || q.color.a == 0 || !(std::fabs(area) > 0.f) || !(c.size.width > 0) ||
        !(c.size.height > 0) || q.texture->width() <= 0 || q.texture->height() <= 0) {
        ++frame_.culled;
        return;
    }
    Command cmd;
    cmd.quad = q;
    const Vec2 content[4] = {{0, 0}, {q.size.width, 0}, {q.size.width, q.size.height}, {0, q.size.height}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toPixels(q.transform.apply(content[i]));
        cmd.corners[i] = p;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    cmd.x0 = x0 - 1, cmd.y0 = y0 - 1, cmd.x1 = x1 + 1, cmd.y1 = y1 + 1;
    // Entirely outside the viewport (or smaller than a pixel's reach inside it): nothing to draw,
    // and nothing to decode.
    if (x1 <= clip_.minX() || x0 >= clip_.maxX() || y1 <= clip_.minY() || y0 >= clip_.maxY() ||
        !std::isfinite(x0 + y0 + x1 + y1)) {
        ++frame_.culled;
        return;
    }
    cmd.texture = const_cast<Texture*>(q.texture);
    cmd.quad.texture = cmd.texture.get();
    commands_.push_back(std::move(cmd));
}

void SdlRenderer::fillRect(const Rect& r, Color4B color) {
    if (!renderer_ || color.a == 0) return;
    Command cmd;
    cmd.fill = r;
    cmd.fillColor = color;
    Vec2 topLeft = toPixels({r.minX(), r.maxY()});
    cmd.x0 = topLeft.x - 1, cmd.y0 = topLeft.y - 1;
    cmd.x1 = topLeft.x + r.size.width * scale_ + 1, cmd.y1 = topLeft.y + r.size.height * scale_ + 1;
    commands_.push_back(std::move(cmd));
}

void SdlRenderer::uploadNewTextures() {
    // The textures this frame draws for the first time, each once.
    std::vector<Texture*> fresh;
    for (const Command& c : commands_) {
        if (!c.texture || c.texture->backendData()) {
            if (c.texture) {
                auto* d = dynamic_cast<SdlTextureData*>(c.texture->backendData());
                if (d && d->life == life_) continue;
            } else {
                continue;
            }
        }
        if (std::find(fresh.begin(), fresh.end(), c.texture.get()) == fresh.end())
            fresh.push_back(c.texture.get());
    }
    if (fresh.empty()) return;
    // Decoding is the slow part of a first frame: PNGs decode on worker threads (libpng keeps no
    // shared state); JPEGs go through SDL_image, whose lazy library set-up is not thread-safe, so
    // they decode here. Uploads stay on this thread, as SDL requires.
    std::vector<std::optional<std::vector<uint8_t>>> pixels(fresh.size());
    struct Mask {
        int w = 0, h = 0;
        std::vector<uint16_t> bits;
        bool opaque = false;
    };
    std::vector<Mask> masks(fresh.size());
    auto decode = [&](size_t i) {
        pixels[i] = decodeTexturePixels(*fresh[i]);
        if (pixels[i]) {
            masks[i].bits =
                coverageMask(*pixels[i], fresh[i]->width(), fresh[i]->height(), masks[i].w, masks[i].h);
            const std::vector<uint8_t>& px = *pixels[i];
            bool opaque = true;
            for (size_t k = 3; k < px.size() && opaque; k += 4) opaque = px[k] == 255;
            masks[i].opaque = opaque;
        }
    };
    std::vector<bool> keep(fresh.size(), false);
    if (software_)
        for (const Command& c : commands_)
            if (c.texture && !axisAligned(c.corners))
                for (size_t i = 0; i < fresh.size(); ++i)
                    if (fresh[i] == c.texture.get()) keep[i] = true;
    auto upload = [&](size_t i) {
        Texture* tex = fresh[i];
        // On the software renderer a streaming texture can be read back through its lock, which is
        // how a large cell is stretched once and kept (see StretchCache).
        const int access = software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        SDL_Texture* t = pixels[i] ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, access,
                                                       tex->width(), tex->height())
                                   : nullptr;
        if (t) {
            SDL_UpdateTexture(t, nullptr, pixels[i]->data(), tex->width() * 4);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            ++uploads_;
            ++frame_.decoded;
        }
        // A texture that cannot be decoded or uploaded is remembered as drawing nothing, so a damaged
        // file is not decoded again every frame.
        auto data = std::make_unique<SdlTextureData>();
        data->life = life_;
        data->texture = t;
        if (t) {
            data->maskW = masks[i].w;
            data->maskH = masks[i].h;
            data->mask = std::move(masks[i].bits);
            data->opaque = masks[i].opaque;
            if (keep[i]) data->texels = std::move(*pixels[i]);
        }
        pixels[i].reset();
        tex->setBackendData(std::move(data));
        if (t && dropPixels_) tex->dropPixels();
    };

    std::vector<size_t> parallel, here;
    for (size_t i = 0; i < fresh.size(); ++i)
        (fresh[i]->pixels().empty() && !fresh[i]->path().ends_with(".jpg") ? parallel : here).push_back(i);
#ifdef __EMSCRIPTEN__
    // A browser page has no threads to decode on.
    const unsigned workers = 0;
#else
    const unsigned workers = std::min<unsigned>(unsigned(parallel.size()) > 1 ? unsigned(parallel.size()) : 0,
                                                std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
#endif
    if (workers == 0) {
        for (size_t i : here) decode(i), upload(i);
        for (size_t i : parallel) decode(i), upload(i);
        return;
    }
    // Workers decode in order, at most `workers` pictures ahead of the uploads, so that no more than
    // that many decoded pictures wait in memory beside their uploaded copies. Each is uploaded as soon
    // as it is ready, whatever its place: a large picture still being decoded (or handed over by the
    // texture cache and still being scanned) holds up no upload behind it.
    std::mutex mutex;
    std::condition_variable changed;
    size_t taken = 0, uploaded = 0;
    std::vector<char> ready(parallel.size(), 0);
    auto work = [&] {
        for (;;) {
            size_t k;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return taken >= parallel.size() || taken < uploaded + workers; });
                if (taken >= parallel.size()) return;
                k = taken++;
            }
            decode(parallel[k]);
            {
                std::lock_guard lock(mutex);
                ready[k] = 1;
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < workers; ++i) pool.emplace_back(work);
    for (size_t i : here) decode(i), upload(i);
    for (size_t n = 0; n < parallel.size(); ++n) {
        size_t k = 0;
        {
            std::unique_lock lock(mutex);
            // ready: 0 decoding or waiting, 1 decoded, 2 uploaded.
            changed.wait(lock, [&] {
                for (k = 0; k < parallel.size(); ++k)
                    if (ready[k] == 1) return true;
                return false;
            });
            ready[k] = 2;
        }
        upload(parallel[k]);
        {
            std::lock_guard lock(mutex);
            ++uploaded;
        }
        changed.notify_all();
    }
    for (auto& t : pool) t.join();
}

bool SdlRenderer::inkBounds(Command& cmd) const {
    auto* d = dynamic_cast<SdlTextureData*>(cmd.texture->backendData());
    if (!d || d->mask.empty()) return true;
    const Quad& q = cmd.quad;
    const Rect& c = q.texRect;
    const float cw = c.size.width, ch = c.size.height;
    // The cell's pixels in the picture: a rotated cell lies on its side.
    const float sx0 = c.origin.x, sy0 = c.origin.y;
    const float sw = q.rotated ? ch : cw, sh = q.rotated ? cw : ch;
    const SdlTextureData::CellInk* ink = nullptr;
    for (const auto& e : d->inkCache)
        if (e.rotated == q.rotated && e.cell.origin.x == c.origin.x && e.cell.origin.y == c.origin.y &&
            e.cell.size.width == cw && e.cell.size.height == ch)
            ink = &e;
    if (!ink) {
        const int bx0 = std::max(0, int(std::floor(sx0 / kInkBlock)));
        const int by0 = std::max(0, int(std::floor(sy0 / kInkBlock)));
        const int bx1 = std::min(d->maskW - 1, int(std::ceil((sx0 + sw) / kInkBlock)) - 1);
        const int by1 = std::min(d->maskH - 1, int(std::ceil((sy0 + sh) / kInkBlock)) - 1);
        int ix0 = INT_MAX, iy0 = INT_MAX, ix1 = INT_MIN, iy1 = INT_MIN;
        for (int by = by0; by <= by1; ++by)
            for (int bx = bx0; bx <= bx1; ++bx)
                if (const uint16_t b = d->block(bx, by)) {
                    ix0 = std::min(ix0, bx * kInkBlock + (b & 3));
                    ix1 = std::max(ix1, bx * kInkBlock + ((b >> 2) & 3) + 1);
                    iy0 = std::min(iy0, by * kInkBlock + ((b >> 4) & 3));
                    iy1 = std::max(iy1, by * kInkBlock + ((b >> 6) & 3) + 1);
                }
        SdlTextureData::CellInk e{c, q.rotated, ix1 == INT_MIN, 0, 0, 0, 0, false, {}};
        if (!e.blank) {
            // The inked texels, half a texel wider on each side (how far linear filtering carries a
            // texel), within the cell, measured from the cell's stored corner.
            e.x0 = std::max(sx0, float(ix0) - 0.5f) - sx0;
            e.x1 = std::min(sx0 + sw, float(ix1) + 0.5f) - sx0;
            e.y0 = std::max(sy0, float(iy0) - 0.5f) - sy0;
            e.y1 = std::min(sy0 + sh, float(iy1) + 0.5f) - sy0;
            e.blank = !(e.x1 > e.x0) || !(e.y1 > e.y0);
        }
        if (d->inkCache.size() >= 64) d->inkCache.erase(d->inkCache.begin());
        d->inkCache.push_back(e);
        ink = &d->inkCache.back();
    }
    if (ink->blank) return false;
    float px0 = 1e30f, py0 = 1e30f, px1 = -1e30f, py1 = -1e30f;
    const Vec2 stored[4] = {{ink->x0, ink->y0}, {ink->x1, ink->y0}, {ink->x1, ink->y1}, {ink->x0, ink->y1}};
    for (const Vec2& st : stored) {
        // Stored (x, y) from the span's corner to the upright cell's (u, v): a rotated cell's upright
        // (u, v) is stored at (ch - v, u).
        const float u = q.rotated ? st.y : st.x, v = q.rotated ? ch - st.x : st.y;
        const Vec2 content{u * q.size.width / cw, (ch - v) * q.size.height / ch};
        const Vec2 p = toPixels(q.transform.apply(content));
        px0 = std::min(px0, p.x), py0 = std::min(py0, p.y), px1 = std::max(px1, p.x),
        py1 = std::max(py1, p.y);
    }
    // Triangles cover the pixels whose centres they contain, so two boxes that only touch share no
    // pixel. SDL's software copy rounds its target rectangle to whole pixels, which can reach one
    // pixel further: there the box grows by a pixel.
    const float grow = software_ ? 1.f : 0.f;
    cmd.x0 = std::max(cmd.x0, px0 - grow), cmd.y0 = std::max(cmd.y0, py0 - grow);
    cmd.x1 = std::min(cmd.x1, px1 + grow), cmd.y1 = std::min(cmd.y1, py1 + grow);
    return true;
}

namespace {

// The texture pixel each corner of the quad shows (corners in the order of Command::corners).
void cornerTexels(const Quad& q, Vec2 out[4]) {
    const Rect& c = q.texRect;
    const float cw = c.size.width, ch = c.size.height;
    // The cell point each corner shows, measured from the cell's upright top-left corner (v down).
    const Vec2 cell[4] = {{0, ch}, {cw, ch}, {cw, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        // A rotated cell lies turned 90 degrees clockwise: its upright (u, v) sits at (ch - v, u).
        out[i] = q.rotated ? Vec2(c.origin.x + (ch - cell[i].y), c.origin.y + cell[i].x)
                           : Vec2(c.origin.x + cell[i].x, c.origin.y + cell[i].y);
}

}  // namespace

bool SdlRenderer::rasterTurned(const Command& cmd) {
    auto* d = dynamic_cast<SdlTextureData*>(cmd.texture->backendData());
    if (!d) return false;
    if (d->texels.empty()) {
        // Uploaded before it was first drawn turned: its pixels were dropped, so decode them again.
        auto again = decodeTexturePixels(*cmd.texture);
        if (!again) return false;
        d->texels = std::move(*again);
    }
    SDL_Surface* out = surface_ ? surface_ : SDL_GetWindowSurface(window_);
    if (!out || out->format->BytesPerPixel != 4) return false;
    const Quad& q = cmd.quad;
    const Rect& c = q.texRect;
    RasterSource src;
    src.rgba = d->texels.data();
    src.width = q.texture->width();
    src.height = q.texture->height();
    // The cell as stored (on its side when rotated), within the picture.
    src.cellX = std::clamp(int(c.origin.x), 0, src.width - 1);
    src.cellY = std::clamp(int(c.origin.y), 0, src.height - 1);
    src.cellW = std::min(int(q.rotated ? c.size.height : c.size.width), src.width - src.cellX);
    src.cellH = std::min(int(q.rotated ? c.size.width : c.size.height), src.height - src.cellY);
    // What SDL has queued so far lands first, so the order of drawing holds.
    flushBatch();
    batchTexture_ = nullptr;
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    RasterTarget target;
    target.pixels = static_cast<uint8_t*>(out->pixels);
    target.pitch = out->pitch;
    target.width = out->w;
    target.height = out->h;
    target.rShift = out->format->Rshift;
    target.gShift = out->format->Gshift;
    target.bShift = out->format->Bshift;
    target.aShift = out->format->Ashift;
    target.hasAlpha = out->format->Amask != 0;
    RasterClip clip{int(clip_.minX()), int(clip_.minY()), int(clip_.maxX()), int(clip_.maxY())};
    Vec2 texels[4];
    cornerTexels(q, texels);
    rasterQuad(target, clip, cmd.corners, texels, src, q.color, q.blend == BlendMode::Additive);
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    ++frame_.batches;
    return true;
}

void SdlRenderer::addGeometry(const Command& cmd) {
    const Quad& q = cmd.quad;
    const float tw = float(q.texture->width()), th = float(q.texture->height());
    const Rect& c = q.texRect;
    const float cw = c.size.width, ch = c.size.height;
    const float sw = q.rotated ? ch : cw, sh = q.rotated ? cw : ch;
    SDL_Color color{q.color.r, q.color.g, q.color.b, q.color.a};
    // One polygon in pixels with texture coordinates, cut to the viewport.
    auto emit = [&](ClipPolygon& poly) {
        // SDL's software renderer maps the texture wrongly on triangles that reach past the drawing
        // area, so a quad crossing the viewport's edge is cut to it first (cheap, and harmless on the
        // GPU).
        if (!poly.inside(clip_)) poly.clipTo(clip_);
        if (poly.count < 3) return;
        int base = int(vertices_.size());
        for (int i = 0; i < poly.count; ++i) {
            const ClipVertex& v = poly.v[i];
            vertices_.push_back(SDL_Vertex{{v.x, v.y}, color, {v.u, v.v}});
        }
        for (int i = 1; i + 1 < poly.count; ++i)
            indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    };
    const std::vector<Rect>* runs = software_ ? nullptr : inkRuns(cmd);
    if (!runs) {
        Vec2 texels[4];
        cornerTexels(q, texels);
        ClipPolygon poly;
        for (int i = 0; i < 4; ++i)
            poly.add({cmd.corners[i].x, cmd.corners[i].y, texels[i].x / tw, texels[i].y / th});
        emit(poly);
        return;
    }
    // A large cell that is mostly transparent: only its inked tiles go to the GPU, which would
    // otherwise shade and blend every transparent pixel of the quad (a software GL driver does that
    // on the CPU).
    auto at = [&](float sx, float sy) {
        const float u = q.rotated ? sy : sx, v = q.rotated ? ch - sx : sy;
        const Vec2 p = toPixels(q.transform.apply({u * q.size.width / cw, (ch - v) * q.size.height / ch}));
        return ClipVertex{p.x, p.y, (c.origin.x + sx) / tw, (c.origin.y + sy) / th};
    };
    for (const Rect& r : *runs) {
        const float x0 = std::max(0.f, r.minX()), x1 = std::min(sw, r.maxX());
        const float y0 = std::max(0.f, r.minY()), y1 = std::min(sh, r.maxY());
        if (!(x1 > x0) || !(y1 > y0)) continue;
        ClipPolygon poly;
        poly.add(at(x0, y0));
        poly.add(at(x1, y0));
        poly.add(at(x1, y1));
        poly.add(at(x0, y1));
        emit(poly);
    }
}

const std::vector<Rect>* SdlRenderer::inkRuns(const Command& cmd) const {
    constexpr int kTile = 32;  // texels
    const Quad& q = cmd.quad;
    const Rect& c = q.texRect;
    // Small cells are drawn whole: the saving would not pay for the extra triangles.
    if (c.size.width * c.size.height < float(4 * kTile * kTile)) return nullptr;
    auto* d = dynamic_cast<SdlTextureData*>(cmd.texture->backendData());
    if (!d || d->mask.empty()) return nullptr;
    SdlTextureData::CellInk* ink = nullptr;
    for (auto& e : d->inkCache)
        if (e.rotated == q.rotated && e.cell.origin.x == c.origin.x && e.cell.origin.y == c.origin.y &&
            e.cell.size.width == c.size.width && e.cell.size.height == c.size.height)
            ink = &e;
    if (!ink) return nullptr;  // inkBounds fills the cache first
    if (!ink->tiled) {
        ink->tiled = true;
        const int sx0 = int(c.origin.x), sy0 = int(c.origin.y);
        const int sw = int(q.rotated ? c.size.height : c.size.width),
                  sh = int(q.rotated ? c.size.width : c.size.height);
        auto inked = [&](int x0, int y0, int x1, int y1) {
            // Blocks touching the tile grown by one texel, for the filter's reach.
            const int bx0 = std::max(0, (sx0 + x0 - 1) / kInkBlock),
                      by0 = std::max(0, (sy0 + y0 - 1) / kInkBlock);
            const int bx1 = std::min(d->maskW - 1, (sx0 + x1) / kInkBlock);
            const int by1 = std::min(d->maskH - 1, (sy0 + y1) / kInkBlock);
            for (int by = by0; by <= by1; ++by)
                for (int bx = bx0; bx <= bx1; ++bx)
                    if (d->block(bx, by)) return true;
            return false;
        };
        long tiles = 0, kept = 0;
        for (int y = 0; y < sh; y += kTile) {
            const int y1 = std::min(sh, y + kTile);
            int runStart = -1;
            // One step past the last tile closes a run that reaches the cell's right edge, whether or
            // not the width is a whole number of tiles.
            for (int x = 0;; x += kTile) {
                const bool end = x >= sw;
                const bool on = !end && inked(x, y, std::min(sw, x + kTile), y1);
                if (!end) ++tiles, kept += on;
                if (on && runStart < 0) runStart = x;
                if (!on && runStart >= 0) {
                    ink->runs.push_back(
                        Rect(float(runStart), float(y), float(std::min(sw, x) - runStart), float(y1 - y)));
                    runStart = -1;
                }
                if (end) break;
            }
        }
        // Not worth it when nearly every tile is inked: one quad is fewer triangles.
        if (kept * 10 > tiles * 9) {
            ink->runs.clear();
            ink->runs.push_back(Rect(0, 0, float(sw), float(sh)));
        }
    }
    return &ink->runs;
}

void SdlRenderer::submit(const Command& cmd) {
    if (!cmd.texture) {
        flushBatch();
        batchTexture_ = nullptr;
        const Rect& r = cmd.fill;
        Vec2 topLeft = toPixels({r.minX(), r.maxY()});
        SDL_FRect px{topLeft.x, topLeft.y, r.size.width * scale_, r.size.height * scale_};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, cmd.fillColor.r, cmd.fillColor.g, cmd.fillColor.b, cmd.fillColor.a);
        SDL_RenderFillRectF(renderer_, &px);
        ++frame_.batches;
        return;
    }
    const Quad& q = cmd.quad;
    if (q.texture != lastDrawn_ && lastDrawn_) ++frame_.switches;
    lastDrawn_ = q.texture;
    if (software_) {
        // Turned by other than a quarter turn: SDL's rotated copy would scale and rotate the whole
        // cell into a new surface every frame; rasterQuad fills just the quad's pixels.
        if (!axisAligned(cmd.corners) && rasterTurned(cmd)) return;
        if (copyQuad(q, cmd.sdl)) return;
    }
    if (cmd.sdl != batchTexture_ || q.blend != batchBlend_ || cmd.replaces != batchReplaces_) {
        flushBatch();
        batchTexture_ = cmd.sdl;
        batchBlend_ = q.blend;
        batchReplaces_ = cmd.replaces;
    }
    addGeometry(cmd);
}

void SdlRenderer::endFrame() {
    if (!renderer_) return;
    uploadNewTextures();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect clip{int(clip_.origin.x), int(clip_.origin.y), int(clip_.size.width), int(clip_.size.height)};
    SDL_RenderSetClipRect(renderer_, &clip);

    // Groups in drawing order. A quad joins the latest group of its texture and blend mode when it
    // overlaps no command of any group after that one: those are drawn after the group, so moving
    // the quad forward past them changes no pixel. Fills never take members.
    struct Group {
        SDL_Texture* texture;
        BlendMode blend;
        bool replaces;
        std::vector<int> members;
    };
    std::vector<Group> groups;
    constexpr size_t kLookBack = 48;  // groups searched back: bounds the cost on a crowded frame
    for (int i = 0; i < int(commands_.size()); ++i) {
        Command& cmd = commands_[size_t(i)];
        if (cmd.texture) {
            cmd.sdl = textureFor(cmd.texture.get());
            // No upload, or a cell with nothing but transparent texels: it would change no pixel.
            if (!cmd.sdl || !inkBounds(cmd)) {
                ++frame_.culled;
                continue;
            }
            const auto* data = static_cast<const SdlTextureData*>(cmd.texture->backendData());
            const Color4B& c = cmd.quad.color;
            // (The software renderer's copies decide this for themselves in copyQuad.)
            cmd.replaces = !software_ && data->opaque && cmd.quad.blend == BlendMode::Normal && c.r == 255 &&
                           c.g == 255 && c.b == 255 && c.a == 255;
        }
        Group* target = nullptr;
        if (cmd.texture) {
            for (size_t g = groups.size(), seen = 0; g-- > 0 && seen < kLookBack; ++seen) {
                Group& group = groups[g];
                if (group.texture == cmd.sdl && group.blend == cmd.quad.blend &&
                    group.replaces == cmd.replaces) {
                    target = &group;
                    break;
                }
                bool blocked = false;
                for (int m : group.members)
                    if (cmd.overlaps(commands_[size_t(m)])) {
                        blocked = true;
                        break;
                    }
                if (blocked) break;
            }
        }
        if (!target) {
            groups.push_back({cmd.sdl, cmd.quad.blend, cmd.replaces, {}});
            target = &groups.back();
        }
        target->members.push_back(i);
    }
    lastDrawn_ = nullptr;
    batchTexture_ = nullptr;
    for (const Group& g : groups)
        for (int m : g.members) submit(commands_[size_t(m)]);
    flushBatch();
    batchTexture_ = nullptr;
    commands_.clear();
    // A stretched cell not drawn in this frame is freed: the memory goes with the layer (a scene
    // pushed over it, a screen left), and coming back costs one stretch.
    std::erase_if(life_->keeping, [&](SdlTextureData* d) {
        d->stretched.dropUnused(frameNumber_);
        d->keeping = !d->stretched.empty();
        return !d->keeping;
    });
    last_ = frame_;
    if (presentOnEnd_) present();
}

bool SdlRenderer::copyQuad(const Quad& q, SDL_Texture* t) {
    // On the software renderer, quads without skew (every sprite and particle: scale, rotation,
    // translation) are drawn as one rotated, scaled copy. SDL's software triangle filler mis-samples
    // large triangles and can read outside the texture at some output scales (a crash seen at a
    // 1080 x 2340 frame); the copy path clips and samples correctly. GPU renderers keep the batched
    // triangles.
    const Affine& m = q.transform;
    const float sx = std::hypot(m.a, m.b);
    if (!(sx > 0.f)) return false;
    const float det = m.a * m.d - m.b * m.c;
    const float sy = det / sx;
    const float skew = m.a * m.c + m.b * m.d;  // zero when the two axes stay perpendicular
    if (std::fabs(skew) > 1e-4f * sx * std::fabs(sy) + 1e-6f || sy == 0.f) return false;
    const Rect& c = q.texRect;
    if (c.size.width <= 0 || c.size.height <= 0) return true;
    // Design space is y up and the screen y down: a counter-clockwise turn in design space is a
    // negative (counter-clockwise) angle for SDL.
    double angle = -std::atan2(m.b, m.a) * 180.0 / M_PI;
    const float W = q.size.width * sx * scale_, H = q.size.height * std::fabs(sy) * scale_;
    const Vec2 centre = toPixels(m.apply({q.size.width / 2, q.size.height / 2}));
    SDL_Rect src;
    SDL_FRect dst;
    if (q.rotated) {
        // Stored turned 90 degrees clockwise: the stored block is ch wide and cw high; drawing it a
        // quarter turn counter-clockwise shows the cell upright.
        src = {int(c.origin.x), int(c.origin.y), int(c.size.height), int(c.size.width)};
        dst = {centre.x - H / 2, centre.y - W / 2, H, W};
        angle -= 90.0;
    } else {
        src = {int(c.origin.x), int(c.origin.y), int(c.size.width), int(c.size.height)};
        dst = {centre.x - W / 2, centre.y - H / 2, W, H};
    }
    const SDL_RendererFlip flip =
        sy < 0 ? (q.rotated ? SDL_FLIP_HORIZONTAL : SDL_FLIP_VERTICAL) : SDL_FLIP_NONE;
    flushBatch();
    batchTexture_ = nullptr;
    // An opaque picture drawn untinted at full opacity replaces what is below: SDL copies it without
    // blending each pixel, and the result is the same.
    const auto* data = dynamic_cast<const SdlTextureData*>(q.texture->backendData());
    const bool replaces = data && data->opaque && q.blend == BlendMode::Normal && q.color.a == 255 &&
                          q.color.r == 255 && q.color.g == 255 && q.color.b == 255;
    const SDL_BlendMode blend = replaces ? SDL_BLENDMODE_NONE : sdlBlend(q.blend);
    if (angle == 0.0 && flip == SDL_FLIP_NONE && data &&
        copyKept(*const_cast<SdlTextureData*>(data), t, src, dst, replaces, q))
        return true;
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureColorMod(t, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(t, q.color.a);
    if (angle == 0.0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, t, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, t, &src, &dst, angle, nullptr, flip);
    ++frame_.batches;
    return true;
}

bool SdlRenderer::copyKept(SdlTextureData& data, SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst,
                           bool replaces, const Quad& q) {
    const SDL_BlendMode blend = replaces ? SDL_BLENDMODE_NONE : sdlBlend(q.blend);
    const Color4B color = q.color;
    // Small cells cost SDL little; the kept copies are for layers a good part of the screen.
    constexpr long kLargeCell = 128 * 128;  // texels
    if (!keepStretched_ || long(src.w) * long(src.h) < kLargeCell) return false;
    // The whole pixels SDL's software copy fills: it truncates the target rectangle.
    const int x = int(dst.x), y = int(dst.y), w = int(dst.w), h = int(dst.h);
    if (w <= 0 || h <= 0) return false;
    if (w != src.w || h != src.h) {
        // A scaled copy wholly inside the output's clip is stretched and blended as a whole; one that
        // reaches past the output is stretched whole into a scratch surface, then blended clipped.
        // One inside the output but past the clip has its source cut to the clip first, which the
        // stretched cell would not match: SDL draws that.
        SDL_Surface* out = surface_ ? surface_ : SDL_GetWindowSurface(window_);
        if (!out) return false;
        const int cx0 = int(clip_.minX()), cy0 = int(clip_.minY()), cx1 = int(clip_.maxX()),
                  cy1 = int(clip_.maxY());
        const bool insideClip = x >= cx0 && y >= cy0 && x + w <= cx1 && y + h <= cy1;
        const bool pastOutput = x < 0 || y < 0 || x + w > out->w || y + h > out->h;
        if (!insideClip && !pastOutput) return false;
    }
    const StretchCache::Entry* e = data.stretched.find(renderer_, t, src, w, h, frameNumber_);
    if (!data.keeping) {
        data.keeping = true;
        life_->keeping.push_back(&data);
    }
    if (!e) return false;
    SDL_Texture* from = e->texture ? e->texture : t;
    const int fx = e->texture ? 0 : src.x, fy = e->texture ? 0 : src.y;
    SDL_SetTextureBlendMode(from, blend);
    SDL_SetTextureColorMod(from, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(from, color.a);
    auto copy = [&](const SDL_Rect& part) {
        const SDL_Rect s{fx + part.x, fy + part.y, part.w, part.h};
        const SDL_FRect d{float(x + part.x), float(y + part.y), float(part.w), float(part.h)};
        SDL_RenderCopyF(renderer_, from, &s, &d);
        ++frame_.batches;
    };
    // A copy that replaces what is below copies every pixel; a blended one only what holds ink (a
    // pixel of alpha zero changes nothing).
    if (blend == SDL_BLENDMODE_NONE)
        copy(SDL_Rect{0, 0, w, h});
    else
        for (const SDL_Rect& part : e->bands) copy(part);
    return true;
}

void SdlRenderer::flushBatch() {
    if (!batchTexture_ || indices_.empty()) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    // Opaque texels replace what is below exactly as blending them would: the GPU then reads nothing
    // back (a software GL driver saves a read and a blend per pixel).
    SDL_SetTextureBlendMode(batchTexture_, batchReplaces_ ? SDL_BLENDMODE_NONE : sdlBlend(batchBlend_));
    // The copy path leaves its tint on the texture; vertices carry their own colour here.
    SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(batchTexture_, 255);
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    ++frame_.batches;
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::present() {
    if (renderer_ && window_) SDL_RenderPresent(renderer_);
    if (renderer_ && surface_) SDL_RenderFlush(renderer_);
}

std::string SdlRenderer::backendName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "none";
    return info.name;
}

bool SdlRenderer::savePNG(const std::string& path, std::string* why) {
    std::string reason;
    bool ok = false;
    Size out = renderer_ ? outputSize() : Size{};
    int w = int(out.width), h = int(out.height);
    SDL_Surface* shot =
        w > 0 && h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (!shot) {
        reason = renderer_ ? SDL_GetError() : "no renderer";
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0)
            reason = SDL_GetError();
        else
            ok = writePngFile(shot, path, reason);
        SDL_FreeSurface(shot);
    }
    if (why) *why = reason;
    return ok;
}

}  // namespace engine
