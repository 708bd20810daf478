// Decodes one picture a slice of rows at a time, so that a large picture can be spread over the idle
// ends of several frames instead of stalling one. The result is the same RGBA8 as decodeImage's.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/resources/image_decoder.h"

namespace engine {

class SlicedDecode {
  public:
    using Clock = std::chrono::steady_clock;

    explicit SlicedDecode(std::vector<uint8_t> bytes);
    ~SlicedDecode();
    SlicedDecode(const SlicedDecode&) = delete;
    SlicedDecode& operator=(const SlicedDecode&) = delete;

    /// Decodes rows until `deadline` has passed (checked every few rows, so a slice overruns it by
    /// a few rows at most); at least one row is decoded per call. Pictures that cannot be read by
    /// rows (JPEG, interlaced or 16-bit PNG, PNG with colour-space chunks) decode whole in one call.
    /// True once the picture is finished or has failed.
    bool run(Clock::time_point deadline);
    bool done() const;
    /// The picture once done; nothing when it could not be decoded (the caller reports it).
    std::optional<DecodedImage> take();
    /// Rows decoded so far and in all (0 of 0 until the first call reads the header).
    int rowsDone() const;
    int rows() const;

    struct State;  // the decoder's own, defined beside it

  private:
    std::unique_ptr<State> s_;
};

}  // namespace engine
