// White-box access to the gameplay scene for tests and benchmarks that arrange a round by hand (the
// missions, the live list, a phase) or run one of its steps on its own. Play goes through taps and
// frames; only set-ups the player cannot reach quickly come through here.
#pragma once

#include <vector>

#include "board/WorldElement.h"
#include "engine/core/ref.h"
#include "gameplay/FizzwingScene.h"

struct FizzwingSceneProbe {
    static RoundState& round(FizzwingScene& s) { return s; }
    static LevelState& level(FizzwingScene& s) { return s; }
    static DisplayPieces& pieces(FizzwingScene& s) { return s; }
    static engine::Node* hintLayer(FizzwingScene& s) { return s.hintLayer.get(); }
    static const std::vector<engine::ParticleSystem*>& effects(FizzwingScene& s) { return s.effects; }
    static std::vector<DuckNode*>& ducks(FizzwingScene& s) { return s.ducks; }
    static DuckNode*& cell(FizzwingScene& s, int row, int column) { return s.grid[row][column]; }
    static b2World* world(FizzwingScene& s) { return s.world; }
    static WorldElement* worldElement(FizzwingScene& s) { return s.worldElement; }

    /// Keeps every step of the rounds (phase and stage entered) in `log` from now on; null stops it.
    static void logSteps(FizzwingScene& s, std::vector<RoundStep>* log) { s.stepLog = log; }
    static void clearAllSelection(FizzwingScene& s) { s.ClearAllSelection(); }
    static void showBannerAd(FizzwingScene& s) { s.ShowBannarAd(); }
    /// Every live duck goes, then the world builder drops a new board as at a round's start.
    static void dropNewBoard(FizzwingScene& s) {
        s.removeAllStars();
        engine::AutoreleasePool::drain();
        s.worldElement->AddTarget(s.world);
    }
    static void completeMission(FizzwingScene& s, int k, bool showBar) { s.CompleteMission(k, showBar); }
    static void showCongratulationText(FizzwingScene& s) { s.ShowCongratulationTextEffect(); }
    static int chooseMaxColourDuck(FizzwingScene& s) { return s.ChooseMaxColorDuck(); }
    static void changeMaxColourDucks(FizzwingScene& s, int colour, int n) {
        s.ChangeMaxColorDucks(colour, n);
    }

    // The number displays drawn with a value of the test's.
    static void drawScore(FizzwingScene& s, int v) { s.addCurScoreNumber(v); }
    static void drawTarget(FizzwingScene& s, int v) { s.addTargetScoreNumber(v); }
    static void drawRound(FizzwingScene& s, int v) { s.addCurLevelNumber(v); }
    static void drawRoleLevel(FizzwingScene& s, int v) { s.addCurRoleLevelNumber(v); }
    static void drawHintCount(FizzwingScene& s, int v) { s.addTishiScoreNumber(v); }
    static void drawHintScore(FizzwingScene& s, int v) { s.addTishiScoreNumber2(v); }
    static void drawComboLabel(FizzwingScene& s, int index, int v) { s.addComboNewNum(index, v); }
    static void drawGroupScore(FizzwingScene& s, engine::Node* popup, int v) {
        s.addComboNewBigNum(popup, v);
    }
    static void drawStageRound(FizzwingScene& s, int v) { s.addLeveltipNumber(v); }
    static void drawStageTarget(FizzwingScene& s, int v) { s.addTagetStageNumber(v); }
    static void drawBonus(FizzwingScene& s, int v) { s.addBonusScoreNumber(v); }
    static void drawDucksLeft(FizzwingScene& s, int v) { s.addBonusDuckNumber(v); }
    // The passing pieces of a pop: a combo label flying from a duck, the group's score popup.
    static void showComboLabel(FizzwingScene& s, int order, int x, int y) { s.ShowCombNum(order, x, y); }
    static void showGroupScore(FizzwingScene& s, int n, int x, int y) {
        s.PreShowBoomNum(n, x, y);
        s.ShowBoomNum();
    }

    static void checkRoundEndMissions(FizzwingScene& s, const int leftByColour[5], int left) {
        s.CheckRoundEndMissions(leftByColour, left);
    }
};
