// Placeholder until the gameplay scene exists.
#include "app/DevHooks.h"

bool devhooks::openLevel(int, int) { return false; }
bool devhooks::setNextBoard(const Grid&) { return false; }
