// Placeholder until this screen is built: no scene yet (the scene manager ignores a null scene).
#include "SelectMapScene.h"

engine::Scene* SelectMapScene::createScene() { return nullptr; }
