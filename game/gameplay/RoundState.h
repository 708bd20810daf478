// What one round on the board holds: the board's phase, the tap, pop and skill state, the end of the
// round and the rolling displays. The gameplay scene is a RoundState and starts every round by
// assigning a fresh one (initScene), so nothing of a round is reset by hand or forgotten.
#pragma once

#include <vector>

#include "gameplay/ScoringRules.h"

class DuckNode;

/// The pop -> compact -> settle sequence and the red bomb's delay. Touches are refused in every
/// phase but Idle. The transitions are made next to the steps of updateGame that make them, each
/// through the scene's enterPhase (enterStage for RoundStage).
enum class BoardPhase {
    Idle,       // nothing pending: a tap selects or pops
    PopWait,    // a pop or a bomb went off: its ducks pop one by one until popWait has passed
    Regrid,     // the wait is over: the grid is compacted (for one step of the frame update)
    Falling,    // the ducks travel to their new cells; when none falls, empty columns close
    BombDelay,  // a red bomb was tapped: 0.75 s until its ducks and victims go
};

/// The round's end: the board is played, then the ducks left are cleared for the bonus while the
/// wait before the next round or the summary runs, then the round is over.
enum class RoundStage {
    Playing,
    Ending,  // clearing the ducks left; DelayRestartScene counts restartDelay
    Ended,   // the wait is over: the next round is being set up or the summary replaces the scene
};

/// A step of the round as it was taken: the phase and the stage just entered.
struct RoundStep {
    BoardPhase phase;
    RoundStage stage;
    bool operator==(const RoundStep&) const = default;
};

struct RoundState {
    static constexpr int kColumns = 10;
    using RollingDisplay = scoring::RollingDisplay;

    BoardPhase phase = BoardPhase::Idle;
    RoundStage stage = RoundStage::Playing;
    bool boardActive = false;  // the stage text is over and the ducks are on their way or in play

    bool popPending() const { return phase == BoardPhase::PopWait; }
    bool gridDirty() const { return phase == BoardPhase::Regrid; }
    /// From a pop until the columns have closed.
    bool settlePending() const {
        return phase == BoardPhase::PopWait || phase == BoardPhase::Regrid || phase == BoardPhase::Falling;
    }
    bool bombPending() const { return phase == BoardPhase::BombDelay; }
    bool roundEnding() const { return stage != RoundStage::Playing; }
    bool roundEndPending() const { return stage == RoundStage::Ending; }

    bool columnLanded[kColumns] = {};  // a column whose hopping duck reached the top of its hop

    // Tap, pop and skills.
    int selectionCount = 0;
    int popCount = 0;
    float popWait = 0.f;  // seconds from a pop until the board is re-sorted
    float popTimer = 0.f;
    float bombTimer = 0.f;  // seconds
    bool redBombArmed = false;
    int bombGroupCount = 0;
    std::vector<DuckNode*> redGroup;
    std::vector<DuckNode*> bombVictims;
    int blueSkillColour = -1;
    int greenSkillColour = -1;
    bool greenSkillPending = false;
    bool yellowSkillPending = false;
    bool whiteSkillPending = false;
    int whiteGroupCount = 0;
    int itemColour = -1;  // the colour picked in the item panel, -1 for none
    bool itemPanelOpen = false;

    // The end of the round.
    float restartDelay = 0.f;  // seconds
    int remainingCount = 0;
    int roundBonus = 0;
    int bonusCounter = 0;
    bool bonusOverflowPlayed = false;
    int currentTarget = 0;

    // Rolling displays and the pending group popup.
    RollingDisplay scoreRoll;
    RollingDisplay bonusRoll;
    int boomCount = 0, boomX = 0, boomY = 0;
    int boomOrder = 10000;
};
