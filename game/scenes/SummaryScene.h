// The level summary: score, gold and experience paid, role-level rise, then onwards.
//
// Three panels pop in one after another: the score panel (leaderboard points, gold, rounds, result),
// the experience panel after the first Continue press (experience, the moving bar), and the level-up
// panel when the role level rose. Each reward is computed and stored by its step when the panel's timed
// chain reaches it; the second Continue press clears the level checkpoint and leaves.
#pragma once

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/input/menu.h"
#include "scenes/SummaryRules.h"

class SummaryScene : public engine::Scene {
  public:
    static engine::Scene* createScene();
    bool init() override;

    // Reward steps, run by the timed chains in this order (experience after the first Continue).
    void AddScoreByAnim();
    void AddGoldByAnim();
    void AddExpByAnim();
    void menuCallbackContinue();
    /// Runs the reward steps that have not run yet and submits the rank score if it is still due.
    void payOutstandingRewards();
    /// Per frame: the four counting displays.
    void updateGame(float dt);

    // ---- State of this summary ----
    bool replay = false;     // the level had been passed before this attempt
    bool leveledUp = false;  // at least one role-level rise in this summary
    // Each reward step pays once. Leaving early (the second Continue before a step's timer fired)
    // pays the steps still outstanding, so a quick player never loses what the level earned.
    bool scoreStepRan = false, goldStepRan = false, expStepRan = false;
    bool rankSubmitted = false;  // "ldb1" got the new total (normally when the score count ends)
    // The four counting displays; percentCounter.shown is the percentage the bar shows at the moment.
    summary::Counter scoreCounter, goldCounter, expCounter, percentCounter;
    int expPercentAfter = 0;  // percentage the bar reaches after a level-up

    // ---- Display nodes (children of the scene or of a panel; owned by the node tree) ----
    engine::Sprite* background = nullptr;
    engine::Sprite* continueHolder = nullptr;
    engine::MenuItem* continueButton = nullptr;
    engine::Sprite* scorePanel = nullptr;
    engine::Sprite* expPanel = nullptr;
    engine::Sprite* levelUpPanel = nullptr;
    engine::Sprite* rays = nullptr;
    engine::Sprite* upperRibbon = nullptr;
    engine::Sprite* lowerRibbon = nullptr;
    engine::Sprite* medal = nullptr;
    engine::Sprite* badgeHolder = nullptr;

    // Score panel.
    engine::Sprite* missionsLeftLabels[3] = {};
    engine::Sprite* plusSign = nullptr;
    engine::Sprite* scoreHolder = nullptr;
    engine::Sprite* goldHolder = nullptr;
    engine::Sprite* roundsHolder = nullptr;
    engine::Sprite* recordMarker = nullptr;
    engine::Sprite* levelScoreHolder = nullptr;
    engine::Sprite* totalHolder = nullptr;
    engine::Sprite* passedStamp = nullptr;
    engine::Sprite* failedStamp = nullptr;
    engine::Sprite* goldCoin = nullptr;  // the coin burst, once the gold step has started it

    // Experience panel.
    engine::Sprite* expHolder = nullptr;
    engine::Sprite* stillBar = nullptr;
    engine::Sprite* movingBar = nullptr;
    engine::Sprite* roleLevelHolder = nullptr;
    engine::Sprite* percentHolder = nullptr;

    // Level-up panel.
    engine::Sprite* bonusDoubleHolder = nullptr;  // twice the gold addition of the role level
    engine::Sprite* goldAdditionHolder = nullptr;

    // Composers (digit sets and layouts of the summary), public for the tests that measure them.
    void addSummaryText(int v);
    void addSummaryGoldText(int v);
    void addSummaryExpText(int v);
    void addSummaryLevelText(int v);
    void addSummaryCurScoreText(int v);
    void addSummaryTotalScoreText(int v);
    void addPassLevelText(int v);
    void addSmallLevelText(int v);
    void addGoldAdditionText(int v);
    void addExpLevelExpText(int v);
    void addExpLevelExpPercentText(int v);

  private:
    void buildScreen();
    void buildScorePanel();
    void buildExpPanel();
    void buildLevelUpPanel();
    void startScoreChain();
    void startExpChain();
    void moveExpBar();
    void startLevelUpChain();
    void drawLevelUpFigures();
    void startGoldCoinBurst();
};
