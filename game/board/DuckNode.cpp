/*
 * Creates ducks and carries them through their life on the board. The factory and ChangeDuck both
 * build the body through buildBody; after that the board's code mostly sets targets and flags, and
 * UpdateLife turns these into small teleports of the body. A pop or the end-of-round bonus only
 * sets life to -1, and the last block of UpdateLife does the removal. Speeds count per call of
 * UpdateLife, while the pop and blink timers add up dt.
 */
#include "board/DuckNode.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <new>

#include "audio/Effects.h"
#include "board/BoardHost.h"
#include "board/BoardRules.h"
#include "board/Helper.h"
#include "board/ZOrders.h"
#include "engine/platform.h"
#include "engine/resources/texture_cache.h"
#include "state/GameConfig.h"

namespace {
constexpr float kDuckLife = 2000.f;
constexpr int kCell = 32;  // board units

using sound::playEffect;
}  // namespace

const char* DuckNode::animationSheetFor(int c) {
    static const char* const sheets[] = {"tex/yellowAnimation.png", "tex/redAnimation.png",
                                         "tex/blueAnimation.png", "tex/greenAnimation.png",
                                         "tex/whiteAnimation.png"};
    // The array index is the colour number, so 2 gives the blue sheet. Out-of-range colours give
    // null, which buildBody takes as "build nothing".
    return c >= 0 && c < 5 ? sheets[c] : nullptr;
}

const char* DuckNode::fallSheetFor(int c) {
    static const char* const sheets[] = {"tex/yellowFall.png", "tex/redFall.png", "tex/blueFall.png",
                                         "tex/greenFall.png", "tex/whiteFall.png"};
    return c >= 0 && c < 5 ? sheets[c] : nullptr;
}

const char* DuckNode::skillSheetFor(int c) {
    switch (c) {
        case board::Yellow: {
            GameConfig* cfg = GameConfig::getSingletonPtr();
            // Chosen anew at each call; without settings the plain sheet is used.
            return cfg && cfg->yellowLevelCount >= 4 ? "tex/skill_yellow1.png" : "tex/skill_yellow.png";
        }
        case board::Red:
            return "tex/skill_red.png";
        case board::Blue:
            return "tex/skill_blue.png";
        case board::Green:
            return "tex/skill_green.png";
        case board::White:
            return "tex/skill_white.png";
        default:
            return nullptr;
    }
}

DuckNode* DuckNode::stoneboxWithWorld(b2World* world, engine::Vec2 position, int colour, int zBase,
                                      int targetX, int targetY, int column, int row) {
    auto* duck = new (std::nothrow) DuckNode();
    if (!duck) return nullptr;
    duck->autorelease();
    // A duck of unknown colour is still returned, without a body, so callers that care must check
    // the colour themselves.
    return duck->initWithWorld(world, position, colour, zBase, targetX, targetY, column, row);
}

DuckNode* DuckNode::initWithWorld(b2World* world, engine::Vec2 position, int c, int z, int tx, int ty,
                                  int col, int r) {
    // buildBody reads colour and zBase, so both must be set before it runs. The targets play no
    // part in it and can follow.
    life = maxLife = kDuckLife;
    colour = c;
    cellWidth = cellHeight = kCell;
    zBase = z;
    // The creators pass twice the board position; the body starts at position / 32 metres.
    buildBody(world, position);
    targetX = tx;
    targetY = ty;
    column = col;
    row = r;
    silentPop = movingVertically = movingHorizontally = selected = false;
    noPopEffect = blinking = popScheduled = endBonus = lifted = hopping = accelerating = false;
    recolouredByItem = recolouredBySkill = landingSound = false;
    popDelay = endDelay = popTimer = blinkTotal = blinkStep = 0.f;
    hopTopY = 0;
    // Default speeds; the code that lays out ducks replaces verticalSpeed after creation.
    horizontalSpeed = verticalSpeed = 10.f;
    return this;
}

void DuckNode::buildBody(b2World* world, engine::Vec2 position) {
    const char* sheet = animationSheetFor(colour);
    if (!sheet || !world) return;  // unknown colour: no body, no sprites

    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    // An x of 96 becomes 3 m, and boardPosition reads it back as 96 board units.
    bodyDef.position = Helper::toMeters(position);
    bodyDef.angle = 0.f;
    bodyDef.allowSleep = true;
    bodyDef.awake = true;
    bodyDef.enabled = true;
    bodyDef.fixedRotation = false;
    bodyDef.bullet = false;
    bodyDef.gravityScale = 1.f;

    b2PolygonShape box;
    // SetAsBox takes half sizes, so 0.5 gives a box 1 m wide, which is 32 board units or kCell.
    box.SetAsBox(0.5f, 0.5f);  // one cell; keeps Box2D's default polygon radius

    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 1.0f;
    fixture.restitution = 0.0f;
    fixture.density = 20.0f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;

    createBodyInWorld(world, &bodyDef, &fixture, sheet, fallSheetFor(colour), zBase, skillSheetFor(colour));
}

