// Decoding a host's first pictures on worker threads while it opens its window, store and sound. The
// state is keyed by asset path, not by texture: the textures do not exist yet when it starts (the
// scene that makes them is created later), and whichever texture of that path and size is drawn
// first takes the pixels.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/resources/assets.h"
#include "engine/resources/sliced_decode.h"
#include "engine/resources/texture_cache.h"

namespace engine {

struct TextureCache::Prefetch {
    enum class State { Queued, Decoding, Done, Failed, Taken };
    struct Job {
        std::string path;
        State state = State::Queued;
        std::optional<DecodedImage> image;
    };

    std::mutex lock;
    std::condition_variable changed;
    std::vector<Job> jobs;  // never resized once the workers run
    size_t next = 0;        // the first job no worker has begun
    std::atomic<bool> stop = false;
    std::vector<std::thread> workers;
    std::atomic<uint64_t>* decoded = nullptr;  // the cache's counts, which outlive this

    void work() {
        for (;;) {
            Job* job = nullptr;
            {
                std::lock_guard guard(lock);
                while (next < jobs.size() && jobs[next].state != State::Queued) ++next;
                if (stop || next >= jobs.size()) return;
                job = &jobs[next++];
                job->state = State::Decoding;
            }
            std::optional<DecodedImage> image;
            if (std::optional<std::vector<uint8_t>> bytes = Assets::read(job->path)) {
                // In slices of a few milliseconds, so that an ended prefetch stops within a few rows.
                SlicedDecode decode(std::move(*bytes));
                bool finished = false;
                while (!finished && !stop)
                    finished = decode.run(SlicedDecode::Clock::now() + std::chrono::milliseconds(2));
                if (finished) image = decode.take();
            }
            {
                std::lock_guard guard(lock);
                job->image = std::move(image);
                job->state = job->image ? State::Done : State::Failed;
                if (job->image) ++*decoded;
            }
            changed.notify_all();
        }
    }
};

void TextureCache::prefetch(const std::vector<std::string>& paths) {
    endPrefetch();
#ifndef __EMSCRIPTEN__
    if (retainPixels_) return;  // addImage decodes every picture itself
    auto p = std::make_unique<Prefetch>();
    p->decoded = &prefetchDecodes_;
    for (const std::string& path : paths)
        if (!path.ends_with(".jpg") && std::none_of(p->jobs.begin(), p->jobs.end(),
                                                    [&](const Prefetch::Job& j) { return j.path == path; }))
            p->jobs.emplace_back().path = path;
    if (p->jobs.empty()) return;
    const unsigned workers =
        std::min<unsigned>(unsigned(p->jobs.size()), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    for (unsigned i = 0; i < workers; ++i) p->workers.emplace_back([raw = p.get()] { raw->work(); });
    prefetch_ = std::move(p);
#else
    (void)paths;  // a browser page has no threads to decode on
#endif
}

void TextureCache::endPrefetch() {
    if (!prefetch_) return;
    prefetch_->stop = true;
    for (std::thread& t : prefetch_->workers) t.join();
    prefetch_.reset();
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    endPrefetch();
}

uint64_t TextureCache::prefetchDecodeCount() const {
    return prefetchDecodes_;
}

uint64_t TextureCache::prefetchTakenCount() const {
    return prefetchTaken_;
}

std::optional<std::vector<uint8_t>> TextureCache::takePrefetched(const Texture& texture) {
    if (!prefetch_) return std::nullopt;
    Prefetch& p = *prefetch_;
    std::unique_lock guard(p.lock);
    auto job = std::find_if(p.jobs.begin(), p.jobs.end(),
                            [&](const Prefetch::Job& j) { return j.path == texture.path(); });
    if (job == p.jobs.end() || job->state == Prefetch::State::Taken) return std::nullopt;
    // Not begun by any worker: the caller decodes it now rather than wait for a worker to be free.
    if (job->state == Prefetch::State::Queued) {
        job->state = Prefetch::State::Taken;
        return std::nullopt;
    }
    p.changed.wait(guard, [&] { return job->state != Prefetch::State::Decoding; });
    std::optional<DecodedImage> image = std::move(job->image);
    job->image.reset();
    job->state = Prefetch::State::Taken;
    // Failed (the caller's own decode reports why), or a file that changed size since its header
    // was read: the caller decodes it and says so.
    if (!image || image->width != texture.width() || image->height != texture.height()) return std::nullopt;
    ++prefetchTaken_;
    return std::move(image->rgba);
}

}  // namespace engine
