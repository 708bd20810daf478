// Touches on the board: the first tap selects a group, the second pops it.
#include <algorithm>

#include "FizzwingScene.h"
#include "audio/Effects.h"
#include "board/BoardRules.h"
#include "board/DuckNode.h"
#include "board/ZOrders.h"
#include "engine/actions/actions.h"
#include "engine/platform.h"
#include "more/Stats.h"
#include "state/GameConfig.h"

namespace {
// The hint's fade: in over 0.1 s, 1.5 s shown, out over 1.5 s.
engine::Action* hintFade() {
    // Each call makes a new sequence, so every node runs its own; it lasts 3.1 seconds.
    return engine::Sequence::create(
        {engine::FadeIn::create(0.1), engine::DelayTime::create(1.5), engine::FadeOut::create(1.5)});
}

void fadeDigits(engine::Node* holder) {
    if (!holder) return;
    for (engine::Node* digit : holder->getChildren()) {
        // A second tap during a fade restarts it instead of running two at once.
        digit->stopAllActions();
        digit->runAction(hintFade());
    }
}
}  // namespace

// Ducks raised by a selection are still sinking but do not block touches, so the second tap can
// follow at once. Sideways movement blocks even for them.
bool FizzwingScene::isBoardBusy() const {
    if (phase != BoardPhase::Idle) return true;
    for (const DuckNode* duck : ducks)
        if ((duck->movingVertically && !duck->lifted) || duck->movingHorizontally) return true;
    return false;
}

int FizzwingScene::colourAt(int row, int column) const {
    // Cells outside the board read as empty, so callers need no range check of their own.
    const DuckNode* duck = board::inside(row, column) ? grid[row][column] : nullptr;
    return duck ? duck->colour : -1;
}

bool FizzwingScene::onTouchBegan(engine::Touch* touch, engine::TouchEvent*) {
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    // Called before the busy test, so it also happens for touches the board then refuses.
    hintTapped();
    if (isBoardBusy()) return false;
    // A pop removes ducks from the list during the loop: its length is read again after each call.
    for (size_t i = 0; i < ducks.size(); ++i) ducks[i]->UpdateMouseEvent(point);
    return true;
}

// The order of the tests sets the priority: an open item panel with no colour chosen is closed, a
// chosen item is used, and only then does the tap select or pop.
void FizzwingScene::onDuckTapped(DuckNode& duck, engine::Vec2 p) {
    if (itemColour == -1 && itemPanelOpen) {
        menuCallbackSelectHideDuckUI();
        return;
    }
    if (itemColour >= 0) {
        useItemOn(duck);
        return;
    }
    if (!duck.selected) {
        sound::playEffect("sounds/tap.mp3");
        OnMouseClickStar(duck.column, duck.row, duck.colour);
    } else if (!redBombArmed) {
        popSelectedGroup(duck, p);
    } else {
        // The bomb goes off only when a duck of the selected group is tapped again.
        redBombArmed = false;
        stats::noteSkill(board::Red);
        stats::noteBomb();
        stats::notePop(board::Red, bombGroupCount);
        // Victims are counted one by one under their own colours. The red ducks are not among
        // them, so none is counted twice.
        for (const DuckNode* victim : bombVictims) stats::notePop(victim->colour, 1);
        sound::playEffect("sounds/boom.mp3");
        PlayBombSelEffect();
        PlayBombAdditionEffect();
        CheckBombMissions(duck.colour, bombGroupCount);
        PreShowBoomNum(bombGroupCount - 2, int(p.x), int(p.y));
        startBombDelay();
    }
}

