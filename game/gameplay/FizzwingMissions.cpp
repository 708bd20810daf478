// Missions of the gameplay scene (placeholder bodies until built).
#include "FizzwingScene.h"

void FizzwingScene::InitMissionUI() {}
void FizzwingScene::ShowMissionBar(int) {}
void FizzwingScene::ShowMissionBarByType(int) {}
bool FizzwingScene::IsMissionComplete(int k) const { return k >= 1 && k <= 3 && missionComplete[k]; }
void FizzwingScene::CompleteMission(int k, bool) {
    if (k < 1 || k > 3 || missionComplete[k]) return;
    missionComplete[k] = true;
    --missionsLeft;
}
void FizzwingScene::CheckBombMissions(int, int) {}
