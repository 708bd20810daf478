// Wall-clock time stamps in UTC: the leaderboard's "at" column and the suffix of a store file moved
// aside. The game's own timing never reads the wall clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// UTC time in the given strftime format, at `seconds` since the epoch (now when empty).
std::string utcTimeStamp(const char* format, std::optional<std::int64_t> seconds = std::nullopt);

/// ISO 8601 with separators, "2026-12-25T10:43:07Z".
inline std::string utcIsoTime(std::optional<std::int64_t> seconds = std::nullopt) {
    return utcTimeStamp("%Y-%m-%dT%H:%M:%SZ", seconds);
}
/// Sortable and free of characters that need quoting in a file name, "20261225T104307Z".
inline std::string utcFileTime(std::optional<std::int64_t> seconds = std::nullopt) {
    return utcTimeStamp("%Y%m%dT%H%M%SZ", seconds);
}

}  // namespace engine
