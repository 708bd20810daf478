/*
 * Keeps cells of a texture already stretched to the size they are drawn at, along with rectangles
 * for the parts that hold ink. StretchCache::find looks an entry up by cell and size: the first
 * request only records it, and a request in the same or the next frame has make() build it and
 * call inkBands. The caller's frame number drives both reuse and eviction. The source texture is
 * not part of the key, so one cache serves one source, and has to be cleared when the pixels of
 * that source change.
 */
#include "engine/render/sdl_stretch_cache.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kBandRows = 16;  // pixels: rows per band of inkBands
constexpr int kColumn = 4;     // pixels: columns are looked at in groups this wide
// Gaps narrower than this stay inside a band's rectangle: one copy costs more than a few pixels.
constexpr int kJoin = 16;
constexpr size_t kEntriesPerTexture = 6;

}  // namespace

std::vector<SDL_Rect> inkBands(const uint8_t* rgba, int pitch, int w, int h) {
    std::vector<SDL_Rect> out;
    const int groups = (w + kColumn - 1) / kColumn;
    std::vector<char> inked(size_t(groups), 0);
    for (int y0 = 0; y0 < h; y0 += kBandRows) {
        const int y1 = std::min(h, y0 + kBandRows);
        std::fill(inked.begin(), inked.end(), 0);
        // This starts as an empty range, so a band without ink still has bottom <= top after the
        // scan and adds no rectangle.
        int top = y1, bottom = y0;  // rows holding ink within the band
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row = rgba + size_t(y) * size_t(pitch);
            bool any = false;
            for (int x = 0; x < w; ++x)
                if (row[size_t(x) * 4 + 3] != 0) inked[size_t(x / kColumn)] = 1, any = true;
            if (any) top = std::min(top, y), bottom = y + 1;
        }
        if (bottom <= top) continue;
        int start = -1, lastInked = -1;
        // The loop runs one step past the last group, so a run that touches the right edge is
        // closed by the same code as one that ends at a gap.
        for (int g = 0; g <= groups; ++g) {
            const bool on = g < groups && inked[size_t(g)];
            if (on) {
                if (start < 0) start = g;
                lastInked = g;
                continue;
            }
            // A run ends at a gap at least kJoin wide, or at the right edge.
            if (start >= 0 && (g == groups || (g - lastInked) * kColumn >= kJoin)) {
                // With two empty groups between inked ones the gap is 8 pixels and the run goes
                // on; four make 16 and end it. The last group may stick out past the picture: w =
                // 10 gives 3 groups reaching to 12, hence the cut to w.
                const int x0 = start * kColumn, x1 = std::min(w, (lastInked + 1) * kColumn);
                out.push_back(SDL_Rect{x0, top, x1 - x0, bottom - top});
                start = -1;
            }
        }
    }
    return out;
}

void StretchCache::clear(bool rendererAlive) {
    if (rendererAlive)
        for (Entry& e : entries_)
            if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
}

void StretchCache::dropUnused(uint64_t frame) {
    // Entry has no destructor that frees its texture, so the predicate destroys it before the
    // entry is erased.
    std::erase_if(entries_, [&](Entry& e) {
        if (e.used == frame) return false;
        if (e.texture) SDL_DestroyTexture(e.texture);
        return true;
    });
}

// The pointer returned points into entries_, so it holds only until the next call that adds or
// removes entries.
const StretchCache::Entry* StretchCache::find(SDL_Renderer* renderer, SDL_Texture* source,
                                              const SDL_Rect& src, int w, int h, uint64_t frame) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.src.x == src.x && e.src.y == src.y && e.src.w == src.w && e.src.h == src.h && e.w == w &&
               e.h == h;
    });
    Entry* hit = it == entries_.end() ? nullptr : &*it;
    if (!hit) {
        if (entries_.size() >= kEntriesPerTexture) {
            // When the cache is full, the entry asked for longest ago makes room, whether or not
            // it was ever built.
            auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                           [](const Entry& a, const Entry& b) { return a.used < b.used; });
            if (oldest->texture) SDL_DestroyTexture(oldest->texture);
            entries_.erase(oldest);
        }
        Entry e;
        e.src = src, e.w = w, e.h = h, e.used = frame;
        entries_.push_back(std::move(e));
        return nullptr;
    }
    // Must be worked out before used is overwritten. An entry last used in frame 41 counts as
    // repeated in frame 42 (42 >= 42) but not in frame 43.
    const bool again = hit->used + 1 >= frame;
    hit->used = frame;
    if (hit->ready) return hit;
    // A failure sticks to the entry, so make() is not tried again every frame while the entry
    // stays in the cache.
    if (!again || hit->failed) return nullptr;
    hit->failed = !make(renderer, source, *hit);
    return hit->failed ? nullptr : hit;
}

bool StretchCache::make(SDL_Renderer* renderer, SDL_Texture* source, Entry& e) {
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    // inkBands reads the locked memory directly as 4-byte texels with alpha last, so both the
    // format and a cell wholly inside the texture are required first.
    if (SDL_QueryTexture(source, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_RGBA32 ||
        access != SDL_TEXTUREACCESS_STREAMING || e.src.x < 0 || e.src.y < 0 || e.src.w <= 0 || e.src.h <= 0 ||
        e.src.x + e.src.w > tw || e.src.y + e.src.h > th || e.w <= 0 || e.h <= 0)
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    // On the software renderer a streaming texture's lock hands out its own pixels: reading them
    // needs no copy kept beside the texture.
    if (SDL_LockTexture(source, nullptr, &pixels, &pitch) != 0) return false;
    bool ok = false;
    if (e.w == e.src.w && e.h == e.src.h) {
        // No stretch is needed at the cell's own size: texture stays null and only the bands are
        // kept. They are relative to the cell's corner, not to the source texture.
        e.bands = inkBands(
            static_cast<const uint8_t*>(pixels) + size_t(e.src.y) * size_t(pitch) + size_t(e.src.x) * 4,
            pitch, e.w, e.h);
        ok = true;
    } else if (SDL_Surface* from =
                   SDL_CreateRGBSurfaceWithFormatFrom(pixels, tw, th, 32, pitch, SDL_PIXELFORMAT_RGBA32)) {
        // The same bilinear stretch SDL's scaled copy makes of the cell before blending it.
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, e.w, e.h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Rect cell = e.src;
        if (to && SDL_SoftStretchLinear(from, &cell, to, nullptr) == 0) {
            e.texture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, e.w, e.h);
            if (e.texture && SDL_UpdateTexture(e.texture, nullptr, to->pixels, to->pitch) == 0) {
                e.bands = inkBands(static_cast<const uint8_t*>(to->pixels), to->pitch, e.w, e.h);
                ok = true;
            } else if (e.texture) {
                SDL_DestroyTexture(e.texture);
                e.texture = nullptr;
            }
        }
        // `from` only wraps the locked pixels, so it is released before the unlock.
        // SDL_FreeSurface accepts null, which covers a failed `to`.
        SDL_FreeSurface(to);
        SDL_FreeSurface(from);
    }
    SDL_UnlockTexture(source);
    e.ready = ok;
    return ok;
}

}  // namespace engine
