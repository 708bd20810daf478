// Creation, round set-up and teardown of the gameplay scene.
#include <box2d/box2d.h>

#include <new>

#include "FizzwingScene.h"
#include "board/BoardRules.h"
#include "board/DuckNode.h"
#include "board/WorldElement.h"
#include "board/ZOrders.h"
#include "engine/actions/actions.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/panel_guard.h"
#include "engine/resources/texture_cache.h"
#include "state/GameConfig.h"
#include "ui/DimPlate.h"

// Builds the gameplay scene, sets up a round on it and takes it down again. createScene runs init,
// which resets the level, restores or restarts the progress kept in GameConfig and then calls
// initScene for the sprites, buttons, physics world and round state. A round is cleared either by
// DestroyScene, which also frees the world, or by tearDownForSummary, which leaves it for later.
// Bodies point back at their nodes through user data, so both remove bodies before children. The
// static pointer follows the scene that last ran initScene.
FizzwingScene* FizzwingScene::s_instance = nullptr;
float FizzwingScene::idleTimer = 0.f;
float FizzwingScene::restartTimer = 0.f;

namespace {

// init walks this list before initScene builds its sprites. The result of each load is ignored
// there, so a picture that fails to load does not stop the level at that point.
const char* const kPreloaded[] = {
    "tex/yellowAnimation.png",
    "tex/redAnimation.png",
    "tex/blueAnimation.png",
    "tex/greenAnimation.png",
    "tex/whiteAnimation.png",
    "tex/yellowFall.png",
    "tex/blueFall.png",
    "tex/redFall.png",
    "tex/greenFall.png",
    "tex/whiteFall.png",
    "tex/skill_yellow.png",
    "tex/skill_yellow1.png",
    "tex/skill_red.png",
    "tex/skill_blue.png",
    "tex/skill_green.png",
    "tex/skill_white.png",
    "tex/skill_redboom.png",
    "effect/red_boom.png",
    "effect/star.png",
    "image/mission_text.png",
    "image/num_combo_new.png",
    "image/combo_bg.png",
    "image/numboom_bg.png",
    "image/number_big.png",
    "image/number_small.png",
    "image/num_background.png",
    "image/topui.png",
    "image/bonus.png",
    "image/fizzwing_num.png",
    "image/numbonus.png",
    "image/tishi.png",
    "image/numtishi.png",
    "image/numboom.png",
    "image/combo.png",
    "image/text_1.png",
    "image/text_2.png",
    "image/text_3.png",
    "image/text_4.png",
    "image/congratulation.png",
    "image/congratulation_2.png",
    "image/stage_1.png",
    "image/stage_2.png",
    "image/fizzwing_ui.png",
    "image/fizzwing_add.png",
    "image/fizzwing_addclick.png",
    "image/fizzwing_close.png",
    "image/fizzwing_text1.png",
    "image/fizzwing_text2.png",
    "image/fizzwing.png",
    "image/skill_empty.png",
    "image/skill_yellowdouble.png",
    "image/skill_yellowtreble.png",
    "image/skill_whitescore0.png",
    "image/skill_whitescore1.png",
    "image/skill_whitescore2.png",
    "image/skill_whitescore3.png",
    "image/skill_whitescore5.png",
    "effect/jiaopu_yellow.png",
    "effect/jiaopu_red.png",
    "effect/jiaopu_blue.png",
    "effect/jiaopu_green.png",
    "effect/jiaopu_white.png",
};

// The rectangle is in pixels of the sheet, with x and y first and then width and height, so one
// picture can supply several buttons or states.
engine::Sprite* cell(const char* path, float x, float y, float w, float h) {
    return engine::Sprite::create(path, engine::Rect(x, y, w, h));
}

// Position is in the parent's coordinates, so anything placed on a panel moves and hides with it.
// The sprite is dereferenced at once and must not be null; returning it lets callers create, place
// and store it in one statement.
engine::Sprite* placed(engine::Node* parent, engine::Sprite* s, float x, float y, int z,
                       bool visible = true) {
    s->setPosition(x, y);
    s->setVisible(visible);
    parent->addChild(s, z);
    return s;
}

/// An image menu item alone in its menu; the menu carries position and drawing order.
engine::MenuItem* button(engine::Node* parent, engine::Sprite* normal, engine::Sprite* pressed, float x,
                         float y, int z, engine::MenuItem::Callback cb) {
    // The pressed picture may be null, as for the item panel's close button. The returned pointer
    // is the item, not its menu, so a caller's setVisible hides the item while the menu stays in
    // the tree.
    engine::ImageMenuItem* item = engine::ImageMenuItem::create(normal, pressed, std::move(cb));
    engine::Menu* menu = engine::Menu::create(item);
    menu->setPosition(x, y);
    parent->addChild(menu, z);
    return item;
}

}  // namespace

