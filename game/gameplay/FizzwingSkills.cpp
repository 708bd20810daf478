// Colour skills of the gameplay scene (placeholder bodies until built).
#include "FizzwingScene.h"

int FizzwingScene::ChooseMaxColorDuck() { return 0; }
void FizzwingScene::ChangeMaxColorDucks(int, int) {}
void FizzwingScene::PlayBombSelEffect() {}
void FizzwingScene::PlayBombAdditionEffect() {}
void FizzwingScene::removeAllBombStars() {}
void FizzwingScene::PlayYellowSkillEffect() {}
void FizzwingScene::SetYellowSkillHide() {}
void FizzwingScene::PlayWhiteSkillEffect() {}
void FizzwingScene::SetWhiteSkillHide() {}
