// Replays a daily record headless (null backends, the record's frame, what the player owned) and
// says whether it reproduces the claimed score. Runs a game of its own: nothing else may be running.
#pragma once

#include <string>

#include "more/DailyLake.h"

namespace daily {

struct Verdict {
    bool verified = false;
    int replayedScore = -1;  // -1 when the run never reached its end
    std::string why;         // when refused
};

Verdict replay(const Record& r);

}  // namespace daily
