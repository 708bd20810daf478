// Placeholder until the gameplay scene exists.
#include "app/Inspect.h"

nlohmann::json inspect::board() { return nullptr; }
