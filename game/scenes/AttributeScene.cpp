// Placeholder until this screen is built: no scene yet (the scene manager ignores a null scene).
#include "AttributeScene.h"

engine::Scene* AttributeScene::createScene() { return nullptr; }
