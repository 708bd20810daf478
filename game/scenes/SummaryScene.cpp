/*
 * Shows the result of a finished level, grants its rewards and leads back to the level or map
 * choice. init() opens the next map if earned, builds all panels and starts a timed chain that
 * grants leaderboard points and gold; the first Continue press starts a second chain for
 * experience and a possible level-up. Each reward is stored in GameConfig at once, while counters
 * ticked by updateGame() merely run the displayed figures up. A second Continue press pays any
 * step that has not run yet, then leaves.
 */
#include "scenes/SummaryScene.h"

#include <algorithm>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/director/scene_manager.h"
#include "engine/platform.h"
#include "engine/resources/texture_cache.h"
#include "scenes/ProgressUi.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/SelectMapScene.h"
#include "services/PluginCalls.h"
#include "state/GameConfig.h"
#include "ui/Numerals.h"

using namespace engine;
using progressui::addSprite;
using progressui::popIn;

namespace {

constexpr const char* kAtlas = "image/summary1.png";
constexpr const char* kHolderImage = "image/num_background.png";
constexpr Rect kHolderCell{0, 0, 200, 60};

// Makes an anchor for a number. The cell is 200 x 60, so a child placed at {100, 30} sits at its
// centre.
Sprite* addHolder(Node* parent, Vec2 pos, int z) {
    return addSprite(parent, kHolderImage, kHolderCell, pos, z);
}

// Prepares a node for a later popIn(). Showing it again takes both steps: making it visible and
// scaling it back up.
void hideAtScaleZero(Node* n) {
    n->setVisible(false);
    n->setScale(0.f);
}

void effect(const char* path) {
    engine::audio().playEffect(path);
}

}  // namespace

Scene* SummaryScene::createScene() {
    return makeAutoreleased<SummaryScene>([](SummaryScene* s) { return s->init(); });
}