// Returns an autoreleased scene, so a caller that wants to keep it must retain it or hand it to
// something that does. If init fails, the creating reference is released by hand, which runs the
// destructor on a half-built scene; null comes back in that case and when allocation fails.
engine::Scene* FizzwingScene::createScene() {
    auto* scene = new (std::nothrow) FizzwingScene();
    if (!scene) return nullptr;
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

FizzwingScene* FizzwingScene::instance() {
    return s_instance;
}

// Runs once per scene, while initScene may run again for a later round. Work that must not be
// repeated, such as registering the touch listener, therefore belongs here. Both early returns
// come before anything is registered.
bool FizzwingScene::init() {
    if (!engine::Scene::init()) return false;
    GameConfig* cfgPtr = GameConfig::getSingletonPtr();
    if (!cfgPtr) return false;
    GameConfig& cfg = *cfgPtr;
    // The process-wide timers start from zero with every level, whatever an abandoned scene left.
    idleTimer = 0.f;
    restartTimer = 0.f;

    auto& cache = engine::TextureCache::instance();
    for (const char* path : kPreloaded) cache.addImage(path);

    // The callback captures this, so the listener must not outlive the scene; the destructor
    // unregisters it.
    touchListener = engine::TouchListener::create();
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::TouchEvent* e) {
        return onTouchBegan(t, e);
    };
    engine::EventDispatcher::instance().addListenerWithSceneGraphPriority(touchListener.get(), this);

    // A level starts with nothing done; a continued one takes what it carried over below.
    static_cast<LevelState&>(*this) = LevelState{};
    cfg.missionsLeft = 0;

    // Resuming needs the saved level to match the chosen one and at least one continue left. It
    // uses one up: a count of 6 becomes 5, and a count of 1 becomes 0, so the next attempt falls
    // into the branch below.
    if (cfg.isContinue && cfg.xmlCurLevel == cfg.currLevel && cfg.xmlContinueCount >= 1) {
        cfg.setSmallLevel(cfg.xmlLevel);
        cfg.setCurTotalScore(cfg.xmlCurScore);
        cfg.setXMLContinueCount(cfg.xmlContinueCount - 1);
        doubleStreaks = cfg.xmlNum2;
        tripleStreaks = cfg.xmlNum3;
        missionComplete[2] = cfg.xmlMissionTwoC;
        missionComplete[3] = cfg.xmlMissionThreeC;
        // missionsLeft was just reset with LevelState, so each mission already completed has to be
        // taken off again. initScene picks the home button from this number.
        if (missionComplete[2]) --missionsLeft;
        if (missionComplete[3]) --missionsLeft;
    } else if (cfg.isContinue) {
        // A continue was asked for but the level differs or no continues remain. The run starts
        // over at the first small level with no score, two continues and cleared mission flags,
        // and the continue request itself is withdrawn.
        cfg.setSmallLevel(1);
        cfg.setCurTotalScore(0);
        cfg.setXMLContinueCount(2);
        cfg.setContinue(false);
        cfg.setXMLNum2(0);
        cfg.setXMLNum3(0);
        cfg.setXMLLevel(1);
        cfg.setXMLCurLevel(1);
        cfg.setXMLCurScore(0);
        cfg.setXMLMissionTwoC(false);
        cfg.setXMLMissionThreeC(false);
    } else {
        // A plain new start grants six continues, against two after a continue that could not be
        // honoured.
        cfg.setSmallLevel(1);
        cfg.setCurTotalScore(0);
        cfg.setXMLContinueCount(6);
        cfg.setXMLNum2(0);
        cfg.setXMLNum3(0);
        cfg.setXMLLevel(1);
        cfg.setXMLCurLevel(1);
        cfg.setXMLCurScore(0);
    }

    // Has to come after the branches above: it reads the small level, total score and missionsLeft
    // they have just settled to build the displays and the target.
    initScene();
    return true;
}

