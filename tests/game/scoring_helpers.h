// Helpers of the scoring, skills, missions and home menu tests: boards drawn from rows, the number a
// digit holder shows, and a gameplay fixture whose level missions are kinds without a rule unless a
// test sets them.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/sprite.h"
#include "gameplay_fixture.h"
#include "harness.h"

namespace scoring_test {

using gameplay_test::gridOf;

constexpr int Y = board::Yellow, R = board::Red, B = board::Blue, G = board::Green, W = board::White;

inline devhooks::Grid emptyGrid() {
    devhooks::Grid g{};
    for (auto& row : g) row.fill(-1);
    return g;
}

/// Columns of one colour each, from the left, `height` ducks high from the bottom.
inline devhooks::Grid columns(std::initializer_list<std::pair<int, int>> colourAndHeight) {
    devhooks::Grid g = emptyGrid();
    int c = 0;
    for (auto [colour, height] : colourAndHeight) {
        for (int r = 0; r < height; ++r) g[size_t(r)][size_t(c)] = colour;
        ++c;
    }
    return g;
}

/// A red bomb's board: a blue/green checkerboard seven rows high with a full red row 5 across it (ten
/// red, twenty blue and green around them), and a yellow pair that keeps the round going.
inline devhooks::Grid redRowInACheckerboard() {
    devhooks::Grid g = emptyGrid();
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 10; ++c) g[size_t(r)][size_t(c)] = (r + c) % 2 ? G : B;
    for (int c = 0; c < 10; ++c) g[5][size_t(c)] = R;
    g[7][0] = g[8][0] = Y;
    return g;
}

/// The number shown by the digit sprites of a holder, read left to right; each digit is the cell
/// index of its glyph strip (cells `cellWidth` pixels wide from `firstX`). -1 when it holds none.
inline int shownNumber(const engine::Node* holder, float cellWidth, float firstX = 0.f) {
    if (!holder) return -1;
    std::vector<const engine::Sprite*> digits;
    for (const engine::Node* n : holder->getChildren())
        if (auto* s = dynamic_cast<const engine::Sprite*>(n)) digits.push_back(s);
    if (digits.empty()) return -1;
    std::sort(digits.begin(), digits.end(), [](const engine::Sprite* a, const engine::Sprite* b) {
        return a->getPositionX() < b->getPositionX();
    });
    int value = 0;
    for (const engine::Sprite* s : digits)
        value = value * 10 + int((s->getTextureRect().origin.x - firstX) / cellWidth + 0.5f);
    return value;
}

/// Glyph widths of the displays read by the tests.
constexpr float kBonusDigit = 36;    // "image/numbonus.png"
constexpr float kItemDigit = 18;     // "image/fizzwing_num.png"
constexpr float kMissionDigit = 16;  // "image/mission_text.png"
constexpr float kPopupDigit = 66;    // "image/num_combo_new.png"

/// Every ad call since the log was last taken that names a banner placement.
inline std::vector<std::string> bannerCalls(engine::CallLog& log) {
    std::vector<std::string> out;
    for (const std::string& c : log.take())
        if (c.find(" banner") != std::string::npos) out.push_back(c);
    return out;
}

class SceneTest : public gameplay_test::GameplayTest {
  protected:
    static constexpr int kNoRule = 6;  // a mission kind that never completes

    void SetUp() override { setMissions(kNoRule, 0, kNoRule, 0); }

    /// Missions two and three of map 1, level 1 (read when the level's home menu is built).
    void setMissions(int twoKind, int twoNumber, int threeKind, int threeNumber) {
        GameConfig& cfg = h.config();
        cfg.missionTwoTypes[0][0] = twoKind;
        cfg.missionTwoNumbers[0][0] = twoNumber;
        cfg.missionThreeTypes[0][0] = threeKind;
        cfg.missionThreeNumbers[0][0] = threeNumber;
    }

    /// Select and pop the group at a cell, then wait until the board has settled.
    void pop(int row, int column) {
        tapCell(row, column);
        tapCell(row, column);
        settle();
    }

    /// Opens a board and runs until its round has ended.
    void openUntilEnd(const devhooks::Grid& grid) {
        ASSERT_TRUE(devhooks::openLevel(1, 1));
        ASSERT_TRUE(devhooks::setNextBoard(grid));
        h.frames(1);
        runUntil([&] { return scene()->round().roundEnding(); }, 900);
    }

    size_t effectCount(const std::string& path) const { return countEffect(path); }
};

}  // namespace scoring_test