bool SummaryScene::init() {
    if (!Scene::init()) return false;
    TextureCache& cache = TextureCache::instance();
    // The cache is emptied before any sprite of this scene exists, so what is loaded from here on
    // stays in it. The coin sheet is loaded right away, ahead of the burst that needs it.
    cache.removeAllTextures();
    cache.purgeCachedData();
    cache.addImage("effect/goldcoin.png");

    GameConfig& gc = GameConfig::getSingleton();
    // Settled once, since the record marker and all three reward steps depend on it. With
    // openLevel 5, level 4 is a replay and level 5 is not.
    replay = summary::isReplay(gc.currLevel, gc.openLevel);
    // Passing level 19 (not 20) opens the next map.
    int open = summary::mapsOpenAfter(gc.bigLevelPassCount, gc.currBigLevel, gc.currLevel, gc.levelPassed);
    // Stored only when the count really changes. Passing level 19 of map 2 turns a count of 2 into
    // 3, but leaves a count of 4 alone.
    if (open != gc.bigLevelPassCount) gc.setBigLevelPassCount(open);

    leveledUp = false;
    // Must come before buildScreen(): buildExpPanel() puts the starting percentage into
    // percentCounter, and a later reset would lose it.
    scoreCounter = goldCounter = expCounter = percentCounter = summary::Counter{};
    buildScreen();
    startScoreChain();
    // This tick drives all four counters; without it no count would advance and the normal
    // submission of the total would not happen.
    schedule([this](float dt) { updateGame(dt); }, "updateGame");
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Screen

void SummaryScene::buildScreen() {
    // Besides being the backdrop, this node runs the timed chains, so they do not hang on a panel
    // that gets hidden.
    background = Sprite::create("image/summary_bg1.png");
    background->setPosition(384, 568);
    addChild(background, 1);

    continueHolder = addHolder(this, {320, 324}, 2);
    hideAtScaleZero(continueHolder);
    progressui::addButton(
        continueHolder, kAtlas, {758, 466, 326, 98}, {758, 564, 326, 98}, {100, 30}, 0,
        [this](MenuItem*) { menuCallbackContinue(); }, &continueButton);

    // The three panels share one position and depth, so they are told apart by visibility and
    // scale alone.
    scorePanel = addSprite(this, kAtlas, {0, 0, 532, 466}, {320, 642}, 10);
    hideAtScaleZero(scorePanel);
    expPanel = addSprite(this, kAtlas, {532, 0, 532, 466}, {320, 642}, 10);
    expPanel->setVisible(false);
    levelUpPanel = addSprite(this, kAtlas, {1064, 0, 532, 466}, {320, 642}, 10);
    levelUpPanel->setVisible(false);

    rays = addSprite(this, "image/summary_bgline.png", {0, 0, 640, 640}, {320, 658}, 10);
    rays->setVisible(false);
    // The rays turn from the start, one full turn in 10 seconds, even while hidden; the level-up
    // chain only has to make them visible.
    rays->runAction(RepeatForever::create(RotateBy::create(10.0, 360.f)));

    // Depth orders the level-up emblem above the panels at 10: medal 11, lower ribbon 12, level
    // digits 13, upper ribbon 15.
    upperRibbon = addSprite(this, kAtlas, {464, 466, 292, 196}, {320, 880}, 15);
    hideAtScaleZero(upperRibbon);
    lowerRibbon = addSprite(this, kAtlas, {0, 466, 464, 216}, {320, 880}, 12);
    hideAtScaleZero(lowerRibbon);
    medal = addSprite(this, kAtlas, {1380, 466, 216, 216}, {320, 658}, 11);
    hideAtScaleZero(medal);
    badgeHolder = addHolder(this, {320, 658}, 13);
    hideAtScaleZero(badgeHolder);
    // A placeholder level until the level-up figures draw the real one.
    numerals::placeDigit(numerals::Glyphs::Summary_PassLevel, badgeHolder, 2, {38, 15});
    numerals::placeDigit(numerals::Glyphs::Summary_PassLevel, badgeHolder, 6, {62, 15});

    buildScorePanel();
    buildExpPanel();
    buildLevelUpPanel();
}

void SummaryScene::buildScorePanel() {
    GameConfig& gc = GameConfig::getSingleton();
    const Rect labels[3] = {{624, 822, 234, 34}, {860, 822, 234, 34}, {860, 858, 234, 34}};
    for (int i = 0; i < 3; ++i) {
        missionsLeftLabels[i] = addSprite(scorePanel, kAtlas, labels[i], {270, 40}, 13);
        // A count of 1, 2 or 3 shows its own label; any other count, 0 included, shows none.
        missionsLeftLabels[i]->setVisible(gc.missionsLeft == i + 1);
    }
    plusSign = addSprite(scorePanel, kAtlas, {1354, 796, 62, 86}, {160, 330}, 12);
    plusSign->setVisible(false);
    scoreHolder = addHolder(scorePanel, {320, 330}, 12);
    addSummaryText(0);
    addSprite(scorePanel, kAtlas, {1480, 740, 110, 54}, {200, 236}, 12);  // gold label
    goldHolder = addHolder(scorePanel, {400, 236}, 12);
    addSummaryGoldText(0);

    // A summary opened without a level played (a test, a tool) counts from the stored round.
    const int endedRound = gc.endedRound > 0 ? gc.endedRound : gc.smallLevel;
    // When round 5 ended the level, a pass counts 5 rounds and a failure 4. Against a highLevel of
    // 4, only the pass earns the record marker, and only if it is no replay.
    int cleared = summary::roundsCleared(endedRound, gc.levelPassed);
    roundsHolder = addHolder(scorePanel, {442, 134}, 12);
    addSummaryLevelText(cleared);
    recordMarker = addSprite(scorePanel, kAtlas, {1420, 796, 54, 60}, {446, 122}, 12);
    recordMarker->setVisible(summary::showsRecord(cleared, gc.highLevel, replay));
    levelScoreHolder = addHolder(scorePanel, {442, 166}, 12);
    addSummaryCurScoreText(gc.curTotalScore);
    totalHolder = addHolder(scorePanel, {442, 102}, 12);
    // This is the total before the reward. It is redrawn when the score count ends.
    addSummaryTotalScoreText(gc.totalRankScore);

    passedStamp = addSprite(scorePanel, kAtlas, {1098, 796, 124, 122}, {482, 440}, 13);
    passedStamp->setVisible(gc.levelPassed);
    failedStamp = addSprite(scorePanel, kAtlas, {1226, 796, 124, 122}, {482, 440}, 13);
    failedStamp->setVisible(!gc.levelPassed);
}

// Draws the bar as it stands before the experience is granted; AddExpByAnim() runs later, in the
// second chain.
void SummaryScene::buildExpPanel() {
    GameConfig& gc = GameConfig::getSingleton();
    float f = summary::expFraction(gc.curExp, gc.levelUpExpAt(gc.roleLevel));
    int p = summary::expPercentOf(f);

    expHolder = addHolder(expPanel, {350, 302}, 12);
    addSummaryExpText(0);
    addSprite(expPanel, kAtlas, {1040, 748, 54, 72}, {120, 306}, 12);  // experience icon
    // The still bar keeps its place and shifts the cell it shows, while the moving bar keeps its
    // cell and shifts its position. For 250 of 1000 experience the fraction is 0.25: the still
    // cell starts at x 206 and the moving bar stands at x 90. At 100 percent they meet at cell x 4
    // and position 294.
    stillBar = addSprite(expPanel, kAtlas, {float(summary::stillBarCellX(p)), 838, 270, 38}, {294, 186}, 10);
    movingBar = addSprite(expPanel, kAtlas, {4, 758, 270, 38}, {summary::movingBarX(f), 186}, 10);
    movingBar->setVisible(false);
    addSprite(expPanel, kAtlas, {1084, 472, 296, 100}, {38, 186}, 12);  // bar frame
    roleLevelHolder = addHolder(expPanel, {232, 194}, 13);
    addExpLevelExpText(gc.roleLevel);
    addSprite(expPanel, kAtlas, {1560, 712, 20, 28}, {300, 184}, 12);  // percent sign
    percentHolder = addHolder(expPanel, {356, 192}, 13);
    addExpLevelExpPercentText(p);
    // The counter is not started here; it only remembers the percentage from which moveExpBar()
    // will count.
    percentCounter.shown = p;
}

void SummaryScene::buildLevelUpPanel() {
    GameConfig& gc = GameConfig::getSingleton();
    int addition = gc.goldAdditionAt(gc.roleLevel);
    bonusDoubleHolder = addHolder(levelUpPanel, {384, 108}, 13);
    // Shows twice the gold addition, with the plain value below it: an addition of 15 gives 30 and
    // 15. drawLevelUpFigures() draws both again after a rise.
    addSmallLevelText(summary::saturatingAdd(addition, addition));
    goldAdditionHolder = addHolder(levelUpPanel, {384, 68}, 13);
    addGoldAdditionText(addition);
}

// ---------------------------------------------------------------------------------------------------
// Timed chains

void SummaryScene::startScoreChain() {
    GameConfig& gc = GameConfig::getSingleton();
    AudioEngine& audio = engine::audio();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("sounds/summary_bg.mp3", false);
    audio.playBackgroundMusic(gc.levelPassed ? "sounds/summary_bg.mp3" : "sounds/failed.mp3", false);

    scorePanel->setVisible(true);
    scorePanel->runAction(popIn(0.333));
    // Continue becomes visible before any reward step has run, so the player can press it early.
    // The step flags and payOutstandingRewards() exist to cope with that.
    continueHolder->setVisible(true);
    continueHolder->runAction(popIn(0.58));

    // The delays add up to the points step at 1.0 second and the gold step at 2.5 seconds. The
    // points count takes about a second, so it has normally ended when the gold begins.
    background->runAction(Sequence::create({
        DelayTime::create(0.5),
        CallFunc::create([] { effect("sounds/board_appear.mp3"); }),
        DelayTime::create(0.15),
        CallFunc::create([] { effect("sounds/board_appear.mp3"); }),
        DelayTime::create(0.35),
        CallFunc::create([this] { AddScoreByAnim(); }),
        DelayTime::create(1.5),
        CallFunc::create([this] { AddGoldByAnim(); }),
    }));
}

// Begins the second half of the summary. The score chain is not stopped here, so after an early
// press its remaining steps may still run beside this one.
void SummaryScene::startExpChain() {
    expPanel->setVisible(true);
    // buildScreen() hid this panel at full scale, so it is shrunk to nothing here before it pops
    // in.
    expPanel->setScale(0.f);
    engine::audio().stopBackgroundMusic();
    engine::audio().playBackgroundMusic("sounds/summary_bg.mp3", false);
    expPanel->runAction(popIn(0.333, [this] {
        movingBar->setVisible(true);
        stillBar->setVisible(false);
    }));
    continueHolder->setVisible(true);

    // Experience is granted at 1.0 second, the bar moves at 2.17 and the level-up check comes at
    // 3.47. The order matters: the bar reads the experience stored by the grant, and the check
    // needs the leveledUp it sets.
    background->runAction(Sequence::create({
        DelayTime::create(0.5),
        CallFunc::create([] { effect("sounds/board_appear.mp3"); }),
        DelayTime::create(0.5),
        CallFunc::create([this] { AddExpByAnim(); }),
        DelayTime::create(1.17),
        CallFunc::create([this] { moveExpBar(); }),
        DelayTime::create(1.3),
        CallFunc::create([this] {
            // Without a rise the experience panel stays and startLevelUpChain() returns at once.
            if (leveledUp) expPanel->runAction(ScaleTo::create(0.13, 0.f));
            startLevelUpChain();
        }),
    }));
}

// Moves the bar and the percentage from the old experience to the stored new one. Without a rise
// it is a single move; with one, the bar first fills up, then starts again for the new level.
// Several rises are still shown as one fill, after which the role level jumps to its final value.
void SummaryScene::moveExpBar() {
    GameConfig& gc = GameConfig::getSingleton();
    float f = summary::expFraction(gc.curExp, gc.levelUpExpAt(gc.roleLevel));
    int t = summary::expPercentOf(f);
    float x = summary::movingBarX(f);
    effect("sounds/experience.mp3");

    if (!leveledUp) {
        movingBar->runAction(MoveTo::create(1.0, {x, 186}));
        // If the percentage has not grown, the counter does not start and the figure already drawn
        // remains.
        summary::startCounter(percentCounter, percentCounter.shown, t, 1.f);
        return;
    }
    // Kept in a member because the callback that needs it runs half a second later, after this
    // method has returned.
    expPercentAfter = t;
    if (percentCounter.shown <= 99) summary::startCounter(percentCounter, percentCounter.shown, 100, 0.5f);
    movingBar->runAction(Sequence::create({
        MoveTo::create(0.5, {294, 186}),
        CallFunc::create([this] {
            // 24 is what movingBarX() gives for an empty bar, as 294 is for a full one.
            movingBar->setPosition(24, 186);
            movingBar->setOpacity(255);
            // The count to 100 may still be running; it must not carry on from 0 when the new
            // level's percentage is 0 and no new count starts.
            percentCounter.active = false;
            percentCounter.shown = 0;
            addExpLevelExpText(GameConfig::getSingleton().roleLevel);
            // A target of 0 is not above the start of 0, so no count begins and no tick would
            // replace the old figure; the 0 is therefore drawn directly.
            if (!summary::startCounter(percentCounter, 0, expPercentAfter, 0.49f))
                addExpLevelExpPercentText(0);
        }),
        FadeTo::create(0.01, 0),
        MoveTo::create(0.49, {x, 186}),
    }));
}

// Does nothing without a rise. Otherwise it brings in the level-up panel and its emblem, whose
// four pieces were left at scale zero by buildScreen().
void SummaryScene::startLevelUpChain() {
    if (!leveledUp) return;
    rays->setVisible(false);
    levelUpPanel->setVisible(true);
    levelUpPanel->setScale(0.f);
    levelUpPanel->runAction(popIn(0.23));
    continueHolder->setScale(1.f);
    continueHolder->setVisible(true);

    const std::pair<Node*, double> pieces[] = {
        {lowerRibbon, 0.23}, {upperRibbon, 0.31}, {medal, 0.31}, {badgeHolder, 0.39}};
    for (auto [node, hold] : pieces) {
        node->setVisible(true);
        node->runAction(popIn(hold));
    }

    // The figures are drawn at 0.39 seconds, the same value as the badge holder's popIn() time,
    // and the rays follow at 0.49.
    background->runAction(Sequence::create({
        DelayTime::create(0.23),
        CallFunc::create([] { effect("sounds/levelup.mp3"); }),
        DelayTime::create(0.16),
        CallFunc::create([this] { drawLevelUpFigures(); }),
        DelayTime::create(0.1),
        CallFunc::create([this] { rays->setVisible(true); }),
    }));
}

void SummaryScene::drawLevelUpFigures() {
    GameConfig& gc = GameConfig::getSingleton();
    addPassLevelText(gc.roleLevel);
    // The bonus that the level just left behind brought: the entry one below the new role level.
    int g = gc.goldAdditionAt(std::max(gc.roleLevel, 1) - 1);
    // A new role level of 8 reads entry 7. A role level of 1 or below reads entry 0, so the index
    // never turns negative.
    addSmallLevelText(summary::saturatingAdd(g, g));
    addGoldAdditionText(g);
}

void SummaryScene::startGoldCoinBurst() {
    constexpr int kSide = 7;  // 49 cells of 260 x 260 in a 7 x 7 grid, read row by row from the top left
    constexpr float kCell = 260.f, kFrameTime = 0.033f;
    Texture* texture = TextureCache::instance().addImage("effect/goldcoin.png");
    goldCoin = Sprite::create("effect/goldcoin.png", {0, 0, kCell, kCell});
    goldCoin->setPosition(350, 236);
    scorePanel->addChild(goldCoin, 1000);
    Action* burst = nullptr;
    if (texture) {
        std::vector<SpriteFrame*> frames;
        for (int row = 0; row < kSide; ++row)
            for (int col = 0; col < kSide; ++col)
                frames.push_back(SpriteFrame::create(texture, {col * kCell, row * kCell, kCell, kCell}));
        burst = Animate::create(Animation::create(frames, kFrameTime, 1));
    } else {
        burst = DelayTime::create(kSide * kSide * kFrameTime);  // no picture: the same time, unseen
    }
    // The finished sprite is hidden, not removed; it stays a child of the panel.
    goldCoin->runAction(Sequence::create({burst, Hide::create()}));
}

// ---------------------------------------------------------------------------------------------------
// Reward steps

void SummaryScene::AddScoreByAnim() {
    // The chain and payOutstandingRewards() can both call this step. The flag is set before any
    // early return, so a step that grants nothing also counts as done and no reward is paid twice.
    if (scoreStepRan) return;
    scoreStepRan = true;
    GameConfig& gc = GameConfig::getSingleton();
    plusSign->setPosition(160, 330);
    plusSign->setVisible(true);
    // A failed level or a replay earns no points: the plus sign stands in front of the 0 drawn
    // earlier.
    if (!gc.levelPassed || replay) return;
    int rank = summary::rankScore(gc.currBigLevel, gc.currLevel, gc.curTotalScore, gc.targetScore);
    if (rank < 1) return;
    // The new total is stored before the count begins, so leaving the scene midway loses nothing.
    gc.setTotalRankScore(summary::saturatingAdd(gc.totalRankScore, rank));
    effect("sounds/score_loop2.mp3");
    summary::startCounter(scoreCounter, 0, rank, 1.f);
    // With the score on target, level 10 of map 2 gives 3 x 2000 x 2 + 16000 = 28000 points, which
    // puts the plus sign at x 80 to make room for five digits.
    plusSign->setPosition(summary::plusSignX(rank), 330);
}

// Grants gold once. Unlike the points, a failed level still pays, at a fifth; a replay pays
// nothing. On target and without a bonus, level 9 of map 1 gives 500 x 3 = 1500 gold when passed.
void SummaryScene::AddGoldByAnim() {
    if (goldStepRan) return;
    goldStepRan = true;
    if (replay) return;
    GameConfig& gc = GameConfig::getSingleton();
    int gold = summary::goldReward(gc.currBigLevel, gc.currLevel, gc.curTotalScore, gc.targetScore,
                                   gc.goldAdditionAt(gc.roleLevel), gc.levelPassed);
    if (gold < 1) return;
    gc.setMoney(summary::saturatingAdd(gc.money, gold));
    effect("sounds/goldcoin.mp3");
    summary::startCounter(goldCounter, 0, gold, 1.f);
    startGoldCoinBurst();
}

// Grants experience once, under the same terms as the gold. On target, level 20 of map 1 at role
// level 3 gives 2 x 500 + 3 x 1000 = 4000, or 800 when failed.
void SummaryScene::AddExpByAnim() {
    if (expStepRan) return;
    expStepRan = true;
    if (replay) return;
    GameConfig& gc = GameConfig::getSingleton();
    int exp = summary::expReward(gc.currBigLevel, gc.currLevel, gc.curTotalScore, gc.targetScore,
                                 gc.roleLevel, gc.levelPassed);
    if (exp < 1) return;
    // One grant can raise several levels. With 900 held, 2500 gained and needs of 1000 and then
    // 2000, 3400 falls to 2400 and then to 400: two rises, with 400 left if the next need is
    // higher.
    summary::ExpGain gain = summary::addExperience(
        gc.roleLevel, gc.curExp, exp, [&gc](int level) { return gc.levelUpExpAt(level); },
        GameConfig::kMaxRoleLevel);
    if (gain.leveledUp) {
        // The first rise is stored at once, then the final level.
        gc.setRoleLevel(gain.firstRiseLevel);
        gc.setRoleLevel(gain.roleLevel);
    }
    // This is the remainder counted towards the new level, so it belongs together with the role
    // level stored just above.
    gc.setCurExp(gain.curExp);
    leveledUp = gain.leveledUp;
    effect("sounds/score_loop2.mp3");
    summary::startCounter(expCounter, 0, exp, 1.f);
}

// ---------------------------------------------------------------------------------------------------
// Continue and the per-frame update

void SummaryScene::menuCallbackContinue() {
    effect("sounds/mainclick.mp3");
    // The score panel's visibility tells the two presses apart: the first hides it and moves on to
    // experience, the next one leaves the scene.
    if (scorePanel->isVisible()) {
        scorePanel->setVisible(false);
        startExpChain();
    } else {
        // Comes first because replacing the scene ends its timed steps, and because the rewards
        // are worked out from the finished level's values.
        payOutstandingRewards();
        GameConfig& gc = GameConfig::getSingleton();
        gc.setXMLLevel(1);
        gc.setXMLCurScore(0);
        gc.setXMLNum2(0);
        gc.setXMLNum3(0);
        gc.setXMLMissionTwoC(false);
        gc.setXMLMissionThreeC(false);
        // Only a passed level 20 leads to the map choice. Level 19 returns to the level choice
        // although passing it has opened the next map.
        bool mapDone = gc.currLevel == 20 && gc.levelPassed;
        SceneManager::instance().replaceScene(mapDone ? SelectMapScene::createScene()
                                                      : SelectLevelScene::createScene());
    }
    engine::audio().playBackgroundMusic("sounds/bg.mp3", true);
}

// Runs each reward step that has not happened yet; the flags turn the others into no-ops. Gold
// goes before experience because a rise in role level would change the gold percentage.
void SummaryScene::payOutstandingRewards() {
    AddScoreByAnim();
    AddGoldByAnim();
    AddExpByAnim();
    // The score count that would have submitted the total never ends once the scene is gone.
    if (scoreCounter.active && !rankSubmitted) {
        // An active counter means points were granted but their count has not finished. With no
        // points granted it never started, and nothing is submitted.
        plugin::submitRankScore(GameConfig::getSingleton().totalRankScore);
        rankSubmitted = true;
    }
}

// Advances the counters each frame. tickCounter() returns true only on the frame a count stops, so
// the new total is drawn and submitted once.
void SummaryScene::updateGame(float dt) {
    if (summary::tickCounter(
            scoreCounter, dt, [this](int v) { addSummaryText(v); }, true)) {
        int total = GameConfig::getSingleton().totalRankScore;
        addSummaryTotalScoreText(total);
        plugin::submitRankScore(total);
        rankSubmitted = true;
    }
    summary::tickCounter(
        goldCounter, dt, [this](int v) { addSummaryGoldText(v); }, true);
    summary::tickCounter(
        expCounter, dt, [this](int v) { addSummaryExpText(v); }, true);
    // Unlike the others, this count keeps its last value when it stops, because moveExpBar() takes
    // the shown percentage as the start of its next count.
    summary::tickCounter(
        percentCounter, dt, [this](int v) { addExpLevelExpPercentText(v); }, false);
}

// ---------------------------------------------------------------------------------------------------
// Composers

using numerals::Layout;
void SummaryScene::addSummaryText(int v) {
    numerals::compose(Layout::SummaryText, scoreHolder, v);
}
void SummaryScene::addSummaryGoldText(int v) {
    numerals::compose(Layout::SummaryGold, goldHolder, v);
}
void SummaryScene::addSummaryExpText(int v) {
    numerals::compose(Layout::SummaryExp, expHolder, v);
}
void SummaryScene::addSummaryLevelText(int v) {
    // The figure is the number of rounds cleared, not a level number.
    numerals::compose(Layout::SummaryLevel, roundsHolder, v);
}
void SummaryScene::addSummaryCurScoreText(int v) {
    numerals::compose(Layout::SummaryCurScore, levelScoreHolder, v);
}
void SummaryScene::addSummaryTotalScoreText(int v) {
    numerals::compose(Layout::SummaryTotalScore, totalHolder, v);
}
void SummaryScene::addPassLevelText(int v) {
    numerals::compose(Layout::PassLevel, badgeHolder, v);
}
void SummaryScene::addSmallLevelText(int v) {
    // Despite the name, this draws the doubled gold addition; addGoldAdditionText() puts the plain
    // one into its own holder with the same layout.
    numerals::compose(Layout::SummarySmallLevel, bonusDoubleHolder, v);
}
void SummaryScene::addGoldAdditionText(int v) {
    numerals::compose(Layout::SummarySmallLevel, goldAdditionHolder, v);
}
void SummaryScene::addExpLevelExpText(int v) {
    numerals::compose(Layout::ExpLevelExp, roleLevelHolder, v);
}
void SummaryScene::addExpLevelExpPercentText(int v) {
    numerals::compose(Layout::ExpLevelExpPercent, percentHolder, v);
}
