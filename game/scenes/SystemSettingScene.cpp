/*
 * Builds a music toggle, an effects toggle and a return button, and keeps the toggles in step with
 * the volumes held by SoundManager. init reads both volumes once to choose which button of each
 * pair shows. After that each toggle callback plays its click, swaps its pair and then writes a
 * volume of 1 or 0. The scene stores no volume itself, so a newly opened screen reads SoundManager
 * again.
 */
#include "SystemSettingScene.h"

#include "audio/SoundManager.h"
#include "engine/director/scene_manager.h"
#include "engine/input/menu.h"
#include "engine/platform.h"

namespace {

constexpr const char* kSheet = "image/setting.png";
constexpr const char* kReturnSheet = "image/shop_btn1.png";
// A volume at or below this counts as off.
constexpr float kAudibleVolume = 0.01f;

// Each item gets a menu of its own, because the toggles are shown and hidden as whole menus.
engine::Menu* button(engine::Node* scene, const char* sheet, engine::Rect normal, engine::Rect pressed,
                     engine::Vec2 at, engine::MenuItem::Callback cb) {
    auto* item = engine::ImageMenuItem::create(engine::Sprite::create(sheet, normal),
                                               engine::Sprite::create(sheet, pressed), std::move(cb));
    auto* menu = engine::Menu::create(item);
    menu->setPosition(at);
    scene->addChild(menu, 1);
    return menu;
}

// The click comes before the change, so it plays at the effect volume in force until then.
void click() {
    engine::audio().playEffect("sounds/mainclick.mp3", false, 1.0f, 0.0f, 1.0f);
}

}  // namespace

engine::Scene* SystemSettingScene::createScene() {
    return engine::makeAutoreleased<SystemSettingScene>([](SystemSettingScene* s) { return s->init(); });
}

bool SystemSettingScene::init() {
    if (!Scene::init()) return false;

    auto* background = engine::Sprite::create("image/setting_bg.jpg");
    background->setPosition(320, 480);
    addChild(background, 1);

    // Both buttons of a pair share one position, so the show calls at the end of init must run to
    // leave a single one visible. On the sheet the pressed picture lies one width to the right:
    // 188 + 94 = 282.
    musicOn = button(this, kSheet, {188, 0, 94, 94}, {282, 0, 94, 94}, {394, 616},
                     [this](engine::MenuItem*) { menuCallbackMusicOn(); });
    musicOff = button(this, kSheet, {0, 0, 94, 94}, {94, 0, 94, 94}, {394, 616},
                      [this](engine::MenuItem*) { menuCallbackMusicOff(); });
    soundOn = button(this, kSheet, {188, 94, 94, 94}, {282, 94, 94, 94}, {394, 486},
                     [this](engine::MenuItem*) { menuCallbackSoundOn(); });
    soundOff = button(this, kSheet, {0, 94, 94, 94}, {94, 94, 94, 94}, {394, 486},
                      [this](engine::MenuItem*) { menuCallbackSoundOff(); });
    button(this, kReturnSheet, {0, 106, 324, 96}, {0, 202, 324, 96}, {320, 214},
           [this](engine::MenuItem*) { menuCallbackReturn(); });

    // The argument means "is off": a volume of 0.5 passes false and shows the off button, while
    // exactly 0.01 passes true and shows the on button.
    showMusicOn(!(SoundManager::getMusicVolume() > kAudibleVolume));
    showSoundOn(!(SoundManager::getEffectVolume() > kAudibleVolume));
    return true;
}

void SystemSettingScene::showMusicOn(bool musicIsOff) {
    musicOn->setVisible(musicIsOff);
    musicOff->setVisible(!musicIsOff);
}

void SystemSettingScene::showSoundOn(bool soundIsOff) {
    soundOn->setVisible(soundIsOff);
    soundOff->setVisible(!soundIsOff);
}

void SystemSettingScene::menuCallbackMusicOn() {
    click();
    showMusicOn(false);
    // An earlier level is not remembered: 0.5 switched off and on again comes back as 1.0.
    SoundManager::setMusicVolume(1.0f);
}

void SystemSettingScene::menuCallbackMusicOff() {
    click();
    showMusicOn(true);
    // The track keeps playing, silently.
    SoundManager::setMusicVolume(0.0f);
}

void SystemSettingScene::menuCallbackSoundOn() {
    click();
    showSoundOn(false);
    SoundManager::setEffectVolume(1.0f);
}

void SystemSettingScene::menuCallbackSoundOff() {
    click();
    showSoundOn(true);
    SoundManager::setEffectVolume(0.0f);
}

void SystemSettingScene::menuCallbackReturn() {
    click();
    engine::SceneManager::instance().popScene();
}
