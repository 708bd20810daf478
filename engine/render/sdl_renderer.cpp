#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/texture.h"
#include "engine/director/render_view.h"
#include "engine/render/sdl_png_file.h"
#include "engine/resources/texture_cache.h"

namespace engine {

// Shared by a renderer and the textures it uploaded: SDL frees a renderer's textures with it, so a
// texture that outlives its renderer must not free its SDL texture again.
struct SdlRenderer::Life {
    SDL_Renderer* renderer = nullptr;
    bool alive = true;
};

namespace {

constexpr Size kDesign{640, 1136};
constexpr int kMaxSurfaceSide = 16384;

struct SdlTextureData : TextureBackendData {
    std::shared_ptr<SdlRenderer::Life> life;
    SDL_Texture* texture = nullptr;
    ~SdlTextureData() override {
        if (life && life->alive && texture) SDL_DestroyTexture(texture);
    }
};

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

SDL_BlendMode sdlBlend(BlendMode m) {
    return m == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderer::SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    if (!window) return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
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
    batches_ = 0;
    batchTexture_ = nullptr;
    vertices_.clear();
    indices_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Nothing spills into the bars of the show-all mapping.
    SDL_Rect clip{int(std::lround(viewport_.origin.x)), int(std::lround(viewport_.origin.y)),
                  int(std::lround(viewport_.size.width)), int(std::lround(viewport_.size.height))};
    SDL_RenderSetClipRect(renderer_, &clip);
    clip_ = Rect(float(clip.x), float(clip.y), float(clip.w), float(clip.h));
}

SDL_Texture* SdlRenderer::textureFor(const Quad& q) {
    // The texture object is shared by every sprite drawing it; the backend data is its own slot for
    // the uploaded copy, so writing it through a const quad changes nothing the scene can see.
    auto* tex = const_cast<Texture*>(q.texture);
    if (auto* d = dynamic_cast<SdlTextureData*>(tex->backendData()); d && d->life == life_) return d->texture;
    if (tex->width() <= 0 || tex->height() <= 0) return nullptr;
    // Its own pixels, or (dropped by another renderer's upload, or never kept) its file decoded again.
    std::optional<std::vector<uint8_t>> pixels = decodeTexturePixels(*tex);
    SDL_Texture* t = pixels ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                tex->width(), tex->height())
                            : nullptr;
    if (!t) {
        // Remembered as drawing nothing, so a damaged file is not decoded again every frame.
        auto failed = std::make_unique<SdlTextureData>();
        failed->life = life_;
        tex->setBackendData(std::move(failed));
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, pixels->data(), tex->width() * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto data = std::make_unique<SdlTextureData>();
    data->life = life_;
    data->texture = t;
    tex->setBackendData(std::move(data));
    ++uploads_;
    if (dropPixels_) tex->dropPixels();
    return t;
}

void SdlRenderer::drawQuad(const Quad& q) {
    if (!renderer_ || !q.texture || q.color.a == 0) return;
    SDL_Texture* t = textureFor(q);
    if (!t) return;
    if (t != batchTexture_ || q.blend != batchBlend_) {
        flushBatch();
        batchTexture_ = t;
        batchBlend_ = q.blend;
    }
    const float w = q.size.width, h = q.size.height;
    const float tw = float(q.texture->width()), th = float(q.texture->height());
    const Rect& c = q.texRect;
    const float cw = c.size.width, ch = c.size.height;
    if (software_ && copyQuad(q, t)) return;
    // Corners in content space (y up) with the cell point each shows, measured from the cell's
    // upright top-left corner (v down).
    struct Corner {
        Vec2 content, cell;
    } corners[4] = {{{0, 0}, {0, ch}}, {{w, 0}, {cw, ch}}, {{w, h}, {cw, 0}}, {{0, h}, {0, 0}}};
    ClipPolygon poly;
    for (const Corner& k : corners) {
        Vec2 p = toPixels(q.transform.apply(k.content));
        // A rotated cell lies turned 90 degrees clockwise: its upright (u, v) sits at (ch - v, u).
        Vec2 texel = q.rotated ? Vec2(c.origin.x + (ch - k.cell.y), c.origin.y + k.cell.x)
                               : Vec2(c.origin.x + k.cell.x, c.origin.y + k.cell.y);
        poly.add({p.x, p.y, texel.x / tw, texel.y / th});
    }
    // SDL's software renderer maps the texture wrongly on triangles that reach past the drawing area,
    // so a quad crossing the viewport's edge is cut to it first (cheap, and harmless on the GPU).
    if (!poly.inside(clip_)) poly.clipTo(clip_);
    if (poly.count < 3) return;
    SDL_Color color{q.color.r, q.color.g, q.color.b, q.color.a};
    int base = int(vertices_.size());
    for (int i = 0; i < poly.count; ++i) {
        const ClipVertex& v = poly.v[i];
        vertices_.push_back(SDL_Vertex{{v.x, v.y}, color, {v.u, v.v}});
    }
    for (int i = 1; i + 1 < poly.count; ++i) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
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
    SDL_SetTextureBlendMode(t, sdlBlend(q.blend));
    SDL_SetTextureColorMod(t, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(t, q.color.a);
    if (angle == 0.0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, t, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, t, &src, &dst, angle, nullptr, flip);
    ++batches_;
    return true;
}

void SdlRenderer::flushBatch() {
    if (!batchTexture_ || indices_.empty()) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    SDL_SetTextureBlendMode(batchTexture_, sdlBlend(batchBlend_));
    // The copy path leaves its tint on the texture; vertices carry their own colour here.
    SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(batchTexture_, 255);
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    ++batches_;
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::fillRect(const Rect& r, Color4B color) {
    if (!renderer_ || color.a == 0) return;
    flushBatch();
    batchTexture_ = nullptr;
    Vec2 topLeft = toPixels({r.minX(), r.maxY()});
    SDL_FRect px{topLeft.x, topLeft.y, r.size.width * scale_, r.size.height * scale_};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &px);
}

void SdlRenderer::endFrame() {
    if (!renderer_) return;
    flushBatch();
    batchTexture_ = nullptr;
    lastBatches_ = batches_;
    if (presentOnEnd_) present();
}

void SdlRenderer::present() {
    if (renderer_ && window_) SDL_RenderPresent(renderer_);
    if (renderer_ && surface_) SDL_RenderFlush(renderer_);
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
