// Numbers that fit their pictures: every number display, showing the largest value it is given in
// play, draws its digits on the opaque part of a picture behind them (a pill, a plate, a panel; not
// the bare scenery of a full-screen background, though a plate painted into one counts), on one even
// ground (no rim, edge or wording of the pictures behind runs under a digit), and nothing drawn after
// it covers them. Measured on the quads the real scenes draw, against the pixels of the generated
// pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "drawn_pictures.h"
#include "engine/director/scene_manager.h"
#include "game/scene_probe.h"
#include "gameplay/FizzwingScene.h"
#include "gameplay_fixture.h"
#include "progress_helpers.h"
#include "scenes/AttributeScene.h"
#include "scenes/FizzwingShopScene.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/SelectMapScene.h"
#include "scenes/ShopScene.h"
#include "scenes/StateLevelScene.h"
#include "scenes/SummaryScene.h"
#include "tools/assetgen/inventory.h"

namespace {
using Probe = FizzwingSceneProbe;

using drawn::colourAt;
using drawn::opacityAt;
using Drawn = drawn::Quad;

/// The digit cells of every glyph set in the inventory, by picture and cell.
bool isGlyph(const Drawn& d) {
    static const std::set<std::tuple<std::string, int, int, int, int>> glyphs = [] {
        std::set<std::tuple<std::string, int, int, int, int>> s;
        for (const assetinv::Image& im : assetinv::images())
            for (const assetinv::Cell& c : im.cells)
                if (c.art == assetinv::Art::Glyph) s.insert({im.path, c.x, c.y, c.w, c.h});
        return s;
    }();
    return glyphs.count({d.path, int(d.cell.origin.x), int(d.cell.origin.y), int(d.cell.size.width),
                         int(d.cell.size.height)}) > 0;
}

/// A picture that covers the whole design area: scenery, not a plate a number can sit on.
bool isBackdrop(const Drawn& d) {
    engine::Vec2 lo = d.toDesign.apply({0, 0}), hi = d.toDesign.apply({d.size.width, d.size.height});
    return std::min(lo.x, hi.x) <= 0 && std::max(lo.x, hi.x) >= 640 && std::min(lo.y, hi.y) <= 0 &&
           std::max(lo.y, hi.y) >= 1136;
}

/// Checks every digit quad of the frame whose holder is in `holders`; `what` names the display.
struct Display {
    std::string what;
    engine::Node* holder;
    // False for a figure laid over a moving bar: the bar's end passes under it by design.
    bool evenGround = true;
};

void expectDigitsOnTheirPictures(GameHarness& h, const std::vector<Display>& displays) {
    // Digit sprites by the holder that owns them.
    std::map<const engine::Node*, std::string> owner;
    std::set<std::string> overBars;
    for (const Display& d : displays) {
        if (!d.evenGround) overBars.insert(d.what);
        ASSERT_NE(d.holder, nullptr) << d.what;
        ASSERT_FALSE(d.holder->getChildren().empty()) << d.what << " shows nothing";
        for (engine::Node* n : d.holder->getChildren()) owner[n] = d.what;
    }
    const std::vector<Drawn> quads = drawn::nextFrame(h);
    std::set<std::string> seen;
    for (size_t i = 0; i < quads.size(); ++i) {
        auto who = owner.find(quads[i].source);
        if (who == owner.end() || !isGlyph(quads[i])) continue;
        seen.insert(who->second);
        const Drawn& digit = quads[i];
        int inked = 0, bare = 0, covered = 0;
        std::string coverer;
        // Backdrop pixels under the digit where no other picture is: a plate painted into the
        // backdrop is one flat colour, bare scenery (sky, clouds, water) is not.
        std::vector<std::array<int, 3>> ground;
        // What the eye sees behind the digit, at each pixel of its cell: every picture drawn before
        // it, composited.
        const int cw = int(digit.cell.size.width), ch = int(digit.cell.size.height);
        std::vector<std::array<int, 3>> behind(size_t(cw) * size_t(ch));
        std::vector<char> ink(size_t(cw) * size_t(ch), 0);
        for (int v = 0; v < int(digit.cell.size.height); ++v)
            for (int u = 0; u < int(digit.cell.size.width); ++u) {
                engine::Vec2 local{
                    (u + 0.5f) / digit.cell.size.width * digit.size.width,
                    digit.size.height - (v + 0.5f) / digit.cell.size.height * digit.size.height};
                engine::Vec2 p = digit.toDesign.apply(local);
                std::array<float, 3> seen{0, 0, 0};
                for (size_t j = 0; j < i; ++j) {
                    if (isGlyph(quads[j])) continue;
                    const float a = opacityAt(quads[j], p);
                    if (a <= 0) continue;
                    const std::array<int, 3> c = colourAt(quads[j], p);
                    for (int k = 0; k < 3; ++k) seen[k] = seen[k] * (1 - a) + float(c[k]) * a;
                }
                behind[size_t(v) * cw + u] = {int(seen[0] + 0.5f), int(seen[1] + 0.5f), int(seen[2] + 0.5f)};
                if (opacityAt(digit, p) < 0.5f) continue;
                ink[size_t(v) * cw + u] = 1;
                ++inked;
                float under = 0;
                const Drawn* backdrop = nullptr;
                for (size_t j = 0; j < i; ++j) {
                    if (isGlyph(quads[j])) continue;
                    if (isBackdrop(quads[j]))
                        backdrop = &quads[j];
                    else
                        under = std::max(under, opacityAt(quads[j], p));
                }
                if (under >= 0.5f) continue;
                if (backdrop)
                    ground.push_back(colourAt(*backdrop, p));
                else
                    ++bare;
                float over = 0;
                for (size_t j = i + 1; j < quads.size(); ++j)
                    if (!isGlyph(quads[j]) && opacityAt(quads[j], p) > over) {
                        over = opacityAt(quads[j], p);
                        if (over >= 0.5f) coverer = quads[j].path;
                    }
                covered += over >= 0.5f;
            }
        EXPECT_GT(inked, 0) << who->second;
        if (!ground.empty()) {
            std::array<int, 3> lo = ground[0], hi = ground[0];
            for (const auto& g : ground)
                for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], g[k]), hi[k] = std::max(hi[k], g[k]);
            int spread = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
            // A JPEG backdrop's flat plate still varies by a few levels near its edges.
            if (spread > 20) bare += int(ground.size());
        }
        // An edge under the digit: a step between neighbouring pixels of the ground where the digit
        // is inked (a rim, the end of a picture, wording), not the slow change of a gradient or gloss.
        int crossed = 0;
        auto step = [&](size_t a, size_t b) {
            return std::max({std::abs(behind[a][0] - behind[b][0]), std::abs(behind[a][1] - behind[b][1]),
                             std::abs(behind[a][2] - behind[b][2])});
        };
        for (int v = 0; v < ch; ++v)
            for (int u = 0; u < cw; ++u) {
                const size_t at = size_t(v) * cw + u;
                if (!ink[at] || overBars.count(who->second)) continue;
                int worst = 0;
                if (u + 1 < cw) worst = std::max(worst, step(at, at + 1));
                if (v + 1 < ch) worst = std::max(worst, step(at, at + cw));
                crossed += worst > 28;
            }
        EXPECT_EQ(bare, 0) << who->second << ": " << bare << " of " << inked
                           << " pixels of a digit lie off the picture behind it";
        EXPECT_EQ(crossed, 0) << who->second << ": " << crossed << " of " << inked
                              << " pixels of a digit lie over an edge, a rim or wording of the pictures "
                                 "behind it";
        EXPECT_EQ(covered, 0) << who->second << ": " << covered << " of " << inked
                              << " pixels of a digit are covered by " << coverer;
    }
    for (const Display& d : displays) EXPECT_TRUE(seen.count(d.what)) << d.what << " drew no digit";
}