// Also runs after a failed init or after DestroyScene, so the world may already be gone and the
// listener may never have been made.
FizzwingScene::~FizzwingScene() {
    // Bodies and sprites first, while the world exists; the duck nodes themselves go with the
    // scene's children and never touch either again.
    destroyAllBodies();
    freeWorld();
    if (touchListener) engine::EventDispatcher::instance().removeListener(touchListener.get());
    // Another gameplay scene may already have taken over (a level opened over this one).
    if (s_instance == this) s_instance = nullptr;
    if (board::host() == this) board::setHost(nullptr);
}

// Sets up one round on an existing scene. The order matters: old ducks go first, then the round
// state is reset, then displays are created and filled, and the world is built before the stage
// text is shown.
void FizzwingScene::initScene() {
    GameConfig& cfg = GameConfig::getSingleton();

    removeAllStars();
    schedule([this](float dt) { updateGame(dt); }, "updateGame");

    // Must precede the PrePlayDuckEffects loop below, which puts one hidden effect per colour into
    // this list.
    effects.clear();
    engine::TextureCache::instance().addImage("image/topui.png");

    // Everything of the previous round goes at once.
    static_cast<RoundState&>(*this) = RoundState{};
    noteStep();
    ducks.clear();
    s_instance = this;
    board::setHost(this);

    // These tables are used after set-up as well; PlaySummaryScoreAnim, for example, indexes
    // bonusTable with the number of remaining ducks, clamped to 0 to 10.
    board::fillGroupScores(groupScores);
    board::fillRoundTargets(roundTargets);
    board::fillBonusTable(bonusTable);

    for (int colour = 0; colour < board::kColours; ++colour) PrePlayDuckEffects(colour, 100, 100);
    // Level counts 0 to 3 give the double picture, 4 and above the treble one.
    yellowSkillPicture =
        cfg.yellowLevelCount < 4 ? "image/skill_yellowdouble.png" : "image/skill_yellowtreble.png";
    engine::TextureCache::instance().addImage(yellowSkillPicture);

    // Head-up display, in drawing order of creation.
    topBar = placed(this, cell("image/topui.png", 0, 0, 640, 136), 320, 1068, 1000);
    // Sheet positions of the normal pictures. The four buttons lie on the same spot with the same
    // pressed picture and callback, so only the normal picture tells them apart.
    const float homeNormal[4][2] = {{0, 136}, {0, 292}, {154, 292}, {308, 292}};
    for (int i = 0; i < 4; ++i)
        homeButtons[i] = button(this, cell("image/topui.png", homeNormal[i][0], homeNormal[i][1], 154, 130),
                                cell("image/topui.png", 154, 136, 154, 130), 62, 1088, 1002,
                                [this](engine::MenuItem*) { menuCallbackHomeMenu(); });
    // Button 0 stays visible and the others are laid over it: two missions left shows button 1,
    // one left shows button 2 and none left shows button 3. With three left only button 0 remains.
    for (int i = 1; i < 4; ++i) homeButtons[i]->setVisible(missionsLeft == 3 - i);
    itemButton =
        button(this, cell("image/topui.png", 308, 136, 154, 130), cell("image/topui.png", 462, 136, 154, 130),
               578, 1088, 1003, [this](engine::MenuItem*) { menuCallbackSelectShowDuckUI(); });

    // Starts hidden, and everything parented to it below is hidden with it, so showing the panel
    // is enough to bring up its buttons and texts.
    itemPanel = placed(this, cell("image/fizzwing_ui.png", 0, 0, 640, 176), 320, 1224, 12006, false);
    button(itemPanel, cell("image/fizzwing_add.png", 0, 0, 74, 74),
           cell("image/fizzwing_addclick.png", 0, 0, 74, 74), 68, 74, 1,
           [this](engine::MenuItem*) { menuCallbackShowFizzwingShop(); });
    button(itemPanel, cell("image/fizzwing_close.png", 0, 0, 140, 60), nullptr, 570, 146, 1,
           [this](engine::MenuItem*) { menuCallbackSelectHideDuckUI(); });
    itemText1 = placed(itemPanel, cell("image/fizzwing_text1.png", 0, 0, 528, 60), 274, 142, 2);
    itemText2 = placed(itemPanel, cell("image/fizzwing_text2.png", 0, 0, 528, 60), 274, 142, 2, false);
    // Left to right: green, blue, yellow, white, red.
    const float colourX[5] = {168, 266, 366, 466, 562};
    // The order must match colourX and the sheet, since one index serves all three. Each colour
    // takes two 110-pixel cells: for i = 2 the normal picture starts at x 440 and the pressed one
    // at 550.
    const engine::MenuItem::Callback colourCallbacks[5] = {
        [this](engine::MenuItem*) { menuCallbackSelectGreenDuck(); },
        [this](engine::MenuItem*) { menuCallbackSelectBlueDuck(); },
        [this](engine::MenuItem*) { menuCallbackSelectYellowDuck(); },
        [this](engine::MenuItem*) { menuCallbackSelectWhiteDuck(); },
        [this](engine::MenuItem*) { menuCallbackSelectRedDuck(); }};
    for (int i = 0; i < 5; ++i)
        colourButtons[i] = button(itemPanel, cell("image/fizzwing.png", 220.f * float(i), 0, 110, 110),
                                  cell("image/fizzwing.png", 220.f * float(i) + 110.f, 0, 110, 110),
                                  colourX[i], 72, 1003, colourCallbacks[i]);
    itemCountDisplay = placed(itemPanel, cell("image/num_background.png", 0, 0, 60, 60), 136, 52, 1003);
    topItemCountDisplay = placed(this, cell("image/num_background.png", 0, 0, 60, 60), 578, 1074, 10003);

    bonusPicture = placed(this, cell("image/bonus.png", 0, 0, 500, 140), 320, 480, 1005, false);
    // The hint picture hangs on this panel and the two number displays hang on the picture, so the
    // visibility of the panel alone governs the whole hint.
    hintPanel = placed(this, cell("image/num_background.png", 0, 0, 300, 100), 470, 1042, 1006, false);
    hintPicture = placed(hintPanel, cell("image/tishi.png", 0, 0, 440, 40), 0, 0, 0);
    hintCountDisplay = placed(hintPicture, cell("image/num_background.png", 0, 0, 200, 60), 268, 50, 0);
    hintScoreDisplay = placed(hintPicture, cell("image/num_background.png", 0, 0, 200, 60), 548, 50, 1008);
    scoreDisplay = placed(this, cell("image/num_background.png", 0, 0, 200, 60), 328, 1066, 1009);
    roundDisplay = placed(this, cell("image/num_background.png", 0, 0, 60, 60), 290, 1118, 11003);
    roleLevelDisplay = placed(this, cell("image/num_background.png", 0, 0, 60, 60), 190, 1118, 1003);
    targetDisplay = placed(this, cell("image/num_background.png", 0, 0, 120, 40), 430, 1116, 1002);
    bonusDisplay = placed(this, cell("image/num_background.png", 0, 0, 120, 40), 406, 536, 1006, false);
    remainingDisplay = placed(this, cell("image/num_background.png", 0, 0, 120, 40), 342, 446, 1006, false);

    addFizzwingCountNumber(cfg.fizzwingCount);
    addFizzwingCountNumberTop(cfg.fizzwingCount);
    addCurScoreNumber(cfg.curTotalScore);
    addCurLevelNumber(cfg.smallLevel);
    addCurRoleLevelNumber(cfg.roleLevel);
    // The score roll's final value is compared with this to decide when the target-reached banner
    // plays, so it must be set anew for each small level.
    currentTarget = board::roundTarget(cfg.smallLevel);
    addTargetScoreNumber(currentTarget);
    addBonusScoreNumber(2000);

    if (world) destroyAllBodies();  // a round set up without DestroyScene first
    makeWorld();
    worldElement->BuildWorld(world);

    // Both texts wait to the right of the 640-wide top bar: 500 wide and centred on 950, the first
    // has its left edge at 700; the second, centred on 1000, starts at 750.
    stageText1 = placed(this, cell("image/stage_1.png", 0, 0, 500, 70), 950, 614, 2000, false);
    stageText2 = placed(this, cell("image/stage_2.png", 0, 0, 500, 70), 1000, 542, 2000, false);
    ShowStageText();

    // Hidden until ShowTextEffect; the slot number is the one scoring::praiseTextFor returns, so
    // the order here decides which text a group earns.
    praiseTexts[0] = placed(this, cell("image/text_1.png", 0, 0, 274, 164), 320, 700, 20000, false);
    praiseTexts[1] = placed(this, cell("image/text_2.png", 0, 0, 300, 188), 320, 700, 20001, false);
    praiseTexts[2] = placed(this, cell("image/text_3.png", 0, 0, 460, 170), 320, 700, 20002, false);
    praiseTexts[3] = placed(this, cell("image/text_4.png", 0, 0, 390, 234), 320, 700, 20003, false);
    congratulationBanner =
        placed(this, cell("image/congratulation.png", 0, 0, 460, 212), 320, 700, 20005, false);
    // Its visibility doubles as the mark that the target was reached this round:
    // ShowCongratulationTextEffect returns at once when it is visible. It must therefore start
    // hidden, or the banner and the level mission check would be skipped.
    targetBadge = placed(this, cell("image/congratulation_2.png", 0, 0, 80, 36), 320, 700, 20006, false);
    targetBadge->setOpacity(0);

    homePopup = placed(this, cell("image/home1.png", 0, 0, 640, 376), 320, 492, zorder::kOverlayPopUp, false);
    engine::swallowTouchesWithin(homePopup);  // over the home menu's buttons: only its own two act
    // The home menu's close button and mission rows reach past the question: veil them.
    ui::addDimPlate(homePopup, "image/home1.png", {704, 16, 32, 32});
    button(homePopup, cell("image/home1.png", 0, 376, 196, 100), cell("image/home1.png", 196, 376, 196, 100),
           206, 94, 0, [this](engine::MenuItem*) { menuCallbackSelectMapHomeUI(); });
    button(homePopup, cell("image/home1.png", 392, 376, 196, 100),
           cell("image/home1.png", 588, 376, 196, 100), 434, 94, 0,
           [this](engine::MenuItem*) { menuCallbackHideSelectLevePopUI(); });

    InitHomeUI();
    InitMissionUI();
    scheduleUpdate();
}