void FizzwingScene::popSelectedGroup(DuckNode& duck, engine::Vec2 p) {
    GameConfig* cfg = GameConfig::getSingletonPtr();
    if (!cfg) return;
    // Read before the fill: the fill takes the duck off the board, not its body.
    const int c = duck.colour;
    popCount = 0;
    // Both totals are needed: the display rolls from the old to the new one, while the settings
    // get the new total at once.
    const int oldTotal = cfg->curTotalScore;
    removeSameColorStars(duck.column, duck.row, c);
    // Keeps the index into groupScores between 0 and 110, the number of cells on the board.
    const int n = std::clamp(popCount, 0, 110);
    stats::notePop(c, n);
    if (board::skillFires(cfg->attributeLevelOf(c), n)) stats::noteSkill(c);
    const int newTotal = board::addScore(oldTotal, groupScores[n]);
    addCurScoreNumberByAnim(oldTotal, newTotal, n);
    cfg->setCurTotalScore(newTotal);
    PreShowBoomNum(n, int(p.x), int(p.y));
    ShowMissionBarByType(c);
    // removeSameColorStars takes its first pop index from this counter, so it must be 0 before the
    // next group.
    popCount = 0;
    // Slightly longer than the last duck's delay: five ducks pop at 0 to 0.4 seconds and the wait
    // is 0.5.
    startPopWait(float(n) * 0.1f);
}

void FizzwingScene::addLiveDuck(DuckNode* duck, int row, int column) {
    // The list and the grid hold plain pointers, and it is the place in the scene that keeps the
    // duck alive. The row and column must be on the board.
    addChild(duck, zorder::kBoardBack);
    ducks.push_back(duck);
    grid[row][column] = duck;
}

void FizzwingScene::leaveCell(const DuckNode* duck, int row, int column) {
    if (grid[row][column] == duck) grid[row][column] = nullptr;
}

bool FizzwingScene::takeColumnLanded(int column) {
    const bool landed = columnLanded[column];
    columnLanded[column] = false;
    return landed;
}

void FizzwingScene::ClearAllSelection() {
    // Resets marks and pictures only; raised ducks sink back by themselves.
    for (DuckNode* duck : ducks) {
        duck->selected = false;
        if (duck->selectSprite) duck->selectSprite->setVisible(false);
        if (duck->skillSprite) duck->skillSprite->setVisible(false);
        if (duck->idleSprite) duck->idleSprite->setVisible(true);
    }
}

void FizzwingScene::OnMouseClickStar(int column, int row, int colour) {
    selectionCount = 0;
    bombGroupCount = 0;
    whiteGroupCount = 0;
    // Must come before the count, because the fill passes over ducks that are still selected. The
    // counters are zeroed first since SameColorCount adds to them.
    ClearAllSelection();
    SameColorCount(column, row, colour);
    if (selectionCount < 2) {
        for (engine::Node* n :
             {static_cast<engine::Node*>(hintPanel), static_cast<engine::Node*>(hintCountDisplay),
              static_cast<engine::Node*>(hintScoreDisplay)})
            if (n) n->setVisible(false);
        // The fill has already marked the single duck. Without this second clearing, the next tap
        // would pop it as a group of one.
        ClearAllSelection();
        return;
    }
    for (engine::Node* n :
         {static_cast<engine::Node*>(hintPanel), static_cast<engine::Node*>(hintPicture),
          static_cast<engine::Node*>(hintCountDisplay), static_cast<engine::Node*>(hintScoreDisplay)})
        if (n) {
            if (n != hintPicture) n->setVisible(true);
            n->stopAllActions();
        }
    addTishiScoreNumber(selectionCount);
    addTishiScoreNumber2(groupScores[std::clamp(selectionCount, 0, 110)]);
    if (hintPicture) hintPicture->runAction(hintFade());
    // Works on the digits the holder has now, so it comes after the numbers are set.
    fadeDigits(hintCountDisplay);
    fadeDigits(hintScoreDisplay);
    SetAllSelectStarSprite(colour);
}

void FizzwingScene::SameColorCount(int column, int row, int colour) {
    auto group = board::floodGroup(grid, row, column, colour,
                                   [](const DuckNode* d) { return d && !d->selected ? d->colour : -1; });
    // The fill returns its cells before any mark is set, so marking does not disturb the search.
    for (auto [r, c] : group) {
        grid[r][c]->selected = true;
        ++selectionCount;
    }
}

