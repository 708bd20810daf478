// The furthest round reached in each level not passed yet, kept in the store's side table
// "level_run" (key "MAP-LEVEL", value the round). highLevel keeps its one game-wide value beside it;
// this is what lets the briefing show a level only its own furthest round.
#pragma once

namespace levelrun {

/// The furthest round passed in a level that is still to be passed; 0 when none was.
int furthestRound(int map, int level);
/// A round of the level passed with more to follow: kept when it is further than before. Flushes.
void notePassedRound(int map, int level, int round);
/// The level is passed: its entry goes. Flushes.
void clear(int map, int level);

}  // namespace levelrun
