// Home menu and item panel of the gameplay scene (placeholder bodies until built).
#include "FizzwingScene.h"

void FizzwingScene::InitHomeUI() {}
void FizzwingScene::menuCallbackHomeMenu() {}
void FizzwingScene::menuCallbackSelectHideHomeUI() {}
void FizzwingScene::menuCallbackShowSelectLevePopUI() {}
void FizzwingScene::menuCallbackHideSelectLevePopUI() {}
void FizzwingScene::menuCallbackSelectMapHomeUI() {}
void FizzwingScene::menuCallbackSelectSettingHomeUI() {}
void FizzwingScene::menuCallbackSelectShopHomeUI() {}
void FizzwingScene::menuCallbackSelectShowDuckUI() {}
void FizzwingScene::menuCallbackSelectGreenDuck() {}
void FizzwingScene::menuCallbackSelectBlueDuck() {}
void FizzwingScene::menuCallbackSelectYellowDuck() {}
void FizzwingScene::menuCallbackSelectWhiteDuck() {}
void FizzwingScene::menuCallbackSelectRedDuck() {}
void FizzwingScene::menuCallbackSelectHideDuckUI() {}
void FizzwingScene::EnableHomeUITouch() {}
void FizzwingScene::menuCallbackShowFizzwingShop() {}
void FizzwingScene::UpdateHomeButton() {}
