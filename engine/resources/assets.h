// Where asset files come from. Paths handed to the engine are relative asset paths ("image/a.png");
// the asset root is set once by the host.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace engine {

class Assets {
  public:
    static void setRoot(std::string root);
    static const std::string& root();
    /// Root joined with the relative path; a path that leaves the root ("..", absolute) gives "".
    static std::string fullPath(const std::string& relative);
    /// The whole file, or nothing when it is missing or unreadable.
    static std::optional<std::vector<uint8_t>> read(const std::string& relative);
    static bool exists(const std::string& relative);
    /// Why read() gives nothing for this path, in a few words.
    static std::string whyUnreadable(const std::string& relative);

    /// Test hook: told every asset the engine is asked for. kind is "image", "cell", "particle",
    /// "sound" or "music"; rect is the cell for "cell" requests.
    using Recorder = std::function<void(const std::string& kind, const std::string& path, Rect rect)>;
    static void setRecorder(Recorder r);
    static void record(const std::string& kind, const std::string& path, Rect rect = {});
};

}  // namespace engine