class NumberFit : public gameplay_test::GameplayTest {};

TEST_F(NumberFit, TheBoardsTopBarHintAndItemPanel) {
    devhooks::Grid grid = gameplay_test::noPairs();
    grid[0][1] = grid[0][0];  // one pair at the bottom left, to show the hint
    open(grid);
    FizzwingScene* s = scene();
    tapCell(0, 0);
    h.frames(30);
    ASSERT_TRUE(Probe::pieces(*s).hintPanel->isVisible());
    // Largest values in play: a level's score and target stay within seven digits; the hint counts at
    // most 110 ducks worth 5 n^2 points, at most 12 500; item counts show up to 999.
    Probe::drawScore(*s, 8888888);
    Probe::drawTarget(*s, 8888888);
    Probe::drawRound(*s, 88);
    Probe::drawRoleLevel(*s, 88);
    s->addFizzwingCountNumberTop(888);
    Probe::drawHintCount(*s, 888);
    Probe::drawHintScore(*s, 88888);
    expectDigitsOnTheirPictures(h, {{"score", Probe::pieces(*s).scoreDisplay},
                                    {"target", Probe::pieces(*s).targetDisplay},
                                    {"round", Probe::pieces(*s).roundDisplay},
                                    {"role level", Probe::pieces(*s).roleLevelDisplay},
                                    {"item count on the top bar", Probe::pieces(*s).topItemCountDisplay},
                                    {"hint: ducks", Probe::pieces(*s).hintCountDisplay},
                                    {"hint: points", Probe::pieces(*s).hintScoreDisplay}});
    // The item panel, open.
    tapCell(0, 0);
    settle();
    h.tap(578, 1088);
    h.seconds(1);
    s->addFizzwingCountNumber(888);
    expectDigitsOnTheirPictures(h, {{"item count in the item panel", Probe::pieces(*s).itemCountDisplay}});
}

