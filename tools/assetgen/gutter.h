// Seams between the cells of a sheet. A sprite drawn at a fractional position or scale with linear
// filtering reads half a pixel beyond its cell: into the next cell, where that can show as a thin
// line of the neighbour's edge, or into empty space.
#pragma once

#include <cairo.h>

#include "inventory.h"

namespace art {

/// After every cell is painted: where a cell's edge touches another cell, both edge pixels become
/// transparent, so neither reads the other's picture; where it faces space no cell uses, its edge
/// pixels are repeated outwards into a gutter, so reading past the edge finds the same colours.
/// Transparent holders and cells that overlap another (a rotated cell drawn twice) are left alone.
void separateCells(cairo_surface_t* surface, const assetinv::Image& image);

}  // namespace art
