// Placeholder until this screen is built: no scene yet (the scene manager ignores a null scene).
#include "ShopScene.h"

engine::Scene* ShopScene::createScene() { return nullptr; }