// Largest values in play on the progress screens: gold and the leaderboard total grow past a million
// (seven digits, the most any display draws before its overflow nines), role levels stay within two
// digits, experience figures within seven.
TEST(NumberFitScreens, MapAndLevelSelection) {
    GameHarness h;
    auto* map = progresstest::openScene<SelectMapScene>(h);
    ASSERT_NE(map, nullptr);
    map->addMoneyText(8888888);
    map->addTotalText(8888888);
    map->addRoleRankText(88);
    expectDigitsOnTheirPictures(
        h,
        {{"map: gold", map->moneyHolder}, {"map: total", map->totalHolder}, {"map: role", map->roleHolder}});
    auto* levels = progresstest::openScene<SelectLevelScene>(h);
    ASSERT_NE(levels, nullptr);
    levels->addMoneyText(8888888);
    levels->addTotalText(8888888);
    levels->addRoleRankText(88);
    expectDigitsOnTheirPictures(h, {{"levels: gold", levels->moneyHolder},
                                    {"levels: total", levels->totalHolder},
                                    {"levels: role", levels->roleHolder}});
}

TEST(NumberFitScreens, Shops) {
    GameHarness h;
    auto* items = progresstest::openScene<FizzwingShopScene>(h);
    ASSERT_NE(items, nullptr);
    items->addMoneyText(8888888);
    items->addTotalText(8888888);
    expectDigitsOnTheirPictures(
        h, {{"item shop: gold", items->moneyHolder}, {"item shop: items", items->countHolder}});
    auto* coins = progresstest::openScene<ShopScene>(h);
    ASSERT_NE(coins, nullptr);
    coins->addMoneyText(8888888);
    expectDigitsOnTheirPictures(h, {{"coin shop: gold", coins->moneyHolder}});
}

