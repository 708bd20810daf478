// Scoring, combos and the bonus display of the gameplay scene (placeholder bodies until built).
#include "FizzwingScene.h"

void FizzwingScene::addCurScoreNumberByAnim(int, int, int) {}
void FizzwingScene::StartScoreRoll(int, int, float) {}
void FizzwingScene::PreShowBoomNum(int, int, int) {}
void FizzwingScene::ShowBoomNum() {}
void FizzwingScene::ShowCombNum(int, int, int) {}
void FizzwingScene::ShowTextEffect(engine::Sprite*, float) {}
void FizzwingScene::ShowCongratulationTextEffect() {}
void FizzwingScene::PrePlayDuckEffects(int, int, int) {}
void FizzwingScene::PlayDuckEffects(int, int, int) {}
void FizzwingScene::PlaySummaryScoreAnim() {}
