// Placeholder until this screen is built: no scene yet (the scene manager ignores a null scene).
#include "StateLevelScene.h"

engine::Scene* StateLevelScene::createScene() { return nullptr; }