// Creates the sprites that are reused during play instead of being made for each pop. ShowCombNum
// picks a label from here and does nothing when its slot is null.
void FizzwingScene::CacheTexs() {
    for (int n = 0; n < kComboLabels; ++n) {
        comboLabels[n] = engine::Sprite::create("image/combo_bg.png");
        addChild(comboLabels[n], 10000 + n);
        // The label's number is five times the square of its place counted from one: n = 0 gives
        // 5, n = 1 gives 20, n = 2 gives 45. Only the index is passed, so the array slot is filled
        // first.
        addComboNewNum(n, 5 * (n + 1) * (n + 1));
        comboLabels[n]->setVisible(false);
    }
    yellowSkillSprite = placed(this, cell("image/skill_empty.png", 0, 0, 246, 128), 320, 480, 1000, false);
    for (int i = 0; i < kWhiteSkillSprites; ++i)
        whiteSkillSprites[i] =
            placed(this, cell("image/skill_empty.png", 0, 0, 250, 130), 320, 480, 1001 + i, false);
}

// Opens the board for play. worldElement is null once freeWorld has run, hence the check; the
// selection is cleared so that nothing picked earlier carries over.
void FizzwingScene::StarPopDucks() {
    boardActive = true;
    if (worldElement) worldElement->AddTarget(world);
    ClearAllSelection();
    ShowBannarAd();
}

