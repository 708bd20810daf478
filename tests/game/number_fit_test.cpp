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
};

void expectDigitsOnTheirPictures(GameHarness& h, const std::vector<Display>& displays) {
    // Digit sprites by the holder that owns them.
    std::map<const engine::Node*, std::string> owner;
    for (const Display& d : displays) {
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
        std::vector<std::array<int, 3>> behind;
        for (int v = 0; v < int(digit.cell.size.height); ++v)
            for (int u = 0; u < int(digit.cell.size.width); ++u) {
                engine::Vec2 local{
                    (u + 0.5f) / digit.cell.size.width * digit.size.width,
                    digit.size.height - (v + 0.5f) / digit.cell.size.height * digit.size.height};
                engine::Vec2 p = digit.toDesign.apply(local);
                if (opacityAt(digit, p) < 0.5f) continue;
                ++inked;
                // What the eye sees behind the digit: every picture drawn before it, composited.
                std::array<float, 3> seen{0, 0, 0};
                for (size_t j = 0; j < i; ++j) {
                    if (isGlyph(quads[j])) continue;
                    const float a = opacityAt(quads[j], p);
                    if (a <= 0) continue;
                    const std::array<int, 3> c = colourAt(quads[j], p);
                    for (int k = 0; k < 3; ++k) seen[k] = seen[k] * (1 - a) + float(c[k]) * a;
                }
                behind.push_back({int(seen[0] + 0.5f), int(seen[1] + 0.5f), int(seen[2] + 0.5f)});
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
        int crossed = 0;
        if (!behind.empty()) {
            // The median colour behind the digit; pixels far from it are an edge, a rim or a drawing
            // of the picture running under the digit (a shading gradient stays close).
            std::array<int, 3> median{};
            for (int k = 0; k < 3; ++k) {
                std::vector<int> ch;
                for (const auto& b : behind) ch.push_back(b[k]);
                std::nth_element(ch.begin(), ch.begin() + long(ch.size() / 2), ch.end());
                median[k] = ch[ch.size() / 2];
            }
            for (const auto& b : behind)
                crossed += std::max({std::abs(b[0] - median[0]), std::abs(b[1] - median[1]),
                                     std::abs(b[2] - median[2])}) > 40;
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

}  // namespace
