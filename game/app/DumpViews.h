// Read-only views of the game state for the host's dumps and for tools (plain JSON values).
#pragma once

#include <nlohmann/json.hpp>

namespace inspect {

/// Every GameConfig field by its name, persisted and runtime ({} before GameConfig exists).
nlohmann::json config();
/// The board of the running gameplay scene, or null when no gameplay scene runs.
nlohmann::json board();
/// The statistics table's figures by key ({} before GameConfig exists).
nlohmann::json stats();
/// While a daily lake is played: its date, seed, best and streak; null otherwise.
nlohmann::json daily();

}  // namespace inspect
