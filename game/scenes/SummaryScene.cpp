// Placeholder until this screen is built: no scene yet (the scene manager ignores a null scene).
#include "SummaryScene.h"

engine::Scene* SummaryScene::createScene() { return nullptr; }
