// The missions and the rolling score of the running gameplay scene, for the board view of the dumps.
#pragma once

#include <nlohmann/json.hpp>

/// {"missionsLeft", "missions": three of {"kind", "number", "complete"[, "progress"]}, "rolling":
/// {"active", "shown", "final"}} of the gameplay scene, or {} when there is none. Mission one, every
/// round's target, has kind -1 and the rounds of the level as its number; "progress" is there for the
/// kinds that show one (10, 15, 16, 17). "shown" is the value the score display holds now.
nlohmann::json inspectMissionsAndRolling();
