// One duck on the board, a view with a body: its cell, its target position and its per-frame movement,
// pop and end-of-round animation, and its hit-test. All board motion happens here, one step per frame,
// by moving the body; what a tap or a pop means is decided by the board's host (BoardHost).
#pragma once

#include "board/BodyNode.h"
#include "engine/core/types.h"

class DuckNode : public BodyNode {
  public:
    /// Creation function: an autoreleased duck with its body and sprites. `position` is twice the
    /// board position (in board units) at which the body starts: it is divided by 32 into metres.
    static DuckNode* stoneboxWithWorld(b2World* world, engine::Vec2 position, int colour, int zBase,
                                       int targetX, int targetY, int column, int row);
    DuckNode* initWithWorld(b2World* world, engine::Vec2 position, int colour, int zBase, int targetX,
                            int targetY, int column, int row);

    int GetClassType() override { return 4; }
    void UpdateLife(float dt) override;

    void UpdateXpos(int row, int column);
    /// New row: a duck whose row changed starts its hop of one cell before it falls.
    void UpdateYpos(int row, int column);
    /// Touch began at `point` (scene coordinates): a touch on the duck is reported to the board's host.
    void UpdateMouseEvent(engine::Vec2 point);
    /// The duck turns `colour`: a sound, a new body and sprites, then the item's or the skill's effect.
    /// What the item costs is the host's business.
    void ChangeDuck(int colour, bool fromSkill);
    void DestroyStar();

    /// The colour's sheets (animation, fall, skill); null for an unknown colour.
    static const char* animationSheetFor(int colour);
    static const char* fallSheetFor(int colour);
    static const char* skillSheetFor(int colour);

    /// Body position in board units ((0, 0) without a body).
    engine::Vec2 boardPosition() const;
    /// Teleports the body (board units, angle 0).
    void moveBodyTo(float x, float y);

    int targetY = 0;
    int targetX = 0;
    int cellWidth = 0, cellHeight = 0;
    engine::Rect hitRect;  // design points
    int column = 0, row = 0;
    bool silentPop = false;
    bool movingVertically = false, movingHorizontally = false;
    bool selected = false;
    engine::ParticleSystem* itemEffect = nullptr;
    engine::ParticleSystem* skillEffect = nullptr;
    bool noPopEffect = false;
    bool blinking = false;
    bool popScheduled = false;
    float popDelay = 0.f;  // seconds
    float endDelay = 0.f;  // seconds
    bool endBonus = false;
    float popTimer = 0.f;
    float blinkTotal = 0.f, blinkStep = 0.f;
    float horizontalSpeed = 0.f;  // board units per frame
    float verticalSpeed = 0.f;    // board units per frame
    bool lifted = false;
    bool hopping = false;
    bool accelerating = false;
    int hopTopY = 0;
    bool recolouredByItem = false, recolouredBySkill = false;
    bool landingSound = false;

  private:
    /// Builds the body definition, box and fixture of a duck and (re)creates body and sprites.
    void buildBody(b2World* world, engine::Vec2 bodyPositionUnits);
    void startRecolourEffect(bool byItem, float x, float y);
    /// Clears grid[row][column] when it still holds this duck.
    void clearGridCell();
};
