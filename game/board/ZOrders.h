// The drawing orders (local z in the gameplay scene; a higher z draws later) that the board's code and
// the scene share, where an order means something: ducks against their effects, and the overlays that
// cover the whole board.
#pragma once

namespace zorder {

/// The board's background picture and the duck nodes themselves (which draw nothing).
constexpr int kBoardBack = -1;
/// A duck's sprites draw at kDuck - its zBase (its start row, so higher rows go behind lower ones);
/// its red-bomb mark one above them.
constexpr int kDuck = 100;
constexpr int kDuckBombMark = 101;
/// Pop, recolour and bomb effects, in front of the ducks of the bottom row.
constexpr int kBoardEffect = 101;
/// The home menu and the mission bar cover everything; the home menu's pop-up covers them.
constexpr int kOverlay = 20000000;
constexpr int kOverlayPopUp = 20000001;

}  // namespace zorder
