// Fills GameConfig's progression tables (identical on every run and device).
#pragma once

#include "state/GameConfig.h"

namespace gamestate {

void fillProgressionTables(GameConfig& config);

}  // namespace gamestate
