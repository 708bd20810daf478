// Read-only views of the game state for the host's dumps and for tools (plain JSON values).
#pragma once

#include <nlohmann/json.hpp>

namespace inspect {

/// Every GameConfig field by its name, persisted and runtime ({} before GameConfig exists).
nlohmann::json config();
/// The board of the running gameplay scene, or null when no gameplay scene runs.
nlohmann::json board();

}  // namespace inspect