TEST(NumberFitScreens, SkillsScreen) {
    GameHarness h;
    auto* a = progresstest::openScene<AttributeScene>(h);
    ASSERT_NE(a, nullptr);
    a->addRoleLevelText(88);
    a->addMoneyText(8888888);
    a->addCurExpText(8888888);
    a->addExpText(8888888);
    a->addExpPercentText(100);
    a->addScorePercentText(88);
    a->addGoldPercentText(88);
    expectDigitsOnTheirPictures(h, {{"skills: role level", a->roleHolder},
                                    {"skills: gold", a->moneyHolder},
                                    {"skills: experience", a->curExpHolder},
                                    {"skills: experience needed", a->expHolder},
                                    {"skills: percent", a->percentHolder},
                                    {"skills: score bonus", a->scoreBonusHolder},
                                    {"skills: gold bonus", a->goldBonusHolder}});
}

// The round's passing pieces: a combo label over the board, the group's score popup, the round's
// stage texts and the round-end bonus, at the longest values their cells can carry. Four digits: the
// combo labels of a group's first 44 ducks (5 x 44^2 = 9680) and the popup of a group of up to 44;
// five-digit ones (groups of 45 to 50) place their outer digits past the ends of the 120- and
// 300-pixel pictures. Targets of four digits: from round 5 a five-digit target's last digit is
// centred 6 pixels from the end of its 500-pixel strip and reaches 10 past it. The bonus is at most
// 2000 for up to 110 ducks left.
TEST_F(NumberFit, CombosStageTextsAndTheBonus) {
    open(gameplay_test::noPairs());
    FizzwingScene* s = scene();
    DisplayPieces& pieces = Probe::pieces(*s);
    Probe::showComboLabel(*s, 43, 160, 300);
    Probe::drawComboLabel(*s, 43, 8888);
    expectDigitsOnTheirPictures(h, {{"combo label", pieces.comboLabels[43]}});
    h.seconds(1);

    Probe::showGroupScore(*s, 50, 160, 300);
    engine::Node* popup = nullptr;
    for (engine::Node* n : s->getChildren())
        if (auto* sp = dynamic_cast<engine::Sprite*>(n); sp && sp->getImagePath() == "image/numboom_bg.png")
            popup = n;
    ASSERT_NE(popup, nullptr);
    Probe::drawGroupScore(*s, popup, 8888);
    expectDigitsOnTheirPictures(h, {{"group score popup", popup}});
    h.seconds(2);

    // The stage texts where they rest, in the middle of the screen.
    pieces.stageText1->setVisible(true);
    pieces.stageText1->setPosition(320, 614);
    Probe::drawStageRound(*s, 88);
    pieces.stageText2->setVisible(true);
    pieces.stageText2->setPosition(320, 542);
    Probe::drawStageTarget(*s, 8888);
    expectDigitsOnTheirPictures(h,
                                {{"stage: round", pieces.stageText1}, {"stage: target", pieces.stageText2}});
    pieces.stageText1->setVisible(false);
    pieces.stageText2->setVisible(false);

    pieces.bonusPicture->setVisible(true);
    pieces.bonusDisplay->setVisible(true);
    pieces.remainingDisplay->setVisible(true);
    Probe::drawBonus(*s, 8888);
    Probe::drawDucksLeft(*s, 888);
    expectDigitsOnTheirPictures(
        h, {{"bonus", pieces.bonusDisplay}, {"bonus: ducks left", pieces.remainingDisplay}});
}

