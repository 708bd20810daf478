// Placeholder until this screen is built: no scene yet (the scene manager ignores a null scene).
#include "FizzwingScene.h"

engine::Scene* FizzwingScene::createScene() { return nullptr; }
