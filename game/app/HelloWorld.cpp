// Placeholder until this screen is built: no scene yet (the scene manager ignores a null scene).
#include "HelloWorld.h"

engine::Scene* HelloWorld::createScene() { return nullptr; }
