/*
 * Builds the title screen and routes its two buttons to other scenes. The factory runs init, which
 * starts the music, loads the atlases, then stacks sprites by z-order: background 0, rays 1, front
 * 3, floating pieces 5, buttons 10. The rays and floating pieces move through endless actions, so
 * no per-frame code is needed here. Control leaves through the button callbacks, which hand a new
 * scene to the scene manager.
 */
#include "HelloWorld.h"

#include "engine/actions/actions.h"
#include "engine/director/scene_manager.h"
#include "engine/input/menu.h"
#include "engine/platform.h"
#include "engine/resources/texture_cache.h"
#include "scenes/SelectMapScene.h"
#include "scenes/SystemSettingScene.h"

namespace {

constexpr const char* kBackground = "image/login_bg.png";
constexpr const char* kAtlas = "image/login1.png";
constexpr const char* kRayAtlas = "image/login2.png";

// AppDelegate hands this list to the host for early decoding, so a picture added to init belongs
// here too.
const std::vector<std::string> kPictures = {kBackground, kAtlas, kRayAtlas};

constexpr int kRays = 12;
// Twelve rays at this step start at 0, 15, 30 and so on up to 165 degrees, half a turn.
constexpr float kRayStepDegrees = 15.f;
constexpr double kRayTurnSeconds = 20.0;
constexpr double kFloatSeconds = 5.0;  // each way of the two floating pieces

engine::Menu* oneButtonMenu(engine::Rect normal, engine::Rect pressed, engine::MenuItem::Callback cb) {
    auto* item = engine::ImageMenuItem::create(engine::Sprite::create(kAtlas, normal),
                                               engine::Sprite::create(kAtlas, pressed), std::move(cb));
    return engine::Menu::create(item);
}

// Floats between its start and `to`, 5 s each way, forever.
void floatBetween(engine::Node* node, engine::Vec2 to) {
    // The start is read once, here, so the node must be positioned before the call. Both moves
    // have absolute targets, so repeats cannot drift: the upper piece goes from y 824 to 850 and
    // back in 10 s.
    engine::Vec2 from = node->getPosition();
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(kFloatSeconds, to), engine::MoveTo::create(kFloatSeconds, from)})));
}

}  // namespace

const std::vector<std::string>& HelloWorld::pictures() {
    return kPictures;
}

engine::Scene* HelloWorld::createScene() {
    return engine::makeAutoreleased<HelloWorld>([](HelloWorld* s) { return s->init(); });
}

bool HelloWorld::init() {
    if (!Scene::init()) return false;

    engine::audio().playBackgroundMusic("sounds/bg.mp3", true);

    engine::TextureCache::instance().addImage(kAtlas);
    engine::TextureCache::instance().addImage(kRayAtlas);

    auto* background = engine::Sprite::create(kBackground);
    background->setPosition(384, 568);
    addChild(background, 0);

    for (int k = 0; k < kRays; ++k) {
        // The ray is stored turned in its atlas; the cell is given as it stands upright.
        auto* ray = engine::Sprite::create(kRayAtlas, engine::Rect(0, 0, 54, 640), true);
        ray->setPosition(320, 774);
        ray->setScale(1.45f);
        ray->setRotation(kRayStepDegrees * float(k));
        // The turn is relative and equally fast for every ray, so the 15 degree spacing holds
        // while the fan rotates.
        ray->runAction(engine::RepeatForever::create(engine::RotateBy::create(kRayTurnSeconds, 360.f)));
        addChild(ray, 1);
    }

    auto* front = engine::Sprite::create(kAtlas, engine::Rect(640, 0, 640, 1136));
    front->setPosition(320, 702);
    addChild(front, 3);

    auto* upper = engine::Sprite::create(kAtlas, engine::Rect(0, 220, 640, 440));
    upper->setPosition(320, 824);
    addChild(upper, 5);
    floatBetween(upper, {320, 850});

    auto* lower = engine::Sprite::create(kAtlas, engine::Rect(0, 660, 640, 476));
    lower->setPosition(320, 442);
    addChild(lower, 5);
    floatBetween(lower, {320, 422});

    auto* start = oneButtonMenu({0, 0, 290, 110}, {0, 110, 290, 110},
                                [this](engine::MenuItem*) { menuCloseCallback(); });
    start->setPosition(320, 200);
    addChild(start, 10);

    auto* settings = oneButtonMenu({290, 0, 110, 110}, {290, 110, 110, 110},
                                   [this](engine::MenuItem*) { menuCallbackSetting(); });
    settings->setPosition(578, 60);
    addChild(settings, 10);
    return true;
}

void HelloWorld::menuCloseCallback() {
    engine::SceneManager::instance().replaceSceneWithFade(0.5f, SelectMapScene::createScene());
}

void HelloWorld::menuCallbackSetting() {
    engine::audio().playEffect("sounds/mainclick2.mp3", false, 1.0f, 0.0f, 1.0f);
    // Pushed, not replaced, so the title stays underneath while the settings are open.
    engine::SceneManager::instance().pushScene(SystemSettingScene::createScene());
}