engine::Vec2 DuckNode::boardPosition() const {
    return body ? Helper::toPixels(body->GetPosition()) : engine::Vec2{};
}

void DuckNode::moveBodyTo(float x, float y) {
    // Angle 0 also undoes any turn the body has taken. Box2D does not allow SetTransform while the
    // world is stepping, so call this outside the step.
    if (body) body->SetTransform(Helper::toMeters(x, y), 0.f);
}

void DuckNode::clearGridCell() {
    BoardHost* host = board::host();
    // A duck may have a cell outside the board, so the range is checked before the grid is
    // indexed. The host compares pointers, so a duck whose cell has already gone to another leaves
    // that one in place.
    if (host && board::inside(row, column)) host->leaveCell(this, row, column);
}

void DuckNode::UpdateXpos(int r, int c) {
    row = r;
    column = c;
    // Only the target changes; UpdateLife does the slide. It moves ducks to the left only, so a
    // target further right would not be reached.
    targetX = board::cellX(c);
}

void DuckNode::UpdateYpos(int r, int c) {
    // Set even when the row is unchanged: the next UpdateLife then puts the duck exactly on its
    // target and clears the flag.
    movingVertically = true;
    column = c;
    // Must be compared before row is overwritten. A duck at y 100 gets a hop top of 132, one cell
    // higher.
    if (r != row) {
        hopping = true;
        hopTopY = int(boardPosition().y + float(cellHeight));
    }
    row = r;
    GameConfig* cfg = GameConfig::getSingletonPtr();
    targetY = board::cellY(r, cfg ? cfg->boardOffsetY : 0.f);
}

void DuckNode::startRecolourEffect(bool byItem, float x, float y) {
    BoardHost* host = board::host();
    // Placed 10 units above the target, the duck sinks back at 1 unit per frame through the normal
    // fall in UpdateLife. This comes before the host check, so it happens without a host too.
    moveBodyTo(float(targetX), y + 10.f);
    movingHorizontally = false;
    verticalSpeed = 1.f;
    if (!host) return;
    engine::ParticleSystem* effect =
        engine::ParticleSystem::create(byItem ? "effect/fizzwing_boom.plist" : "effect/change2.plist");
    if (!effect) return;
    host->boardLayer().addChild(effect, zorder::kBoardEffect);
    effect->setTexture(
        engine::TextureCache::instance().addImage(byItem ? "effect/star.png" : "effect/change2.png"));
    // Design points are twice the board units, and the effect sits half a cell to the left: (48,
    // 80) becomes (64, 160).
    effect->setPosition((x - 16.f) * 2.f, y * 2.f);
    if (byItem) {
        effect->setAutoRemoveOnFinish(true);
        itemEffect = effect;
    } else {
        skillEffect = effect;
    }
}

