// Placeholder until GameConfig's fields are listed.
#include "app/Inspect.h"

nlohmann::json inspect::config() { return nlohmann::json::object(); }
