// Placeholder until this screen is built: no scene yet (the scene manager ignores a null scene).
#include "SystemSettingScene.h"

engine::Scene* SystemSettingScene::createScene() { return nullptr; }
