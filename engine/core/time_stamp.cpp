/*
 * Formats the given or current second as UTC text; a result too long for the 64-byte buffer comes
 * back empty.
 */
#include "engine/core/time_stamp.h"

#include <ctime>

namespace engine {

std::string utcTimeStamp(const char* format, std::optional<std::int64_t> seconds) {
    const std::time_t at = seconds ? std::time_t(*seconds) : std::time(nullptr);
    std::tm tm{};
    gmtime_r(&at, &tm);
    char buf[64];
    if (std::strftime(buf, sizeof buf, format, &tm) == 0) return "";
    return buf;
}

}  // namespace engine
