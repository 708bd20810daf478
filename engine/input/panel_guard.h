// A panel drawn as a picture over other buttons: while it is shown, a touch that begins on it must
// not reach what it covers.
#pragma once

namespace engine {

class Node;

/// While `panel` and every ancestor are visible, a touch that begins inside its content box (its
/// picture, in world space) goes no further than what is drawn in front of the panel: its own
/// children (its buttons) and later siblings still take such a touch first, since touches go front
/// to back in drawing order. Touches outside the box, and every touch while the panel is hidden, pass
/// as before. Call once per panel; the guard goes with the panel's clean-up or destruction.
void swallowTouchesWithin(Node* panel);

}  // namespace engine
