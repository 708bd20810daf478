// The level's three missions on the board: their checks at pops, praise texts and the round target,
// their completion with the mission bar, the mission rows of the home menu, and the top bar's home
// button that shows how many are left. The round-end checks live with the round end.
#include "FizzwingScene.h"
#include "board/ZOrders.h"
#include "engine/actions/actions.h"
#include "gameplay/MissionRules.h"
#include "services/PluginCalls.h"
#include "state/GameConfig.h"

namespace {

constexpr const char* kHome = "image/home.png";
constexpr const char* kMissionText = "image/mission_text.png";
constexpr const char* kHolder = "image/num_background.png";
constexpr engine::Rect kCompleteMark{228, 320, 44, 44};
constexpr engine::Rect kOpenMark{184, 320, 44, 44};
constexpr float kBarDown = -52, kBarUp = 52;  // the bar's y below the screen and shown

// The parent takes the new sprite as its child; callers keep the returned pointer only to show or
// hide it later.
engine::Sprite* addCell(engine::Node* parent, const char* image, engine::Rect cell, float x, float y,
                        bool visible, int z = 0) {
    engine::Sprite* s = engine::Sprite::create(image, cell);
    s->setPosition(x, y);
    s->setVisible(visible);
    parent->addChild(s, z);
    return s;
}

engine::Rect stripOf(int y) {
    return {0, float(y), 400, 32};
}

}  // namespace

// A number outside 1..3 answers false instead of reading past the flags, which are indexed by
// mission number.
bool FizzwingScene::IsMissionComplete(int k) const {
    return k >= 1 && k <= 3 && missionComplete[k];
}

// A mission already complete returns at once, so repeated checks are harmless and missionsLeft
// drops at most once for each mission through here. With showBar false the home button is not
// redrawn here, since that happens in ShowMissionBar.
void FizzwingScene::CompleteMission(int k, bool showBar) {
    if (k < 1 || k > 3 || missionComplete[k]) return;
    missionComplete[k] = true;
    if (missionCompleteMarks[k]) missionCompleteMarks[k]->setVisible(true);
    if (missionOpenMarks[k]) missionOpenMarks[k]->setVisible(false);
    // The count has to drop before the bar is shown: ShowMissionBar ends by redrawing the home
    // button from missionsLeft. With 3 left, the button is then chosen for 2.
    --missionsLeft;
    if (showBar) ShowMissionBar(k);
}

// The kinds and numbers of missions two and three used here are the ones BuildMissionRows loads
// from the level's tables, so the rows have to be built before the bar.
void FizzwingScene::InitMissionUI() {
    GameConfig& cfg = GameConfig::getSingleton();
    missionBar = addCell(this, kHome, {0, 412, 640, 104}, 320, kBarDown, true, zorder::kOverlay);
    missionBarCompleteMark = addCell(missionBar, kHome, kCompleteMark, 70, 42, true);
    const int strips[3] = {missions::kLevelMissionStripY, missions::stripYOf(missionTwoKind),
                           missions::stripYOf(missionThreeKind)};
    // Strips and holders of the bar are indexed from 0, so mission k sits at k - 1, while the
    // flags and marks are indexed by k itself.
    for (int i = 0; i < 3; ++i) {
        missionBarStrips[i] = addCell(missionBar, kMissionText, stripOf(strips[i]), 344, 42, false);
        missionBarHolders[i] = addCell(missionBar, kHolder, {0, 0, 200, 60}, 582, 42, false);
    }
    addMissionOneNumberTextComplete(cfg.roundsOf(cfg.currBigLevel, cfg.currLevel));
    addMissionTwoNumberTextComplete(missionTwoNumber);
    addMissionThreeNumberTextComplete(missionThreeNumber);
    // Drawing shows a holder; the bar shows only the mission just completed.
    for (engine::Sprite* holder : missionBarHolders) holder->setVisible(false);
}

