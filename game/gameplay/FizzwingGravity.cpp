// After a pop: columns compacted downwards, then empty columns closed to the left. The grid changes
// at once; the ducks get new targets and travel there themselves.
#include "FizzwingScene.h"
#include "audio/Effects.h"
#include "board/BoardRules.h"
#include "board/DuckNode.h"
#include "board/WorldElement.h"
#include "engine/platform.h"

void FizzwingScene::updateGridInfo() {
    board::compactColumns(grid, static_cast<DuckNode*>(nullptr));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (grid[r][c]) grid[r][c]->UpdateYpos(r, c);
    for (bool& landed : columnLanded) landed = false;
    if (phase == BoardPhase::Regrid) enterPhase(BoardPhase::Falling);
    if (greenSkillPending) {
        sound::playEffect("sounds/down.mp3");
        if (worldElement) worldElement->AddNewDucks(world, 1);
        greenSkillPending = false;
    }
}

void FizzwingScene::doNoneLine() {
    board::closeEmptyColumns(grid, static_cast<DuckNode*>(nullptr), [this](int c) { MoveOneLine(c); });
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (grid[r][c]) grid[r][c]->UpdateXpos(r, c);
}

void FizzwingScene::MoveOneLine(int column) {
    board::shiftColumnsLeft(grid, column, static_cast<DuckNode*>(nullptr));
}
