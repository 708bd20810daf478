// Writing a picture to a PNG file the user named, without harm to what is already there.
#pragma once

#include <string>

struct SDL_Surface;

namespace engine {

/// Saves surface as a PNG at path. The picture is written to a temporary file beside it, synced and
/// renamed over path, so a failed write (a full disk) leaves no partial file and the old one intact.
/// Refused, with nothing written: a path whose last component is a symbolic link (it is not
/// followed), a path that is not a regular file, and an existing non-empty file that is not a PNG
/// (it is not replaced). On failure why says what went wrong.
bool writePngFile(SDL_Surface* surface, const std::string& path, std::string& why);

}  // namespace engine
