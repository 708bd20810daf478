// Writes the property-list emitter files of the inventory.
#pragma once

#include <string>

#include "inventory.h"

namespace art {

/// The whole text of the particle file.
std::string particleFile(const assetinv::Particle& p);

}  // namespace art
