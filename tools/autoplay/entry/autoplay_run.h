// The autoplayer as a host calls it: the game plays itself through its screens, tapping as a player
// would, on frames the host runs, and hands back one line per level. This is the one header of the
// autoplayer a host includes; the player, its search and its screens stay behind it.
#pragma once

#include <functional>
#include <string>

namespace autoplay {

struct RunRequest {
    std::string levels = "1:1-1:3";  // MAP:LEVEL-MAP:LEVEL (or one MAP:LEVEL)
    int runs = 1;                    // the range is played this many times
    std::string search;              // "WIDTHxNODES"; "" for the default search
    /// "MAP:LEVEL": before playing, the store's new player is given the progress of a player who has
    /// just opened that level (every level before it passed; the gold, experience and skills that
    /// paid and bought). "" leaves the progress as it is.
    std::string reach;
    bool once = false;  // every level of the range once, passed or not
    bool rss = false;   // each level's line ends with the resident memory after it
};

/// What the host lends the player. Every member must be set.
struct HostAccess {
    /// Runs n frames of the animation interval; false once the session must stop (window closed,
    /// signal).
    std::function<bool(int)> frames;
    /// Called after every level played (the host empties its call logs: nothing reads them here).
    std::function<void()> levelDone;
    /// One result line for standard output, and one complaint for standard error.
    std::function<void(const std::string&)> print, complain;
};

/// The default search as WIDTHxNODES, for the host's --help.
std::string defaultSearchShape();

/// Plays the request from the running screen (normally the title) and prints a line per level and a
/// summary line. 0 when the range was played or the host stopped the frames, 1 when the player gave up
/// or the game did not behave as a player expects, 2 for a request that cannot be played (nothing is
/// played then).
int run(const RunRequest& request, const HostAccess& host);

/// Taps through every screen and plays one level (the tour). `atStop(name)` runs at every stop with
/// the frame loop paused (the host's screenshot) and returns false when it failed; each stop's line is
/// printed. 0 when every stop showed its screen, 1 otherwise.
int tour(const HostAccess& host, const std::function<bool(const std::string& name)>& atStop);

}  // namespace autoplay
