// The veil a dialog lays over everything beneath it when it opens over another dialog: the lower
// dialog's buttons that reach past the upper one then read as behind it, not as part of it.
#pragma once

#include <string>

#include "engine/core/sprite.h"

namespace ui {

/// Adds to `dialog` (a sprite placed in its scene, unscaled) a child drawn before it that stretches
/// the flat cell `cell` (pixels) of `image` over the whole 640 x 1136 design area. It shows and hides
/// with the dialog and takes no touches.
engine::Sprite* addDimPlate(engine::Sprite* dialog, const std::string& image, engine::Rect cell);

}  // namespace ui
