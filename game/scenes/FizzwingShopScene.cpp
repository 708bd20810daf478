// Placeholder until this screen is built: no scene yet (the scene manager ignores a null scene).
#include "FizzwingShopScene.h"

engine::Scene* FizzwingShopScene::createScene() { return nullptr; }
