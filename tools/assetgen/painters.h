// Painters: each draws one cell of the inventory into a cairo context whose origin is the cell's
// top-left corner and whose clip is the cell (upright, also for cells stored rotated).
#pragma once

#include <cairo.h>

#include <string>

#include "inventory.h"

namespace art {

/// Draws the cell; false when no painter knows its key (the generator then fails loudly).
bool paintCell(cairo_t* cr, const assetinv::Image& image, const assetinv::Cell& cell);

// By family (ui.cpp, scenes.cpp).
bool paintButton(cairo_t* cr, const assetinv::Cell& c);
bool paintStrip(cairo_t* cr, const assetinv::Cell& c);
bool paintGlyph(cairo_t* cr, const assetinv::Cell& c);
bool paintIcon(cairo_t* cr, const assetinv::Cell& c);
bool paintScene(cairo_t* cr, const assetinv::Image& image, const assetinv::Cell& c);

/// Small pictograms used on buttons and icons, drawn centred in a square of side s.
bool drawPictogram(cairo_t* cr, const std::string& key, double cx, double cy, double s);

/// A cream panel with an ink outline and an optional title band; used by every pop-up.
void drawPanel(cairo_t* cr, double x, double y, double w, double h, const std::string& title, int tone);

/// A gold coin of radius r.
void drawCoin(cairo_t* cr, double cx, double cy, double r, double turn = 0);

}  // namespace art
