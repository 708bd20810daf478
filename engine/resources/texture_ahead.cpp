// Decoding the texture cache's waiting pictures ahead of their first draw, in time-boxed slices. The
// state refers to textures by address only (it must not hold a reference: that would keep a removed
// texture alive and defeat purgeCachedData), so every entry also carries the texture's path and size
// and is trusted only while a texture with that address, path and size is in the cache.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>

#include "engine/resources/assets.h"
#include "engine/resources/sliced_decode.h"
#include "engine/resources/texture_cache.h"

namespace engine {

namespace {

constexpr size_t kMaxHeldBytes = size_t(32) << 20;

struct Key {
    std::string path;
    int width = 0, height = 0;
    bool matches(const Texture& t) const {
        return t.path() == path && t.width() == width && t.height() == height;
    }
};

Key keyOf(const Texture& t) {
    return {t.path(), t.width(), t.height()};
}

// Held by something besides the cache (a sprite, a sprite frame, an animation): likely to be drawn.
bool used(const Texture& t) {
    return t.referenceCount() > 1;
}

size_t bytesOf(const Texture& t) {
    return size_t(t.width()) * size_t(t.height()) * 4;
}

}  // namespace

struct TextureCache::Ahead {
    // decodeTexturePixels may run on a renderer's decoding threads while nothing else here does;
    // the lock keeps two of them from taking the same entry.
    std::mutex lock;
    struct Held {
        Key key;
        std::vector<uint8_t> rgba;
    };
    std::map<const Texture*, Held> held;
    size_t heldBytes = 0;
    std::map<const Texture*, Key> failed;  // left to the draw, which reports them

    const Texture* job = nullptr;
    Key jobKey;
    std::unique_ptr<SlicedDecode> decode;

    uint64_t decoded = 0;

    void drop(std::map<const Texture*, Held>::iterator it) { take(it); }
    std::vector<uint8_t> take(std::map<const Texture*, Held>::iterator it) {
        heldBytes -= it->second.rgba.size();
        std::vector<uint8_t> rgba = std::move(it->second.rgba);
        held.erase(it);
        return rgba;
    }
    void endJob() {
        job = nullptr;
        decode.reset();
    }
    // Keeps the finished job's pixels when they are what the texture expects.
    void keepFinished(const Texture& t) {
        std::optional<DecodedImage> image = decode->take();
        if (image && image->width == t.width() && image->height == t.height() &&
            image->rgba.size() == bytesOf(t)) {
            heldBytes += image->rgba.size();
            held[&t] = Held{keyOf(t), std::move(image->rgba)};
            ++decoded;
        } else {
            failed[&t] = keyOf(t);
        }
        endJob();
    }
};

size_t TextureCache::decodePending(double seconds) {
    if (retainPixels_) return 0;
    if (!ahead_) ahead_ = std::make_shared<Ahead>();
    Ahead& a = *ahead_;
    std::lock_guard guard(a.lock);
    const auto deadline =
        SlicedDecode::Clock::now() + std::chrono::duration_cast<SlicedDecode::Clock::duration>(
                                         std::chrono::duration<double>(std::max(0.0, seconds)));

    // Forget what belongs to textures the cache no longer holds (their pixels are freed now).
    std::set<const Texture*> inCache;
    for (const auto& [path, t] : textures_) inCache.insert(t.get());
    for (auto it = a.held.begin(); it != a.held.end();) {
        if (!inCache.count(it->first) || !it->second.key.matches(*it->first) || it->first->backendData())
            a.drop(it++);
        else
            ++it;
    }
    std::erase_if(a.failed,
                  [&](const auto& f) { return !inCache.count(f.first) || !f.second.matches(*f.first); });
    if (a.job && (!inCache.count(a.job) || !a.jobKey.matches(*a.job) || a.job->backendData())) a.endJob();

    auto waiting = [&](const Texture* t) {
        return !t->backendData() && t->pixels().empty() && bytesOf(*t) > 0 && !a.held.count(t) &&
               !a.failed.count(t) && t != a.job;
    };
    // At least one slice when there is any time at all, so that every idle end makes progress.
    for (bool first = seconds > 0; first || SlicedDecode::Clock::now() < deadline; first = false) {
        if (!a.job) {
            // Pictures something draws from (a sprite or a frame holds them besides the cache)
            // before those only preloaded. Of the first, the largest first: the one that would cost
            // its first frame the most. Of the preloaded, the smallest first: many small pictures
            // (digits, labels) fit beside the held ones where one large, perhaps never shown,
            // picture would take their room.
            auto rank = [](const Texture& t) {
                return used(t) ? std::pair(1, int64_t(bytesOf(t))) : std::pair(0, -int64_t(bytesOf(t)));
            };
            const Texture* next = nullptr;
            for (const auto& [path, t] : textures_)
                if (waiting(t.get()) && a.heldBytes + bytesOf(*t) <= kMaxHeldBytes &&
                    (!next || rank(*t) > rank(*next)))
                    next = t.get();
            if (!next) break;
            std::optional<std::vector<uint8_t>> bytes = Assets::read(next->path());
            if (!bytes) {
                a.failed[next] = keyOf(*next);
                continue;
            }
            a.job = next;
            a.jobKey = keyOf(*next);
            a.decode = std::make_unique<SlicedDecode>(std::move(*bytes));
        }
        if (!a.decode->run(deadline)) break;
        a.keepFinished(*a.job);
    }

    // What a frame may soon draw and a later call would still decode.
    size_t left = a.job && used(*a.job) ? 1 : 0;
    for (const auto& [path, t] : textures_)
        left += waiting(t.get()) && used(*t) && a.heldBytes + bytesOf(*t) <= kMaxHeldBytes ? 1 : 0;
    return left;
}

std::optional<std::vector<uint8_t>> TextureCache::takeDecodedAhead(const Texture& texture) {
    if (ahead_) {
        Ahead& a = *ahead_;
        std::lock_guard guard(a.lock);
        if (auto it = a.held.find(&texture); it != a.held.end() && it->second.key.matches(texture))
            return a.take(it);
        if (a.job == &texture && a.jobKey.matches(texture)) {
            // Begun ahead and needed now: the rest of its rows, rather than all of them again.
            a.decode->run(SlicedDecode::Clock::time_point::max());
            a.keepFinished(texture);
            if (auto it = a.held.find(&texture); it != a.held.end()) return a.take(it);
        }
    }
    ++lateDecodes_;
    return std::nullopt;
}

uint64_t TextureCache::lateDecodeCount() const {
    return lateDecodes_;
}

uint64_t TextureCache::aheadDecodeCount() const {
    if (!ahead_) return 0;
    std::lock_guard guard(ahead_->lock);
    return ahead_->decoded;
}

}  // namespace engine
