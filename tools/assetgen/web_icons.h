// The web page's home-screen icons: a duck on the dusk lake, square, in the sizes phones ask for.
#pragma once

#include <filesystem>
#include <string>

namespace art {

/// Writes icon-192.png and icon-512.png into dir; returns an error message, empty on success.
std::string writeWebIcons(const std::filesystem::path& dir);

}  // namespace art