// The briefing: level numbers within two digits, mission figures within two (one mission of the
// tables asks for 110, whose third digit is centred 8 pixels from its plate's end), the furthest
// round within two.
TEST(NumberFitScreens, Briefing) {
    GameHarness h;
    auto* b = progresstest::openScene<StateLevelScene>(h);
    ASSERT_NE(b, nullptr);
    h.seconds(1);
    b->addLevelNumber(88);
    b->addMissionLevelNumberText(88);
    b->addMissionTwoNumberText(88);
    b->addMissionThreeNumberText(88);
    b->addHighLevelNumberText(88);
    expectDigitsOnTheirPictures(h, {{"briefing: level", b->levelHolder},
                                    {"briefing: first mission", b->missionHolders[0]},
                                    {"briefing: second mission", b->missionHolders[1]},
                                    {"briefing: third mission", b->missionHolders[2]},
                                    {"briefing: furthest round", b->highRoundHolder}});
}

// The summary's three panels, each once it has popped in and its counts have ended. A level's points
// stay within six digits (at most 140 000 for level 20 of map 5 at twice its target), its score within
// six (its last round's target is 86 000) and the leaderboard total within seven; a
// level pays at most 90 000 gold (2000 on map 5, times 6 for a 500 % role bonus, 1.5 for the score, 5
// for a gold level) and 83 500 experience; rounds stay within 25. The hundred levels pay 8.35 million
// experience at most, so the role level stays within 44 and its gold bonus within 330 % (660 doubled).
SummaryScene* openSummary(GameHarness& h, int curExp) {
    GameConfig& gc = h.config();
    gc.setCurrBigLevel(1);
    gc.setCurrLevel(3);
    gc.openLevel = 3;
    gc.levelPassed = true;
    gc.targetScore = 4000;
    gc.setCurTotalScore(4000);
    gc.setSmallLevel(2);
    gc.setRoleLevel(1);
    gc.setCurExp(curExp);
    return progresstest::openScene<SummaryScene>(h);
}

TEST(NumberFitScreens, SummaryScoreAndExperience) {
    GameHarness h;
    auto* s = openSummary(h, 0);  // the level's 1575 experience raises no role level
    ASSERT_NE(s, nullptr);
    h.seconds(4);
    s->addSummaryText(888888);
    s->plusSign->setPosition(summary::plusSignX(888888), 330);  // where the count's plus goes for it
    s->addSummaryGoldText(88888);
    s->addSummaryLevelText(88);
    s->addSummaryCurScoreText(888888);
    s->addSummaryTotalScoreText(8888888);
    expectDigitsOnTheirPictures(h, {{"summary: points", s->scoreHolder},
                                    {"summary: gold", s->goldHolder},
                                    {"summary: rounds", s->roundsHolder},
                                    {"summary: level score", s->levelScoreHolder},
                                    {"summary: total", s->totalHolder}});

    h.tap(320, 324);  // Continue: the experience panel
    h.seconds(5);
    ASSERT_EQ(s->expPanel->getScale(), 1.f);
    ASSERT_FALSE(s->expCounter.active);
    ASSERT_FALSE(s->percentCounter.active);
    s->addSummaryExpText(88888);
    s->addExpLevelExpText(88);
    s->addExpLevelExpPercentText(100);
    expectDigitsOnTheirPictures(h, {{"summary: experience", s->expHolder},
                                    {"summary: role level", s->roleLevelHolder},
                                    {"summary: percent", s->percentHolder, false}});
}

TEST(NumberFitScreens, SummaryLevelUp) {
    GameHarness h;
    auto* s = openSummary(h, 1500);  // + 1575: the role level rises, the level-up panel follows
    ASSERT_NE(s, nullptr);
    h.seconds(4);
    h.tap(320, 324);
    h.seconds(6);
    ASSERT_TRUE(s->levelUpPanel->isVisible());
    ASSERT_EQ(s->levelUpPanel->getScale(), 1.f);
    s->addPassLevelText(88);
    s->addSmallLevelText(888);
    s->addGoldAdditionText(888);
    expectDigitsOnTheirPictures(h, {{"level up: role level", s->badgeHolder},
                                    {"level up: score bonus", s->bonusDoubleHolder},
                                    {"level up: gold bonus", s->goldAdditionHolder}});
}

}  // namespace