void FizzwingScene::SetAllSelectStarSprite(int colour) {
    // Drops whatever the previous selection had prepared, so at most one colour's skill is ready
    // at a time.
    blueSkillColour = greenSkillColour = -1;
    greenSkillPending = yellowSkillPending = whiteSkillPending = redBombArmed = false;
    redGroup.clear();
    bombVictims.clear();

    const GameConfig* cfg = GameConfig::getSingletonPtr();
    const int level = cfg ? cfg->attributeLevelOf(colour) : 0;
    const bool fires = board::skillFires(level, selectionCount);

    for (DuckNode* duck : ducks) {
        if (!duck->selected) continue;
        if (!fires) {
            duck->RestartSelectAnim();
            if (duck->skillSprite) duck->skillSprite->setVisible(false);
            if (duck->selectSprite) duck->selectSprite->setVisible(true);
        } else {
            if (duck->skillSprite) duck->skillSprite->setVisible(true);
            if (duck->selectSprite) duck->selectSprite->setVisible(false);
            if (colour == board::Red) redGroup.push_back(duck);
        }
        // Raised by 10 units; it sinks back at 1 unit per frame without blocking touches.
        const engine::Vec2 p = duck->boardPosition();
        // A duck at rest at 80 goes to 90 and needs ten frames to sink back. The raise starts from
        // its present height, which may still be above the cell.
        duck->moveBodyTo(p.x, p.y + 10.f);
        duck->verticalSpeed = 1.f;
        duck->lifted = true;
        if (duck->idleSprite) duck->idleSprite->setVisible(false);
    }
    if (!fires) return;

    switch (colour) {
        case board::Yellow:
            yellowSkillPending = true;
            break;
        case board::Red: {
            // Left, right, lower left, below, above, upper left, lower right, upper right.
            static const int around[8][2] = {{0, -1}, {0, 1},  {-1, -1}, {-1, 0},
                                             {1, 0},  {1, -1}, {-1, 1},  {1, 1}};
            // Collects the ducks of other colours in the eight cells around each red one. Two reds
            // at columns 3 and 4 of row 0 give six victims on a full board without other reds:
            // columns 2 and 5 of row 0, and columns 2 to 5 of row 1.
            for (DuckNode* red : redGroup)
                for (const auto& d : around) {
                    const int r = red->row + d[0], c = red->column + d[1];
                    if (!board::inside(r, c)) continue;
                    DuckNode* victim = grid[r][c];
                    if (!victim || victim->colour == board::Red) continue;
                    // Neighbouring reds share cells around them, and each victim must be listed
                    // once for the pop counts.
                    if (std::find(bombVictims.begin(), bombVictims.end(), victim) == bombVictims.end())
                        bombVictims.push_back(victim);
                }
            redBombArmed = true;
            // Kept for the second tap, which sets off the bomb.
            bombGroupCount = selectionCount;
            break;
        }
        case board::Blue:
            blueSkillColour = ChooseMaxColorDuck();
            break;
        case board::Green:
            greenSkillColour = ChooseMaxColorDuck();
            // Carried out by updateGridInfo after the columns are compacted, so the new ducks land
            // on top.
            greenSkillPending = true;
            break;
        case board::White:
            whiteGroupCount = selectionCount;
            whiteSkillPending = true;
            break;
        default:
            break;
    }
}

void FizzwingScene::removeSameColorStars(int column, int row, int colour) {
    auto group = board::floodGroup(grid, row, column, colour, [](const DuckNode* d) {
        // Ducks that are dying or already waiting to pop do not join a second group.
        return d && d->life >= 0.f && !d->popScheduled ? d->colour : -1;
    });
    for (auto [r, c] : group) {
        DuckNode* duck = grid[r][c];
        duck->popScheduled = true;
        // Each duck pops 0.1 seconds after the one before: the first at 0, the fourth at 0.3.
        duck->popDelay = float(popCount) * 0.1f;  // pop index = popCount
        // Off the list and the grid at once, the duck no longer takes touches or makes the board
        // busy. The node itself stays until its own timer runs out in UpdateLife.
        removeStar(duck);
        grid[r][c] = nullptr;
        ++popCount;
    }
}

void FizzwingScene::removeStar(DuckNode* duck) {
    auto it = std::find(ducks.begin(), ducks.end(), duck);
    // Drops the pointer only and frees nothing; a duck that is not in the list is ignored.
    if (it != ducks.end()) ducks.erase(it);
}
