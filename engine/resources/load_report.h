// One line on standard error for each asset file that could not be loaded, the first time it fails:
// a broken or missing picture, sound or effect is named instead of silently drawing or playing
// nothing. Safe to call from any thread.
#pragma once

#include <string>

namespace engine {

/// kind: "image", "sound", "music" or "particle"; path: the asset path; why: a few words.
void reportUnloadable(const std::string& kind, const std::string& path, const std::string& why);
/// Where the lines go (standard error by default; null restores it). Tests capture them.
void setLoadReporter(void (*report)(const std::string& line));
/// Forgets which files were reported, so they are reported again (tests).
void forgetReportedLoads();

}  // namespace engine
