#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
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
    int scaled = -1;  // GPU path: the copy of the cell kept scaled to this quad (SdlTextureData::scaled)
    Vec2 nudge;       // GPU path: pixels added to every vertex (a slow drift held to its kept copy's place)
    bool overlaps(const Command& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

namespace {

constexpr Size kDesign{640, 1136};
constexpr int kMaxSurfaceSide = 16384;

// Texels per side of a block of the coverage mask.
constexpr int kInkBlock = 4;

// Texels along a strip per quad (see planStrip).
constexpr int kStripSlab = 32;

// Whether an entry kept for a cell (as the quad names it, turned or not) is the quad's cell.
bool isCellOf(const Rect& cell, bool rotated, const Quad& q) {
    const Rect& c = q.texRect;
    return rotated == q.rotated && cell.origin.x == c.origin.x && cell.origin.y == c.origin.y &&
           cell.size.width == c.size.width && cell.size.height == c.size.height;
}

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
    // The texels of a block holding ink (block(bx, by) != 0), inclusive, in the picture.
    struct InkBox {
        int x0, x1, y0, y1;
    };
    InkBox blockInk(int bx, int by) const {
        const uint16_t b = block(bx, by);
        return {bx * kInkBlock + (b & 3), bx * kInkBlock + ((b >> 2) & 3), by * kInkBlock + ((b >> 4) & 3),
                by * kInkBlock + ((b >> 6) & 3)};
    }
    // Ink boxes of cells asked for before (texel rectangles of the cell as stored).
    struct CellInk {
        Rect cell;
        bool rotated;
        bool blank;
        float x0, y0, x1, y1;
        // For the GPU path: the parts of the cell worth drawing, as rectangles of whole tiles (texels
        // from the stored corner) holding ink or within a texel of it; filled on first use. `runs`
        // holds one row of tiles each, row after row, left to right; `merged` the same area with
        // runs of equal span in consecutive rows joined.
        bool tiled = false;
        std::vector<Rect> runs, merged;
        // For the GPU path, turned cells: where the ink crosses each line of texels once (a ray's
        // wedge), a strip of quads between two polylines that hold the ink and its filter margin
        // covers far less than whole tiles do. The polylines' points, stretch after stretch: `along`
        // the strip (stored x when stripAlongX, else stored y), [lo, hi) across it, in texels from
        // the stored corner. Empty when the runs cost less.
        struct StripPoint {
            float along, lo, hi;
            bool ends;  // the last point of its stretch
        };
        bool stripPlanned = false;  // the strip is planned when the cell is first drawn turned
        bool stripAlongX = true;
        std::vector<StripPoint> strip;
    };
    std::vector<CellInk> inkCache;
    // The straight RGBA pixels, kept on the software renderer for textures drawn turned by an angle
    // that is not a quarter turn (drawn by rasterQuad, which samples them itself).
    std::vector<uint8_t> texels;
    // Software renderer: large cells kept stretched to the size they are drawn at.
    StretchCache stretched;
    // GPU path: a large cell drawn upright at the same place frame after frame, sampled once into a
    // render target of the pixels it covers; each frame copies those pixels one to one.
    struct Scaled {
        Rect cell;
        bool rotated = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the quad's bounds, pixels (exact: the key)
        float seenX = 0, seenY = 0;            // where the frame asked for it, before a drift was held
        int X0 = 0, Y0 = 0, W = 0, H = 0;      // the pixels whose centres it covers, within the clip
        SDL_Texture* target = nullptr;
        uint64_t used = 0;  // the frame it was last drawn in
        bool failed = false;
    };
    std::vector<Scaled> scaled;
    bool keeping = false;  // listed in life->keeping
    void dropScaled(bool alive, uint64_t keepFrame) {
        std::erase_if(scaled, [&](Scaled& e) {
            if (e.used == keepFrame) return false;
            if (alive && e.target) SDL_DestroyTexture(e.target);
            return true;
        });
    }
    ~SdlTextureData() override {
        const bool alive = life && life->alive;
        if (alive && keeping) std::erase(life->keeping, this);
        stretched.clear(alive);
        dropScaled(alive, UINT64_MAX);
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
#ifndef __EMSCRIPTEN__
    // Mesa's software GL driver (llvmpipe, what OpenGL is on a machine without a GPU) starts a
    // rasterising thread per CPU, and their coordination and their sharing of cores cost CPU of their
    // own. Measured with the title on 15 CPUs: in a 519 x 921 window 27 ms of CPU a frame with 15
    // threads, 18 with 2, 14.5 with one, which still draws every frame in time (about 11 ms of its
    // 16.7) while the next frame is made; in a 1080 x 1920 window one thread falls far behind (15
    // frames a second), 7 keep up with 73 ms of CPU against 85 with 15. So one thread up to 600 000
    // pixels of the window as it opens, then one for every 300 000. Read when the driver starts (in
    // SDL_CreateRenderer below, which loads it); a value already set is kept, and a hardware driver
    // ignores it.
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const long pixels = long(std::max(w, 1)) * long(std::max(h, 1));
        const long wanted = pixels <= 600000 ? 1 : (pixels + 299999) / 300000;
        const long threads = std::clamp(wanted, 1L, long(std::max(1u, std::thread::hardware_concurrency())));
        setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
    }
#endif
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

namespace {

// The cell's entry in the texture's ink cache (inkBounds makes it), or null.
template <class Data>
auto* cachedInk(Data& d, const Quad& q) {
    decltype(&d.inkCache.front()) ink = nullptr;
    for (auto& e : d.inkCache)
        if (isCellOf(e.cell, e.rotated, q)) ink = &e;
    return ink;
}

}  // namespace

bool SdlRenderer::inkBounds(Command& cmd) const {
    auto* d = dynamic_cast<SdlTextureData*>(cmd.texture->backendData());
    if (!d || d->mask.empty()) return true;
    const Quad& q = cmd.quad;
    const Rect& c = q.texRect;
    const float cw = c.size.width, ch = c.size.height;
    // The cell's pixels in the picture: a rotated cell lies on its side.
    const float sx0 = c.origin.x, sy0 = c.origin.y;
    const float sw = q.rotated ? ch : cw, sh = q.rotated ? cw : ch;
    const SdlTextureData::CellInk* ink = cachedInk(*d, q);
    if (!ink) {
        const int bx0 = std::max(0, int(std::floor(sx0 / kInkBlock)));
        const int by0 = std::max(0, int(std::floor(sy0 / kInkBlock)));
        const int bx1 = std::min(d->maskW - 1, int(std::ceil((sx0 + sw) / kInkBlock)) - 1);
        const int by1 = std::min(d->maskH - 1, int(std::ceil((sy0 + sh) / kInkBlock)) - 1);
        int ix0 = INT_MAX, iy0 = INT_MAX, ix1 = INT_MIN, iy1 = INT_MIN;
        for (int by = by0; by <= by1; ++by)
            for (int bx = bx0; bx <= bx1; ++bx)
                if (d->block(bx, by)) {
                    const auto box = d->blockInk(bx, by);
                    ix0 = std::min(ix0, box.x0), ix1 = std::max(ix1, box.x1 + 1);
                    iy0 = std::min(iy0, box.y0), iy1 = std::max(iy1, box.y1 + 1);
                }
        SdlTextureData::CellInk e{c, q.rotated, ix1 == INT_MIN, 0, 0, 0, 0, false, {}, {}, false, true, {}};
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

#ifndef __EMSCRIPTEN__
namespace {

// Whether v - 0.5 is a whole number: a quad edge through pixel centres, where which side takes the
// pixel is the rasteriser's tie rule.
bool throughCentres(float v) {
    const float c = v - 0.5f;
    return std::floor(c) == c;
}

}  // namespace
#endif

Vec2 SdlRenderer::storedToPixels(const Quad& q, float sx, float sy) const {
    // Stored (x, y) from the cell's stored corner to the upright cell's (u, v): a rotated cell's
    // upright (u, v) is stored at (ch - v, u).
    const Rect& c = q.texRect;
    const float cw = c.size.width, ch = c.size.height;
    const float u = q.rotated ? sy : sx, v = q.rotated ? ch - sx : sy;
    return toPixels(q.transform.apply({u * q.size.width / cw, (ch - v) * q.size.height / ch}));
}

void SdlRenderer::prepareScaled() {
#ifndef __EMSCRIPTEN__
    // Sampling a scaled cell costs a software GL driver about half again as much per pixel as copying
    // one texel to one pixel. A cell sampled once into a render target of exactly the pixels it covers
    // (with the same sub-pixel placement) and then copied with nearest sampling shows the same pixels,
    // up to the rounding of the sample positions. Only what would look the same is kept: upright and
    // unflipped, untinted at full opacity (a tint applied to the stored sample would round twice), not
    // through pixel centres at an edge (the tie rule could differ), and drawn at the same place in the
    // frame before, so that a moving or zooming picture is not sampled twice a frame.
    constexpr float kLargeCell = 128.f * 128.f;  // texels
    SDL_Texture* target = nullptr;
    for (Command& cmd : commands_) {
        if (!cmd.texture) continue;
        const Quad& q = cmd.quad;
        const Color4B& col = q.color;
        if (col.r != 255 || col.g != 255 || col.b != 255 || col.a != 255) continue;
        if (q.texRect.size.width * q.texRect.size.height < kLargeCell) continue;
        SDL_Texture* source = textureFor(cmd.texture.get());
        auto* d = source ? static_cast<SdlTextureData*>(cmd.texture->backendData()) : nullptr;
        if (!d) continue;
        const Vec2* p = cmd.corners;  // content (0, 0), (w, 0), (w, h), (0, h); screen y grows down
        const float tol = 1e-3f;
        if (!(p[1].x > p[0].x) || !(p[0].y > p[3].y) || std::fabs(p[1].y - p[0].y) > tol ||
            std::fabs(p[3].x - p[0].x) > tol || std::fabs(p[2].x - p[1].x) > tol ||
            std::fabs(p[2].y - p[3].y) > tol)
            continue;
        float x0 = p[0].x, x1 = p[1].x, y0 = p[3].y, y1 = p[0].y;
        const float askedX = x0, askedY = y0;
        // A slow drift (the same size, less than a pixel from where it was drawn in the frame before) is
        // held to that sub-pixel place, moved by the whole pixels it has drifted: its kept copy serves
        // on, moved with it, instead of being sampled again every frame. It moves by whole pixels, as on
        // the software renderer, at most half a pixel from where it would be.
        for (SdlTextureData::Scaled& e : d->scaled) {
            if (e.failed || e.used + 1 != frameNumber_ || !isCellOf(e.cell, e.rotated, q)) continue;
            // Come to rest where the frame before asked for it: drawn there, and kept there anew.
            if (x0 == e.seenX && y0 == e.seenY) continue;
            const float dx = x0 - e.x0, dy = y0 - e.y0;
            if ((dx == 0 && dy == 0) || std::fabs(dx) >= 1 || std::fabs(dy) >= 1 ||
                std::fabs((x1 - x0) - (e.x1 - e.x0)) > tol || std::fabs((y1 - y0) - (e.y1 - e.y0)) > tol)
                continue;
            const float mx = std::round(dx), my = std::round(dy);  // whole pixels drifted
            cmd.nudge = Vec2(e.x0 + mx - x0, e.y0 + my - y0);
            cmd.x0 += cmd.nudge.x, cmd.x1 += cmd.nudge.x, cmd.y0 += cmd.nudge.y, cmd.y1 += cmd.nudge.y;
            x0 = e.x0 + mx, x1 = e.x1 + mx, y0 = e.y0 + my, y1 = e.y1 + my;
            e.seenX = askedX, e.seenY = askedY;
            if (mx != 0 || my != 0) {
                // The copy moves with it; found again below unless the clip now cuts it differently.
                e.x0 = x0, e.x1 = x1, e.y0 = y0, e.y1 = y1;
                e.X0 += int(mx), e.Y0 += int(my);
            }
            break;
        }
        if (throughCentres(x0) || throughCentres(x1) || throughCentres(y0) || throughCentres(y1)) continue;
        // The pixels whose centres lie inside, within the clip.
        const int X0 = std::max(int(std::ceil(x0 - 0.5f)), int(clip_.minX()));
        const int X1 = std::min(int(std::ceil(x1 - 0.5f)), int(clip_.maxX()));
        const int Y0 = std::max(int(std::ceil(y0 - 0.5f)), int(clip_.minY()));
        const int Y1 = std::min(int(std::ceil(y1 - 0.5f)), int(clip_.maxY()));
        if (X1 <= X0 || Y1 <= Y0) continue;
        int found = -1;
        for (size_t i = 0; i < d->scaled.size(); ++i) {
            const auto& e = d->scaled[i];
            if (isCellOf(e.cell, e.rotated, q) && e.x0 == x0 && e.y0 == y0 && e.x1 == x1 && e.y1 == y1 &&
                e.X0 == X0 && e.Y0 == Y0 && e.W == X1 - X0 && e.H == Y1 - Y0)
                found = int(i);
        }
        if (!d->keeping) {
            d->keeping = true;
            life_->keeping.push_back(d);
        }
        if (found < 0) {
            // First seen here: drawn as it is; kept if the next frame draws it at the same place.
            SdlTextureData::Scaled e;
            e.cell = q.texRect;
            e.rotated = q.rotated;
            e.x0 = x0, e.y0 = y0, e.x1 = x1, e.y1 = y1;
            e.seenX = askedX, e.seenY = askedY;
            e.X0 = X0, e.Y0 = Y0, e.W = X1 - X0, e.H = Y1 - Y0;
            e.used = frameNumber_;
            d->scaled.push_back(e);
            continue;
        }
        SdlTextureData::Scaled& e = d->scaled[size_t(found)];
        const bool fresh = e.used != frameNumber_ && !e.target;
        e.used = frameNumber_;
        if (e.failed) continue;
        if (fresh) {
            e.target =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, e.W, e.H);
            if (!e.target || SDL_SetRenderTarget(renderer_, e.target) != 0) {
                if (e.target) SDL_DestroyTexture(e.target);
                e.target = nullptr;
                e.failed = true;
                continue;
            }
            target = e.target;
            SDL_SetTextureScaleMode(e.target, SDL_ScaleModeNearest);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
            // The quad as the frame would draw it (the same triangles), moved by whole pixels: the same
            // samples land on the same pixels. Stored as sampled (straight alpha), blended when copied.
            shift_ = Vec2(float(X0), float(Y0));
            addGeometry(cmd);
            shift_ = Vec2(0, 0);
            SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(source, 255, 255, 255);
            SDL_SetTextureAlphaMod(source, 255);
            SDL_RenderGeometry(renderer_, source, vertices_.data(), int(vertices_.size()), indices_.data(),
                               int(indices_.size()));
            vertices_.clear();
            indices_.clear();
            ++frame_.batches;
        }
        if (e.target) cmd.scaled = found, ++frame_.kept;
    }
    if (target) SDL_SetRenderTarget(renderer_, nullptr);
#endif
}

void SdlRenderer::addScaledGeometry(const Command& cmd, const std::vector<Rect>* runs) {
    const Quad& q = cmd.quad;
    const auto* d = static_cast<const SdlTextureData*>(cmd.texture->backendData());
    const SdlTextureData::Scaled& e = d->scaled[size_t(cmd.scaled)];
    const SDL_Color white{255, 255, 255, 255};
    const float sw = q.rotated ? q.texRect.size.height : q.texRect.size.width;
    const float sh = q.rotated ? q.texRect.size.width : q.texRect.size.height;
    // Each part is the kept pixels whose centres lie inside it: parts that meet share their edge
    // pixel by pixel, so none is drawn twice.
    auto part = [&](float sx0, float sy0, float sx1, float sy1) {
        Vec2 a = storedToPixels(q, sx0, sy0), b = storedToPixels(q, sx1, sy1);
        a.x += cmd.nudge.x, a.y += cmd.nudge.y, b.x += cmd.nudge.x, b.y += cmd.nudge.y;
        const int X0 = std::max(e.X0, int(std::ceil(std::min(a.x, b.x) - 0.5f)));
        const int X1 = std::min(e.X0 + e.W, int(std::ceil(std::max(a.x, b.x) - 0.5f)));
        const int Y0 = std::max(e.Y0, int(std::ceil(std::min(a.y, b.y) - 0.5f)));
        const int Y1 = std::min(e.Y0 + e.H, int(std::ceil(std::max(a.y, b.y) - 0.5f)));
        if (X1 <= X0 || Y1 <= Y0) return;
        const float u0 = float(X0 - e.X0) / float(e.W), u1 = float(X1 - e.X0) / float(e.W);
        const float v0 = float(Y0 - e.Y0) / float(e.H), v1 = float(Y1 - e.Y0) / float(e.H);
        const int base = int(vertices_.size());
        vertices_.push_back(SDL_Vertex{{float(X0), float(Y0)}, white, {u0, v0}});
        vertices_.push_back(SDL_Vertex{{float(X1), float(Y0)}, white, {u1, v0}});
        vertices_.push_back(SDL_Vertex{{float(X1), float(Y1)}, white, {u1, v1}});
        vertices_.push_back(SDL_Vertex{{float(X0), float(Y1)}, white, {u0, v1}});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    if (!runs) {
        part(0, 0, sw, sh);
        return;
    }
    for (const Rect& r : *runs)
        part(std::max(0.f, r.minX()), std::max(0.f, r.minY()), std::min(sw, r.maxX()),
             std::min(sh, r.maxY()));
}

namespace {

using StripPoint = SdlTextureData::CellInk::StripPoint;

struct StripPlan {
    float area = 0;  // texels
    int quads = 0;
    std::vector<StripPoint> points;
};

// The strip of quads, `slab` texels long each, that holds every sample position of the cell (stored
// sw x sh at sx0, sy0 in the picture) whose linear filter can reach ink. Lines of samples that reach
// none end a stretch; within a line, ink in two places is held as one span.
StripPlan planStrip(const SdlTextureData& d, int sx0, int sy0, int sw, int sh, bool alongX, int slab) {
    const int n = alongX ? sw : sh;  // lines of texels along the strip
    const int m = alongX ? sh : sw;  // texels across it
    // Per line from -1 to n (a texel beyond each end: the filter reads that far), the first and last
    // texel across holding ink, -1 to m; the block boxes are known to the texel.
    std::vector<int> inkLo(size_t(n) + 2, INT_MAX), inkHi(size_t(n) + 2, INT_MIN);
    const int px0 = std::max(0, sx0 - 1), py0 = std::max(0, sy0 - 1);
    const int px1 = std::min(d.maskW * kInkBlock - 1, sx0 + sw),
              py1 = std::min(d.maskH * kInkBlock - 1, sy0 + sh);
    for (int by = py0 / kInkBlock; by <= py1 / kInkBlock; ++by)
        for (int bx = px0 / kInkBlock; bx <= px1 / kInkBlock; ++bx) {
            if (!d.block(bx, by)) continue;
            const auto box = d.blockInk(bx, by);
            const int ix0 = std::max(px0, box.x0) - sx0, ix1 = std::min(px1, box.x1) - sx0;
            const int iy0 = std::max(py0, box.y0) - sy0, iy1 = std::min(py1, box.y1) - sy0;
            if (ix1 < ix0 || iy1 < iy0) continue;
            const int a0 = alongX ? ix0 : iy0, a1 = alongX ? ix1 : iy1;
            const int c0 = alongX ? iy0 : ix0, c1 = alongX ? iy1 : ix1;
            for (int a = a0; a <= a1; ++a) {
                inkLo[size_t(a + 1)] = std::min(inkLo[size_t(a + 1)], c0);
                inkHi[size_t(a + 1)] = std::max(inkHi[size_t(a + 1)], c1);
            }
        }
    // A sample at [c, c + 1) along reads lines c - 1 to c + 1, and across it reaches a texel t from
    // (t - 0.5, t + 1.5): what each line of samples must cover, [need lo, need hi).
    std::vector<float> lo(static_cast<size_t>(n)), hi(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        int a = INT_MAX, z = INT_MIN;
        for (int k = c; k <= c + 2; ++k) a = std::min(a, inkLo[size_t(k)]), z = std::max(z, inkHi[size_t(k)]);
        lo[size_t(c)] = z < a ? 0.f : float(std::clamp(a - 1, 0, m));
        hi[size_t(c)] = z < a ? 0.f : float(std::clamp(z + 2, 0, m));
    }
    StripPlan plan;
    for (int f = 0; f < n;) {
        if (!(hi[size_t(f)] > lo[size_t(f)])) {
            ++f;
            continue;
        }
        int end = f;  // one past the stretch's last line
        while (end < n && hi[size_t(end)] > lo[size_t(end)]) ++end;
        std::vector<int> at;
        for (int x = f; x < end; x += slab) at.push_back(x);
        if (end - at.back() < slab / 2 && at.size() > 1)
            at.back() = end;
        else
            at.push_back(end);
        const size_t k1 = at.size();
        std::vector<float> t(k1), b(k1);
        for (size_t k = 0; k < k1; ++k) {
            t[k] = float(m), b[k] = 0.f;
            for (int c : {at[k] - 1, at[k]})
                if (c >= f && c < end)
                    t[k] = std::min(t[k], lo[size_t(c)]), b[k] = std::max(b[k], hi[size_t(c)]);
        }
        // Each slab's edges are straight: where one cuts into a line's need, both its ends move out by
        // the most it cuts (which never cuts the neighbouring slabs deeper). Ends held at the cell's
        // border can leave a cut; after a few passes the stretch falls back to straight edges.
        bool settled = false;
        for (int pass = 0; pass < 16 && !settled; ++pass) {
            settled = true;
            for (size_t k = 0; k + 1 < k1; ++k) {
                const float len = float(at[k + 1] - at[k]);
                float cutTop = 0, cutBottom = 0;
                for (int c = at[k]; c < at[k + 1]; ++c)
                    for (int e : {c, c + 1}) {
                        const float s = float(e - at[k]) / len;
                        cutTop = std::max(cutTop, t[k] + (t[k + 1] - t[k]) * s - lo[size_t(c)]);
                        cutBottom = std::max(cutBottom, hi[size_t(c)] - (b[k] + (b[k + 1] - b[k]) * s));
                    }
                if (cutTop > 1e-4f) {
                    t[k] = std::max(0.f, t[k] - cutTop);
                    t[k + 1] = std::max(0.f, t[k + 1] - cutTop);
                    settled = false;
                }
                if (cutBottom > 1e-4f) {
                    b[k] = std::min(float(m), b[k] + cutBottom);
                    b[k + 1] = std::min(float(m), b[k + 1] + cutBottom);
                    settled = false;
                }
            }
        }
        if (!settled) {
            const float t0 = *std::min_element(lo.begin() + f, lo.begin() + end);
            const float b0 = *std::max_element(hi.begin() + f, hi.begin() + end);
            std::fill(t.begin(), t.end(), t0), std::fill(b.begin(), b.end(), b0);
        }
        for (size_t k = 0; k < k1; ++k) {
            plan.points.push_back({float(at[k]), t[k], b[k], k + 1 == k1});
            if (k + 1 < k1)
                plan.area += float(at[k + 1] - at[k]) * ((b[k] - t[k]) + (b[k + 1] - t[k + 1])) / 2.f;
        }
        plan.quads += int(k1) - 1;
        f = end;
    }
    return plan;
}

}  // namespace

void SdlRenderer::addGeometry(const Command& cmd) {
    const Quad& q = cmd.quad;
    const float tw = float(q.texture->width()), th = float(q.texture->height());
    const Rect& c = q.texRect;
    const float cw = c.size.width, ch = c.size.height;
    const float sw = q.rotated ? ch : cw, sh = q.rotated ? cw : ch;
    SDL_Color color{q.color.r, q.color.g, q.color.b, q.color.a};
    const Vec2 off(cmd.nudge.x - shift_.x, cmd.nudge.y - shift_.y);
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
            vertices_.push_back(SDL_Vertex{{v.x + off.x, v.y + off.y}, color, {v.u, v.v}});
        }
        for (int i = 1; i + 1 < poly.count; ++i)
            indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    };
    // Quads along the pixel grid take the runs joined down columns; turned ones one row at a time,
    // so that the corners where rows meet can be shared (below).
    const bool upright = axisAligned(cmd.corners);
    const std::vector<Rect>* runs = software_ || !trimToInk_ ? nullptr : inkRuns(cmd, upright);
    if (runs) ++frame_.trimmed;
    if (cmd.scaled >= 0) {
        addScaledGeometry(cmd, runs);
        return;
    }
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
    // The parts are not cut to the viewport: the GPU clips them itself, and a cut would move the
    // corners two neighbouring parts share.
    auto vertex = [&](float sx, float sy) {
        const Vec2 p = storedToPixels(q, sx, sy);
        vertices_.push_back(
            SDL_Vertex{{p.x + off.x, p.y + off.y}, color, {(c.origin.x + sx) / tw, (c.origin.y + sy) / th}});
    };
    if (upright) {
        // Edges along pixel rows and columns: parts that meet share the very same line.
        for (const Rect& r : *runs) {
            const float x0 = std::max(0.f, r.minX()), x1 = std::min(sw, r.maxX());
            const float y0 = std::max(0.f, r.minY()), y1 = std::min(sh, r.maxY());
            if (!(x1 > x0) || !(y1 > y0)) continue;
            const int base = int(vertices_.size());
            vertex(x0, y0), vertex(x1, y0), vertex(x1, y1), vertex(x0, y1);
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        return;
    }
    // Turned, a shape that tapers (a ray) may draw as a strip: neighbouring quads share their two
    // corners, so nothing is left out or blended twice where they meet.
    const auto* d = static_cast<const SdlTextureData*>(cmd.texture->backendData());
    if (const auto* ink = cachedInk(*d, q); ink && !ink->strip.empty()) {
        ++frame_.strips;
        bool joined = false;  // to the point before, in the same stretch
        for (const auto& p : ink->strip) {
            const int at = int(vertices_.size());
            if (ink->stripAlongX)
                vertex(p.along, p.lo), vertex(p.along, p.hi);
            else
                vertex(p.lo, p.along), vertex(p.hi, p.along);
            if (joined) indices_.insert(indices_.end(), {at - 2, at, at + 1, at - 2, at + 1, at - 1});
            joined = !p.ends;
        }
        return;
    }
    // Turned, a row's edge computed from its own two corners and the next row's edge computed from
    // theirs are not quite the same line in floating point, so where one run's corner falls inside
    // its neighbour's edge (a T) a pixel can be left out or blended twice. Each run's top and bottom
    // edges therefore also pass through the corners of the runs that touch them in the rows above and
    // below, and those corners are computed from the same texel coordinates on both sides.
    std::vector<float> top, bottom;
    size_t rowBegin = 0;
    while (rowBegin < runs->size()) {
        const float rowY = (*runs)[rowBegin].minY();
        size_t rowEnd = rowBegin;
        while (rowEnd < runs->size() && (*runs)[rowEnd].minY() == rowY) ++rowEnd;
        const float rowY1 = (*runs)[rowBegin].maxY();
        // The rows just above and just below, when they adjoin this one.
        size_t aboveBegin = rowBegin, aboveEnd = rowBegin;
        if (rowBegin > 0 && (*runs)[rowBegin - 1].maxY() == rowY) {
            aboveBegin = rowBegin - 1;
            while (aboveBegin > 0 && (*runs)[aboveBegin - 1].minY() == (*runs)[rowBegin - 1].minY())
                --aboveBegin;
        }
        size_t belowBegin = rowEnd, belowEnd = rowEnd;
        if (rowEnd < runs->size() && (*runs)[rowEnd].minY() == rowY1) {
            const float belowY = (*runs)[rowEnd].minY();
            while (belowEnd < runs->size() && (*runs)[belowEnd].minY() == belowY) ++belowEnd;
        }
        auto corners = [&](std::vector<float>& out, float x0, float x1, size_t b, size_t e) {
            out.assign({x0});
            for (size_t k = b; k < e; ++k)
                for (float x : {(*runs)[k].minX(), std::min(sw, (*runs)[k].maxX())})
                    if (x > x0 && x < x1) out.push_back(x);
            out.push_back(x1);
            std::sort(out.begin(), out.end());
        };
        for (size_t k = rowBegin; k < rowEnd; ++k) {
            const Rect& r = (*runs)[k];
            const float x0 = std::max(0.f, r.minX()), x1 = std::min(sw, r.maxX());
            const float y0 = std::max(0.f, r.minY()), y1 = std::min(sh, r.maxY());
            if (!(x1 > x0) || !(y1 > y0)) continue;
            corners(top, x0, x1, aboveBegin, aboveEnd);
            corners(bottom, x0, x1, belowBegin, belowEnd);
            // Triangles zipped between the two edges, left to right: each has a side on one edge
            // and a corner on the other, so none is a sliver along an edge.
            const int t0 = int(vertices_.size());
            for (float x : top) vertex(x, y0);
            const int b0 = int(vertices_.size());
            for (float x : bottom) vertex(x, y1);
            size_t i = 0, j = 0;
            while (i + 1 < top.size() || j + 1 < bottom.size()) {
                const bool stepTop =
                    j + 1 >= bottom.size() || (i + 1 < top.size() && top[i + 1] <= bottom[j + 1]);
                if (stepTop) {
                    indices_.insert(indices_.end(), {t0 + int(i), t0 + int(i) + 1, b0 + int(j)});
                    ++i;
                } else {
                    indices_.insert(indices_.end(), {t0 + int(i), b0 + int(j) + 1, b0 + int(j)});
                    ++j;
                }
            }
        }
        rowBegin = rowEnd;
    }
}

const std::vector<Rect>* SdlRenderer::inkRuns(const Command& cmd, bool merged) const {
    // Tiles of 16 texels: a software GL driver shades every pixel a triangle covers, and a coarser grid
    // keeps much of a tapering shape's transparent margin (a ray's wedge: 80 % of its cell drawn with
    // 32-texel tiles, 64 % with 16, 50 % with 8), while finer tiles cost it triangles (with one
    // rasterising thread the title's frame took about the same CPU with 8, 16 and 32). Runs are
    // merged along rows and, for quads along the pixel grid, down columns.
    constexpr int kTile = 16;             // texels
    constexpr float kSmallCell = 4096.f;  // texels: drawn whole, the saving would not pay for the triangles
    const Quad& q = cmd.quad;
    const Rect& c = q.texRect;
    if (c.size.width * c.size.height < kSmallCell) return nullptr;
    auto* d = dynamic_cast<SdlTextureData*>(cmd.texture->backendData());
    if (!d || d->mask.empty()) return nullptr;
    SdlTextureData::CellInk* ink = cachedInk(*d, q);
    if (!ink) return nullptr;  // inkBounds fills the cache first
    if (!ink->tiled) {
        ink->tiled = true;
        const int sx0 = int(c.origin.x), sy0 = int(c.origin.y);
        const int sw = int(q.rotated ? c.size.height : c.size.width),
                  sh = int(q.rotated ? c.size.width : c.size.height);
        // Whether a texel of the picture in [x0, x1] x [y0, y1] (inclusive, cell coordinates) holds ink:
        // each block's inked box is known to the texel.
        auto inked = [&](int x0, int y0, int x1, int y1) {
            const int px0 = std::max(0, sx0 + x0), py0 = std::max(0, sy0 + y0);
            const int px1 = std::min(d->maskW * kInkBlock - 1, sx0 + x1),
                      py1 = std::min(d->maskH * kInkBlock - 1, sy0 + y1);
            if (px1 < px0 || py1 < py0) return false;
            for (int by = py0 / kInkBlock; by <= py1 / kInkBlock; ++by)
                for (int bx = px0 / kInkBlock; bx <= px1 / kInkBlock; ++bx) {
                    if (!d->block(bx, by)) continue;
                    const auto box = d->blockInk(bx, by);
                    if (box.x0 <= px1 && box.x1 >= px0 && box.y0 <= py1 && box.y1 >= py0) return true;
                }
            return false;
        };
        long tiles = 0, kept = 0;
        // Runs of the previous tile row still open for growing downwards, by their horizontal span.
        std::vector<size_t> open, next;
        for (int y = 0; y < sh; y += kTile) {
            const int y1 = std::min(sh, y + kTile);
            next.clear();
            int runStart = -1;
            // One step past the last tile closes a run that reaches the cell's right edge, whether or
            // not the width is a whole number of tiles.
            for (int x = 0;; x += kTile) {
                const bool end = x >= sw;
                // A tile is drawn when ink lies within a texel of it: linear filtering reaches that far.
                const bool on = !end && inked(x - 1, y - 1, std::min(sw, x + kTile), y1);
                if (!end) ++tiles, kept += on;
                if (on && runStart < 0) runStart = x;
                if (!on && runStart >= 0) {
                    const float rx0 = float(runStart), rx1 = float(std::min(sw, x));
                    ink->runs.push_back(Rect(rx0, float(y), rx1 - rx0, float(y1 - y)));
                    size_t grown = ink->merged.size();
                    for (size_t k : open)
                        if (ink->merged[k].minX() == rx0 && ink->merged[k].maxX() == rx1) grown = k;
                    if (grown < ink->merged.size())
                        ink->merged[grown].size.height = float(y1) - ink->merged[grown].minY();
                    else
                        ink->merged.push_back(ink->runs.back());
                    next.push_back(grown);
                    runStart = -1;
                }
                if (end) break;
            }
            open.swap(next);
        }
        // Not worth it when nearly every tile is inked: one quad is fewer triangles.
        if (kept * 10 > tiles * 9) {
            ink->runs.assign(1, Rect(0, 0, float(sw), float(sh)));
            ink->merged = ink->runs;
        }
    }
    if (!merged && !ink->stripPlanned) {
        // Drawn turned (planned then, once): it may draw as a strip instead, along whichever side
        // costs less. A triangle costs the driver set-up and binning; counted here as so many texels
        // shaded.
        ink->stripPlanned = true;
        constexpr float kQuadTexels = 256.f;
        float runsCost = 0;
        for (const Rect& r : ink->runs) runsCost += r.size.width * r.size.height + kQuadTexels;
        const int sw = int(q.rotated ? c.size.height : c.size.width),
                  sh = int(q.rotated ? c.size.width : c.size.height);
        for (bool alongX : {true, false}) {
            StripPlan plan = planStrip(*d, int(c.origin.x), int(c.origin.y), sw, sh, alongX, kStripSlab);
            const float cost = plan.area + kQuadTexels * float(plan.quads);
            if (plan.quads > 0 && cost < runsCost) {
                runsCost = cost;
                ink->stripAlongX = alongX;
                ink->strip = std::move(plan.points);
            }
        }
    }
    return merged ? &ink->merged : &ink->runs;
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
    if (!software_ && keepStretched_) prepareScaled();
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
            if (cmd.scaled >= 0) cmd.sdl = data->scaled[size_t(cmd.scaled)].target;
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
        d->dropScaled(true, frameNumber_);
        d->keeping = !d->stretched.empty() || !d->scaled.empty();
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