// Reaches only ducks still listed in ducks. Those already taken off the list to pop are left to
// destroyAllBodies.
void FizzwingScene::removeAllStars() {
    // DestroyStar empties the duck's cell; the list is walked by copy since it is ours to clear.
    std::vector<DuckNode*> live;
    live.swap(ducks);
    for (DuckNode* duck : live) duck->DestroyStar();
    for (auto& row : grid)
        for (DuckNode*& cellDuck : row) cellDuck = nullptr;
}

// Works from the world's own body list, so it also finds ducks that no list holds any more.
// Without a world it still clears the lists and the grid. Box2D forbids destroying bodies during a
// step, so this must not be called from a contact callback.
void FizzwingScene::destroyAllBodies() {
    if (world) {
        for (b2Body* b = world->GetBodyList(); b;) {
            // Taken before the body is destroyed, because b is no longer valid afterwards. This
            // relies on removing one node's body not destroying the next one.
            b2Body* next = b->GetNext();
            auto* node = reinterpret_cast<BodyNode*>(b->GetUserData().pointer);
            if (node) {
                node->removeSprite();
                node->removeBody();
            } else {
                // A body without a node in its user data has no sprite to remove and goes straight
                // back to the world.
                world->DestroyBody(b);
            }
            b = next;
        }
    }
    ducks.clear();
    redGroup.clear();
    bombVictims.clear();
    for (auto& row : grid)
        for (DuckNode*& cellDuck : row) cellDuck = nullptr;
}

