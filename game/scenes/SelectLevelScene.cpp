// Placeholder until this screen is built: no scene yet (the scene manager ignores a null scene).
#include "SelectLevelScene.h"

engine::Scene* SelectLevelScene::createScene() { return nullptr; }
