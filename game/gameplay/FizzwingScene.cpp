// Placeholder until the set-up file lands: no scene yet (the scene manager ignores a null scene).
#include "FizzwingScene.h"

FizzwingScene* FizzwingScene::s_instance = nullptr;
float FizzwingScene::idleTimer = 0.f;
float FizzwingScene::restartTimer = 0.f;

engine::Scene* FizzwingScene::createScene() { return nullptr; }
FizzwingScene* FizzwingScene::instance() { return s_instance; }