// worldOwner owns both objects; world and worldElement are borrowed copies that have to be
// refreshed whenever it creates or frees them.
void FizzwingScene::makeWorld() {
    worldOwner.create();
    world = worldOwner.world();
    worldElement = worldOwner.element();
}

// The borrowed pointers are cleared before the owner lets go, so they never point at a freed
// world. After DestroyScene the destructor comes through here a second time.
void FizzwingScene::freeWorld() {
    world = nullptr;
    worldElement = nullptr;
    worldOwner.free();
}

// Full teardown, world included. The effects are children too, so they are stopped and removed
// through their list while those pointers are still good, before all children are dropped.
void FizzwingScene::DestroyScene() {
    for (engine::ParticleSystem* effect : effects) {
        effect->stopSystem();
        effect->removeFromParentAndCleanup(true);
    }
    effects.clear();
    removeAllStars();
    // Ducks waiting to pop are no longer listed anywhere but still own a body and sprites.
    destroyAllBodies();
    removeAllChildrenWithCleanup(true);
    freeWorld();
    ducks.clear();
    unscheduleUpdate();
}

// Lighter than DestroyScene: ducks go through their bodies only, without DestroyStar, and the
// world stays allocated. It is freed by the destructor, or emptied again by initScene if another
// round follows.
void FizzwingScene::tearDownForSummary() {
    for (engine::ParticleSystem* effect : effects) {
        effect->stopSystem();
        effect->removeFromParentAndCleanup(true);
    }
    effects.clear();
    destroyAllBodies();
    removeAllChildrenWithCleanup(true);
    // Nothing of the board is left to update should the scene stay on screen.
    boardActive = false;
    unscheduleUpdate();
}
