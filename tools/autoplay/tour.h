// A tour of every screen by taps, as a player would open them: title, settings, map selection and its
// lock message, attributes with the upgrade and short-gold panels, the coin shop and the item shop,
// the level selection, the briefing, and a level with its item panel, home menu and the settings over
// it. The level is then played to its summary by the Player; then the map's More panel, its
// statistics and a daily lake to its summary. Used by the damaged-store test, the memory benchmark
// and the screenshots.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "player.h"

namespace autoplay {

struct TourStop {
    std::string name;      // "title", "settings", "map", ... (also the screenshot's file name)
    std::string expected;  // the screen class that should run there
    std::string shown;     // the screen class that ran ("" for none)
    bool ok = false;       // shown == expected
};

/// Visits the screens from the title (which must be running) and plays the level it opened. `atStop`
/// runs at every stop, the frame loop paused (screenshots). Returns the stops in order; the Player's
/// own stops (selection, mission bar, bonus, summary panels) are among them.
std::vector<TourStop> tour(Driver& driver, const std::function<void(const TourStop&)>& atStop,
                           std::string* error = nullptr);

/// The running screen's class name ("" when none).
std::string runningScreen();

}  // namespace autoplay
