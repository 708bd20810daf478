// The gameplay scene: the rounds of one level on the board. One class whose members live in the files
// of gameplay/ by concern (setup, grid, gravity, update, intro, scoring, skills, missions, hints, home
// UI). What a round holds is its RoundState, what the level keeps from round to round its LevelState;
// the rest is the board (world, ducks, grid), fixed tables and the display pieces that show the state.
// The public part is what the host, the board (through BoardHost), the item shop, the hint search,
// the autoplayer, the dumps and the tests use: read-only views of the state, the frame and touch
// entry points and the buttons' call-backs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "board/BoardHost.h"
#include "board/BoardWorld.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/core/types.h"
#include "engine/input/menu.h"
#include "engine/input/touch.h"
#include "engine/resources/particle_system.h"
#include "gameplay/DisplayPieces.h"
#include "gameplay/LevelState.h"
#include "gameplay/RoundState.h"
#include "gameplay/ScoringRules.h"
#include "ui/Numerals.h"

class b2World;
class DuckNode;
class WorldElement;
class GameConfig;
namespace hint {
struct RoundView;
}

class FizzwingScene : public engine::Scene,
                      private RoundState,
                      private LevelState,
                      private DisplayPieces,
                      public BoardHost {
  public:
    static constexpr int kRows = 11;
    static constexpr int kColumns = 10;
    static constexpr int kComboLabels = DisplayPieces::kComboLabels;

    /// A number display that counts towards a value a few units per tick (score up, bonus down).
    using RollingDisplay = scoring::RollingDisplay;

    static engine::Scene* createScene();
    /// The running gameplay scene or null.
    static FizzwingScene* instance();
    /// Creation hook: textures, touch listener, level start, first round.
    bool init() override;
    ~FizzwingScene() override;

    // ---- what the round and the level hold, read-only ----
    const RoundState& round() const { return *this; }
    const LevelState& level() const { return *this; }
    /// The live ducks, in order of creation (ducks scheduled to pop have left it).
    const std::vector<DuckNode*>& liveDucks() const { return ducks; }
    DuckNode* duckAt(int row, int column) const override { return grid[row][column]; }
    /// The colour index of the duck in a cell, -1 for none.
    int colourAt(int row, int column) const;
    /// True while a touch would be refused: something moves (lifted ducks aside) or a pop/bomb/settle
    /// is pending.
    bool isBoardBusy() const;
    /// Mission k (1..3) shown as complete.
    bool IsMissionComplete(int k) const;
    /// True while the home menu (with or without its pop-up) is shown over the board.
    bool IsHomeMenuShown() const;
    /// The value the score display shows now (it rolls towards round().scoreRoll.final).
    int scoreShown() const { return scoreDisplayed; }
    /// (row, column) of the ducks under the hint shown now; empty when none shows.
    const std::vector<std::pair<int, int>>& shownHint() const { return hintCells; }
    /// The round as the hint's search reads it: board colours, skill levels, mission progress.
    void describeRound(const GameConfig& cfg, hint::RoundView& out) const;

    // ---- what drives it ----
    /// The frame's update (scheduled every frame while the scene runs); dt in seconds.
    void updateGame(float dt);
    bool onTouchBegan(engine::Touch* touch, engine::TouchEvent* event);
    /// Asks the installed hint provider for the next pop (the H key); the answer shows when it arrives.
    void requestHint();
    /// The item counts of the item panel and the top bar redrawn (the item shop after a purchase).
    void addFizzwingCountNumber(int v) { numerals::compose(L::FizzwingCount, itemCountDisplay, v); }
    void addFizzwingCountNumberTop(int v) { numerals::compose(L::FizzwingCountTop, topItemCountDisplay, v); }

    // ---- the buttons of the top bar, the home menu and the item panel (FizzwingHomeUI.cpp) ----
    void menuCallbackHomeMenu();
    void menuCallbackSelectHideHomeUI();
    void menuCallbackShowSelectLevePopUI();
    void menuCallbackHideSelectLevePopUI();
    void menuCallbackSelectMapHomeUI();
    void menuCallbackSelectSettingHomeUI();
    void menuCallbackSelectShopHomeUI();
    void menuCallbackSelectShowDuckUI();
    void menuCallbackSelectGreenDuck();
    void menuCallbackSelectBlueDuck();
    void menuCallbackSelectYellowDuck();
    void menuCallbackSelectWhiteDuck();
    void menuCallbackSelectRedDuck();
    void menuCallbackSelectHideDuckUI();
    void menuCallbackShowFizzwingShop();

    // Process-wide (zero at start): idle-animation and end-of-round timers, seconds.
    static float idleTimer;
    static float restartTimer;

  private:
    // Tests and benchmarks that arrange a round by hand (tests/game/scene_probe.h).
    friend struct FizzwingSceneProbe;

    // ---- round set-up and teardown (FizzwingSetup.cpp) ----
    void initScene();
    void CacheTexs();
    void StarPopDucks();
    void removeAllStars();
    void DestroyScene();
    /// Frees the sprites and body of every duck still in the world (live or waiting to pop) and
    /// empties the live list, the grid and the skill lists.
    void destroyAllBodies();
    /// The level is over: effects stopped, board freed, all children removed, engine update off.
    void tearDownForSummary();
    /// A new world and world builder for the round (world and worldElement point at them).
    void makeWorld();
    /// Frees the world and the world builder; the bodies must be gone first (destroyAllBodies).
    void freeWorld();

    // ---- touches, selection and popping (FizzwingGrid.cpp) ----
    void OnMouseClickStar(int column, int row, int colour);
    void SameColorCount(int column, int row, int colour);
    void SetAllSelectStarSprite(int colour);
    void removeSameColorStars(int column, int row, int colour);
    void removeStar(DuckNode* duck);
    /// Every live duck unselected: selection and skill sprites hidden, idle sprite shown.
    void ClearAllSelection();
    /// The second tap on a selected group (no red bomb armed): the group pops and scores.
    void popSelectedGroup(DuckNode& duck, engine::Vec2 boardPosition);

    // ---- the board's host: what the ducks and the world builder ask and report (FizzwingGrid.cpp) ----
    engine::Node& boardLayer() override { return *this; }
    b2World* boardWorld() override { return world; }
    void addLiveDuck(DuckNode* duck, int row, int column) override;
    void leaveCell(const DuckNode* duck, int row, int column) override;
    void markColumnLanded(int column) override { columnLanded[column] = true; }
    bool takeColumnLanded(int column) override;
    int refillColour() const override { return greenSkillColour; }
    void onDuckTapped(DuckNode& duck, engine::Vec2 boardPosition) override;
    void onDuckPopped(int order, int x, int y) override { ShowCombNum(order, x, y); }
    void onDuckClearedForBonus(DuckNode& duck) override;
    void onDuckEffect(int colour, int x, int y) override { PlayDuckEffects(colour, x, y); }
    void onDuckGone(DuckNode& duck) override { removeStar(&duck); }

    // ---- gravity and column closing (FizzwingGravity.cpp) ----
    void updateGridInfo();
    void doNoneLine();
    void MoveOneLine(int column);

    // ---- frame update, round end and restart (FizzwingUpdate.cpp) ----
    /// Every change of the board's phase and the round's stage goes through these two.
    void enterPhase(BoardPhase next);
    void enterStage(RoundStage next);
    /// Appends the phase and stage now to stepLog when one is kept.
    void noteStep();
    /// A pop went off: its ducks pop over `seconds`, then the board is re-sorted (PopWait).
    void startPopWait(float seconds);
    /// A red bomb was tapped: it goes off in 0.75 s (BombDelay).
    void startBombDelay();
    bool HasEliminateDuck() const;
    void EilliteDuckBySceneEnd();
    void DelayRestartScene(float dt);
    /// The round-end mission rules (kinds 18..22, 5, 7..10) for the ducks left, by colour.
    void CheckRoundEndMissions(const int leftByColour[5], int left);

    // ---- round intro and banner (FizzwingIntro.cpp) ----
    void ShowStageText();
    void PlayStartSound();
    void ShowBannarAd();

    // ---- scoring, combos and bonus display (FizzwingScoring.cpp) ----
    void addCurScoreNumberByAnim(int from, int to, int n);
    /// Starts the score roll from `from` to `to` spread over `seconds` (ticks of at least 0.016 s).
    void StartScoreRoll(int from, int to, float seconds);
    void PreShowBoomNum(int n, int x, int y);
    void ShowBoomNum();
    void ShowCombNum(int order, int x, int y);
    void ShowTextEffect(engine::Sprite* text, float scale);
    void ShowCongratulationTextEffect();
    void PrePlayDuckEffects(int colour, int x, int y);
    void PlayDuckEffects(int colour, int x, int y);
    /// A colour's pop effect at (2x, 2y), playing, listed in effects; null for a colour without one or a
    /// particle file that does not load.
    engine::ParticleSystem* addPopEffect(int colour, int x, int y);
    void PlaySummaryScoreAnim();

    // ---- colour skills (FizzwingSkills.cpp) ----
    int ChooseMaxColorDuck();
    void ChangeMaxColorDucks(int colour, int n);
    void PlayBombSelEffect();
    void PlayBombAdditionEffect();
    void removeAllBombStars();
    void PlayYellowSkillEffect();
    void SetYellowSkillHide();
    void PlayWhiteSkillEffect();
    void SetWhiteSkillHide();
    /// The group popup being shown takes a pending yellow or white skill: its bonus is added now, and
    /// the returned call-back (null when none is pending) plays the skill's animation after the popup.
    engine::Action* ApplyPendingScoreSkill();

    // ---- missions (FizzwingMissions.cpp) ----
    void InitMissionUI();
    void ShowMissionBar(int k);
    void ShowMissionBarByType(int colour);
    /// Completes mission k if not yet complete: marks, missionsLeft -= 1, and the bar when showBar.
    void CompleteMission(int k, bool showBar);
    /// The red-bomb tap's check for its red group (kind 1 missions).
    void CheckBombMissions(int colour, int groupCount);
    /// After a praise text was counted: progress of kinds 15..17 redrawn, completions checked.
    void CheckPraiseMissions();
    /// The round target was reached: mission one completes on the last round of the level.
    void CheckLevelMission();
    /// The three mission rows of the home menu, from the complete flags and the level's tables.
    void BuildMissionRows();

    // ---- hints (FizzwingHint.cpp) ----
    /// Per frame: the provider's answer, the two seconds a hint shows, the idle hint's stillness.
    void updateHint(float dt);
    /// Takes a shown or awaited hint away.
    void clearHint();
    /// A touch reached the board: the hint goes and the stillness count restarts.
    void hintTapped();
    void showHint(int row, int column);
    /// A hint may show: the board still and nothing over it.
    bool hintAllowed() const;

    // ---- home menu and item panel (FizzwingHomeUI.cpp) ----
    void InitHomeUI();
    void EnableHomeUITouch();
    /// A tap on a duck with a colour picked in the item panel: the duck takes the colour for one item
    /// (not when it has it already or none is left) and the panel closes.
    void useItemOn(DuckNode& duck);
    /// A colour button of the item panel: the colour is armed for the next duck tapped.
    void pickItemColour(int colour);
    /// Redraws the top bar's home button for missionsLeft (3 or more, 2, 1, 0).
    void UpdateHomeButton();

    // ---- digit placers and composers (one line each over ui/Numerals.h) ----
    using G = numerals::Glyphs;
    using L = numerals::Layout;
    static engine::Sprite* addSmallNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Fizzwing_Small, h, d, p);
    }
    static engine::Sprite* addBigNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Fizzwing_Big, h, d, p);
    }
    static engine::Sprite* addTishiNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Fizzwing_Tishi, h, d, p);
    }
    static engine::Sprite* addFizzwingNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Fizzwing_Fizzwing, h, d, p);
    }
    static engine::Sprite* addBonusNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Fizzwing_Bonus, h, d, p);
    }
    static engine::Sprite* addMissionBigLevelNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Fizzwing_MissionBigLevel, h, d, p);
    }
    static engine::Sprite* addMissionNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Fizzwing_Mission, h, d, p);
    }
    static engine::Sprite* addComboNewBigNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Fizzwing_ComboNewBig, h, d, p);
    }
    static engine::Sprite* addComboNewNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(G::Fizzwing_ComboNew, h, d, p);
    }

    void addCurScoreNumber(int v) {
        scoreDisplayed = v;
        numerals::compose(L::CurScore, scoreDisplay, v);
    }
    void addCurLevelNumber(int v) { numerals::compose(L::CurLevel, roundDisplay, v); }
    void addCurRoleLevelNumber(int v) { numerals::compose(L::CurRoleLevel, roleLevelDisplay, v); }
    void addTargetScoreNumber(int v) { numerals::compose(L::TargetScore, targetDisplay, v); }
    void addBonusScoreNumber(int v) { numerals::compose(L::BonusScore, bonusDisplay, v); }
    void addBonusDuckNumber(int v) { numerals::compose(L::BonusDuck, remainingDisplay, v); }
    void addLeveltipNumber(int v) { numerals::compose(L::Leveltip, stageText1, v); }
    void addTagetStageNumber(int v) { numerals::compose(L::TagetStage, stageText2, v); }
    void addTishiScoreNumber(int v) { numerals::compose(L::TishiScore, hintCountDisplay, v); }
    void addTishiScoreNumber2(int v) { numerals::compose(L::TishiScore2, hintScoreDisplay, v); }
    void addComboNewNum(int index, int v) {
        if (index >= 0 && index < kComboLabels) numerals::compose(L::ComboNew, comboLabels[index], v);
    }
    void addComboNewBigNum(engine::Node* popup, int v) { numerals::compose(L::ComboNewBig, popup, v); }
    void addMissionBigLevelNumberText(int v) { numerals::compose(L::MissionBigLevel, levelNumberHolder, v); }
    void addMissionLevelNumberText(int v) {
        numerals::compose(L::Mission, G::Fizzwing_Mission, missionNumberHolders[0], v);
    }
    void addMissionTwoNumberText(int v) {
        numerals::compose(L::MissionHiding, G::Fizzwing_Mission, missionNumberHolders[1], v);
    }
    void addMissionThreeNumberText(int v) {
        numerals::compose(L::MissionHiding, G::Fizzwing_Mission, missionNumberHolders[2], v);
    }
    void addMissionTwoNumberTextCur(int v) {
        numerals::compose(L::MissionHiding, G::Fizzwing_Mission, missionProgressHolders[1], v);
    }
    void addMissionThreeNumberTextCur(int v) {
        numerals::compose(L::MissionHiding, G::Fizzwing_Mission, missionProgressHolders[2], v);
    }
    void addMissionOneNumberTextComplete(int v) {
        numerals::compose(L::Mission, G::Fizzwing_Mission, missionBarHolders[0], v);
    }
    void addMissionTwoNumberTextComplete(int v) {
        numerals::compose(L::MissionHiding, G::Fizzwing_Mission, missionBarHolders[1], v);
    }
    void addMissionThreeNumberTextComplete(int v) {
        numerals::compose(L::MissionHiding, G::Fizzwing_Mission, missionBarHolders[2], v);
    }

    // ================= state =================
    // Board.
    BoardWorld worldOwner;                 // owns the round's world and world builder
    b2World* world = nullptr;              // worldOwner's; gravity (0, 0)
    WorldElement* worldElement = nullptr;  // worldOwner's; one per round
    engine::Ptr<engine::TouchListener> touchListener;
    std::vector<engine::ParticleSystem*> effects;  // pop effects; stopped and removed at teardown
    std::vector<DuckNode*> ducks;                  // live ducks, order of creation
    DuckNode* grid[kRows][kColumns] = {};          // grid[row][column], row 0 at the bottom
    // The round's state (phase, tap, pop, skills, end, rolls) is the RoundState base, the level's
    // (missions and their counts) the LevelState base, the sprites that show them DisplayPieces.

    // Tables, filled by every initScene.
    int groupScores[111] = {};
    int bonusTable[11] = {};
    int roundTargets[100] = {};

    int scoreDisplayed = 0;                     // the value last drawn into the score display
    std::vector<RoundStep>* stepLog = nullptr;  // every step of the rounds, kept by tests; null in play

    // Hint (a view only: nothing of the round depends on it).
    bool hintAwaited = false;
    float hintShownFor = -1.f;                   // seconds the hint has shown, negative when none shows
    float stillFor = 0.f;                        // seconds the board has been still without a touch
    std::vector<std::pair<int, int>> hintCells;  // (row, column) of the ducks under the hint
    engine::Ptr<engine::Node> hintLayer;         // the highlights; kept across the rounds' clearing

    static FizzwingScene* s_instance;
};