// Shows one mission on the shared bar. Whatever an earlier completion left there is hidden first,
// so two missions never overlap on it.
void FizzwingScene::ShowMissionBar(int k) {
    using namespace engine;
    if (k < 1 || k > 3) return;
    for (int i = 0; i < 3; ++i) {
        if (missionBarStrips[i]) missionBarStrips[i]->setVisible(false);
        if (missionBarHolders[i]) missionBarHolders[i]->setVisible(false);
    }
    // The bar comes up where the banner ad stands.
    plugin::hideAllBanners();
    if (missionBarStrips[k - 1]) missionBarStrips[k - 1]->setVisible(true);
    if (missionBarHolders[k - 1]) missionBarHolders[k - 1]->setVisible(true);
    // CompleteMission has set this flag already. A direct call for an open mission would set it
    // without lowering missionsLeft, and a later CompleteMission would then return early, so
    // completions should go through CompleteMission.
    missionComplete[k] = true;
    if (missionBar) {
        // A second completion during the run restarts it, so the banner returns only after the last.
        missionBar->stopAllActions();
        // The run takes 3.5 s: 0.25 up, 3.0 shown, 0.25 down. Only then does the banner come back,
        // so the two do not share the bottom of the screen.
        missionBar->runAction(Sequence::create({MoveTo::create(0.25, {320, kBarUp}), DelayTime::create(3.0),
                                                MoveTo::create(0.25, {320, kBarDown}),
                                                CallFunc::create([this] { ShowBannarAd(); })}));
    }
    UpdateHomeButton();
}

// Tests the current popCount against missions two and three. One pop may complete both: both are
// marked and counted, but the second call replaces the first on the bar, which then shows mission
// three.
void FizzwingScene::ShowMissionBarByType(int colour) {
    if (missions::popCompletes(missionTwoKind, missionTwoNumber, colour, popCount)) CompleteMission(2, true);
    if (missions::popCompletes(missionThreeKind, missionThreeNumber, colour, popCount))
        CompleteMission(3, true);
}

// The same rule as for an ordinary pop, but the size of the group comes from the caller instead of
// popCount.
void FizzwingScene::CheckBombMissions(int colour, int groupCount) {
    if (missions::popCompletes(missionTwoKind, missionTwoNumber, colour, groupCount))
        CompleteMission(2, true);
    if (missions::popCompletes(missionThreeKind, missionThreeNumber, colour, groupCount))
        CompleteMission(3, true);
}

// Redraws the progress first and completes afterwards, so the count that completes a mission is
// still drawn in its row.
void FizzwingScene::CheckPraiseMissions() {
    const missions::Progress progress{clearedRounds, greatPops, doubleStreaks, tripleStreaks};
    const int kinds[2] = {missionTwoKind, missionThreeKind};
    const int numbers[2] = {missionTwoNumber, missionThreeNumber};
    for (int i = 0; i < 2; ++i) {
        // Index i stands for mission i + 2. Complete missions are skipped, so their drawn count
        // stays at the value that completed them.
        if (missions::momentOf(kinds[i]) != missions::Moment::Praise || IsMissionComplete(i + 2)) continue;
        const int value = missions::progressOf(kinds[i], progress);
        i == 0 ? addMissionTwoNumberTextCur(value) : addMissionThreeNumberTextCur(value);
    }
    // Kind by kind, mission two before mission three.
    for (int kind : {missions::kind::GreatPops, missions::kind::DoubleStreaks, missions::kind::TripleStreaks})
        for (int i = 0; i < 2; ++i)
            if (kinds[i] == kind && missions::praiseCompletes(kind, numbers[i], progress))
                CompleteMission(i + 2, true);
}