void DuckNode::UpdateLife(float dt) {
    BoardHost* host = board::host();
    // The position is read once and every branch works from it, also after the body has been
    // removed.
    const engine::Vec2 start = boardPosition();
    const float x = start.x, y = start.y;

    // The flag is cleared first so that the effect starts once. This branch, the skill's and the
    // hop return early, so blink and pop timers stand still in those frames.
    if (recolouredByItem) {
        recolouredByItem = false;
        startRecolourEffect(true, x, y);
        return;
    }
    if (recolouredBySkill) {
        recolouredBySkill = false;
        startRecolourEffect(false, x, y);
        return;
    }
    if (hopping) {
        if (y >= float(hopTopY)) {
            hopping = false;
            // At the top the duck turns to an accelerating fall from speed 0.
            accelerating = true;
            verticalSpeed = 0.f;
            if (host && column >= 0 && column < board::kColumns) host->markColumnLanded(column);
        } else {
            moveBodyTo(x, y + verticalSpeed);
            // The rise slows by 1 per frame but never below 1, so the top is always reached.
            // Starting at speed 9 from y 100, the duck goes to 109, 117, 124, 130 and 135, past a
            // top of 132.
            verticalSpeed = std::max(verticalSpeed - 1.f, 1.f);
            movingVertically = true;
        }
        return;
    }

    // Vertical travel, then the sideways slide: a slide overrides the frame's fall, so a duck that
    // has to travel both ways slides first and falls afterwards.
    if (y > float(targetY)) {
        float newY = y - verticalSpeed;
        if (accelerating) {
            verticalSpeed += 1.f;
            // The step uses the speed from before the increase, so a fall from the hop's top moves
            // 0, 1, 2 and so on up to 9 units, then stays at 9.
            if (verticalSpeed > 8.f) verticalSpeed = 9.f;
        }
        moveBodyTo(x, newY);
        movingVertically = true;
    } else if (movingVertically) {
        // The last step may pass the target, so landing sets the exact height: from 50 with speed
        // 9 and target 48, the duck goes to 41 and then to 48.
        moveBodyTo(x, float(targetY));
        movingVertically = false;
        accelerating = false;
        if (landingSound) {
            playEffect("sounds/landing.mp3");
            landingSound = false;
        }
        // Reading the mark clears it, so ducks landing later in the same column stay silent unless
        // it is marked again.
        if (host && column >= 0 && column < board::kColumns && host->takeColumnLanded(column))
            playEffect("sounds/landing2.mp3");
    }
    if (x > float(targetX)) {
        // From x 80 to target 48 at speed 10 the duck goes to 70, 60, 50 and 40; the next frame
        // sets it to 48.
        moveBodyTo(x - horizontalSpeed, y);
        movingHorizontally = true;
    } else if (movingHorizontally) {
        moveBodyTo(float(targetX), y);
        movingHorizontally = false;
    }

    if (blinking) {
        blinkStep += dt;
        blinkTotal += dt;
        if (blinkStep > 0.1f) {
            if (idleSprite) idleSprite->setVisible(!idleSprite->isVisible());
            blinkStep = 0.f;
        }
        if (blinkTotal > 1.5f) {
            blinking = false;
            // After 1.5 seconds blinking hands over to the bonus, which starts counting in this
            // same frame.
            endBonus = true;
            blinkTotal = 0.f;
        }
    }

    if (popScheduled) {
        popTimer += dt;
        // The comparison is strict, so a delay of 0 pops in the first frame with a positive dt.
        // The negative life is picked up by the removal block below in the same call.
        if (popTimer > popDelay) {
            life = -1.f;
            popScheduled = false;
            int k = board::popIndex(popDelay);
            if (!silentPop) playEffect(board::popSound(k).c_str());
            if (host) host->onDuckPopped(k, int(x), int(y));
        }
    }

    if (endBonus) {
        // Blinking may have ended with the sprite hidden.
        if (idleSprite) idleSprite->setVisible(true);
        popTimer += dt;
        if (popTimer > endDelay) {
            life = -1.f;
            endBonus = false;
            // Life is already negative, so the removal follows at the next call of UpdateLife,
            // without effects.
            if (noPopEffect) return;
            if (host) host->onDuckClearedForBonus(*this);
            clearGridCell();
            endDelay = 0.f;
            popTimer = 0.f;
        }
    }

    // The effects below use the saved x and y, because the body that holds the position is removed
    // first.
    if (life < 0.f) {
        removeSprite();
        removeBody();
        if (!noPopEffect) {
            if (host) host->onDuckEffect(colour, int(x), int(y));
            setVisible(false);
        }
        clearGridCell();
        // A duck that dies while still live (pushed off the board) must not stay in the live list.
        if (host) host->onDuckGone(*this);
        // Last use of this node: the removal may release it at the end of the frame.
        removeFromParentAndCleanup(true);
    }
}

void DuckNode::UpdateMouseEvent(engine::Vec2 point) {
    if (!body) return;
    BoardHost* host = board::host();
    if (!host) return;
    const engine::Vec2 p = boardPosition();
    // For a duck at (48, 80) the rectangle starts at (64, 128) and is 62 points wide and high. The
    // 2 points left over keep it apart from the next cell, which starts at 128 across.
    hitRect = engine::Rect((p.x - float(cellWidth / 2)) * 2.f, (p.y - float(cellHeight / 2)) * 2.f,
                           float(cellWidth * 2 - 2), float(cellHeight * 2 - 2));
    if (!hitRect.contains(point)) return;
    host->onDuckTapped(*this, p);
}

void DuckNode::ChangeDuck(int c, bool fromSkill) {
    playEffect("sounds/change_color.mp3");
    // Set before buildBody, which picks the sheets by colour.
    colour = c;
    BoardHost* host = board::host();
    // Exactly one of the two flags is set, and the next UpdateLife plays the matching effect.
    recolouredByItem = !fromSkill;
    recolouredBySkill = fromSkill;
    life = maxLife = kDuckLife;
    cellWidth = cellHeight = kCell;
    // Built straight at the target (board units): the same definitions as a new duck.
    buildBody(host ? host->boardWorld() : (body ? body->GetWorld() : nullptr),
              engine::Vec2(float(targetX), float(targetY)));
    movingVertically = false;
    movingHorizontally = false;
}

// Removes the duck at once, with no effect. Unlike UpdateLife it does not call onDuckGone, so the
// live list is the caller's concern. The removal from the parent comes last because it may release
// the node.
void DuckNode::DestroyStar() {
    removeSprite();
    removeBody();
    clearGridCell();
    removeFromParentAndCleanup(true);
}