void FizzwingScene::CheckLevelMission() {
    const GameConfig& cfg = GameConfig::getSingleton();
    // In a level of 5 rounds, reaching the target in round 3 (3 < 5) only resets the marks to
    // open; in round 5 the test fails and the mission completes.
    if (cfg.smallLevel < cfg.roundsOf(cfg.currBigLevel, cfg.currLevel)) {
        // More rounds follow: the target of every round is still to be reached.
        if (missionCompleteMarks[1]) missionCompleteMarks[1]->setVisible(false);
        if (missionOpenMarks[1]) missionOpenMarks[1]->setVisible(true);
        return;
    }
    if (!IsMissionComplete(1)) CompleteMission(1, true);
}

// Loads the kinds and numbers that the later checks use, then builds the rows. It adds new sprites
// without removing old ones, so it expects a freshly created homeMenu, as InitHomeUI gives it.
void FizzwingScene::BuildMissionRows() {
    if (!homeMenu) return;
    GameConfig& cfg = GameConfig::getSingleton();
    const int map = cfg.currBigLevel, level = cfg.currLevel;
    missionTwoKind = cfg.missionTwoTypeOf(map, level);
    missionTwoNumber = cfg.missionTwoNumberOf(map, level);
    missionThreeKind = cfg.missionThreeTypeOf(map, level);
    missionThreeNumber = cfg.missionThreeNumberOf(map, level);
    const int rounds = cfg.roundsOf(map, level);

    // Entry 0 is padding, so that rows and kinds can be indexed by mission number 1..3.
    const float rowY[4] = {0, 796, 752, 708};
    const int kinds[4] = {0, 0, missionTwoKind, missionThreeKind};
    const missions::Progress progress{clearedRounds, greatPops, doubleStreaks, tripleStreaks};
    for (int k = 1; k <= 3; ++k) {
        const float y = rowY[k];
        // Mission one is judged by the round number: with 5 rounds it still reads open while round
        // 5 is played and would read complete only from 6. The other two follow their flags, so
        // what was completed in an earlier round shows again.
        const bool complete = k == 1 ? rounds < cfg.smallLevel : missionComplete[k];
        missionCompleteMarks[k] = addCell(homeMenu, kHome, kCompleteMark, 160, y - 2, complete);
        missionOpenMarks[k] = addCell(homeMenu, kHome, kOpenMark, 160, y - 2, !complete);
        const int strip = k == 1 ? missions::kLevelMissionStripY : missions::stripYOf(kinds[k]);
        missionStrips[k] = addCell(homeMenu, kMissionText, stripOf(strip), 390, y, true);
        missionNumberHolders[k - 1] = addCell(homeMenu, kHolder, {0, 0, 200, 60}, 594, y, true);
        // Mission one has no running count, so slot 0 of the progress holders and slashes is not
        // filled here.
        if (k == 1) continue;
        missionProgressHolders[k - 1] = addCell(homeMenu, kHolder, {0, 0, 200, 60}, 554, y, false);
        missionSlashes[k - 1] = addCell(homeMenu, kMissionText, {160, 0, 16, 22}, 574, y, false);
    }
    // The numbers are drawn into the holders, so this has to come after the loop that creates
    // them.
    addMissionLevelNumberText(rounds);
    addMissionTwoNumberText(missionTwoNumber);
    addMissionThreeNumberText(missionThreeNumber);
    // Rows whose kind counts something read progress / number while the mission is open.
    for (int k = 2; k <= 3; ++k) {
        // The slash and progress holder were created hidden, so a complete mission, or one of a
        // kind without a count, shows its number alone.
        if (!missions::showsProgress(kinds[k]) || missionComplete[k]) continue;
        missionSlashes[k - 1]->setVisible(true);
        const int value = missions::progressOf(kinds[k], progress);
        k == 2 ? addMissionTwoNumberTextCur(value) : addMissionThreeNumberTextCur(value);
    }
}

void FizzwingScene::UpdateHomeButton() {
    // Only the variant whose index matches is visible; an index outside 0..3 would hide all four
    // buttons.
    const int shown = missions::homeButtonVariant(missionsLeft);
    for (int i = 0; i < 4; ++i)
        if (homeButtons[i]) homeButtons[i]->setVisible(i == shown);
}
