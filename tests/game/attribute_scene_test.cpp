// The attribute scene through the harness: activating and raising a colour, the short-gold panel and its
// way to the coin shop, the cap, stored levels outside 0..6, the experience display and the bonuses.
#include <gtest/gtest.h>

#include <climits>

#include "engine/resources/texture_cache.h"
#include "progress_helpers.h"
#include "scenes/AttributeScene.h"
#include "scenes/FizzwingShopScene.h"
#include "scenes/SelectMapScene.h"
#include "scenes/ShopScene.h"

using progresstest::openScene;
using progresstest::readNumber;

namespace {

// The tests open the scene on a store seeded with chosen values, drive it mostly by taps at the
// positions of its nodes, and compare three results: which sprites are visible, what the digit
// sprites spell, and what reached the config and the store. Seeded values go in when the harness
// is built, before the scene opens; later changes are made through the config. The helpers reduce
// sprite arrays to lists of indexes and find a panel's buttons by the picture rectangle they use.
constexpr int kRed = AttributeScene::RedRow, kWhite = AttributeScene::WhiteRow,
              kBlue = AttributeScene::BlueRow;

// The map is taken by value so that is_existed can be added, replacing any value the caller gave,
// before the whole map moves into the options.
GameHarness::Options withStore(std::map<std::string, int> keys) {
    GameHarness::Options o;
    keys["is_existed"] = 1;
    o.store = std::move(keys);
    return o;
}

// The tap goes to a point on the screen and not to the node itself, so a panel lying over a button
// receives it. The tests of covered buttons depend on this.
void tapNode(GameHarness& h, engine::Node* node) {
    const engine::Vec2 at = harness::worldPosition(node);
    h.tap(at.x, at.y);
}

// The menus of the two buttons of the open upgrade panel and of noGoldPanel, found by their pictures.
engine::Node* panelButton(engine::Node* panel, engine::Rect normal,
                          const char* image = "image/attribute1.png") {
    // The search gives the button item, but the tests tap its parent menu. Null comes back when no
    // button in the panel uses that picture.
    auto items = harness::buttonsOf(panel, image, normal);
    return items.empty() ? nullptr : items.front()->getParent();
}
engine::Node* okButton(AttributeScene* s) {
    // OK and cancel are neighbours in the same image: 334 + 196 = 530, so only the x of the
    // rectangle tells them apart.
    return panelButton(s->upgradePanel, {334, 186, 196, 100});
}
engine::Node* cancelButton(AttributeScene* s) {
    return panelButton(s->upgradePanel, {530, 186, 196, 100});
}
engine::Node* goldCloseButton(AttributeScene* s) {
    // This panel's buttons come from another image than the upgrade panel's, so the default image
    // name has to be overridden.
    return panelButton(s->noGoldPanel, {170, 376, 170, 80}, "image/attribute3.png");
}
engine::Node* goldShopButton(AttributeScene* s) {
    return panelButton(s->noGoldPanel, {0, 376, 170, 80}, "image/attribute3.png");
}

// Visible indexes of an array of sprites.
template <size_t N>
std::vector<int> visible(engine::Sprite* const (&sprites)[N]) {
    // Indexes come out in rising order, so comparing with a list such as {0} checks both that
    // sprite 0 shows and that the others are hidden.
    std::vector<int> out;
    for (size_t i = 0; i < N; ++i)
        if (sprites[i]->isVisible()) out.push_back(int(i));
    return out;
}

// Cells of a holder's digit sprites, left to right (cell = offset from x0 / width).
std::vector<int> cells(engine::Node* holder, float width) {
    std::vector<std::pair<float, int>> found;
    // Children need not be stored in reading order, so each sprite is paired with its x and the
    // pairs are sorted. Adding 0.5 before the cast rounds to the nearest cell: an origin of 160
    // with width 16 gives 10.5, so 10. Children that are not sprites are skipped.
    for (engine::Node* n : holder->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(n))
            found.push_back({s->getPositionX(), int(s->getTextureRect().origin.x / width + 0.5f)});
    std::sort(found.begin(), found.end());
    std::vector<int> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

}  // namespace

TEST(AttributeScene, ActivatingRedAt8000LeavesSevenThousandAndLevelOne) {
    GameHarness h(withStore({{"money", 8000}, {"red_level_count", 0}, {"white_level_count", 3}}));
    auto* s = openScene<AttributeScene>(h);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->activateMenus[kRed]->isVisible());
    EXPECT_FALSE(s->levelUpMenus[kRed]->isVisible());
    EXPECT_EQ(visible(s->levelStrips[kRed]), std::vector<int>{0});
    EXPECT_TRUE(visible(s->effectStrips[kRed]).empty());
    EXPECT_EQ(readNumber(s->moneyHolder, 0, 26), 8000);
    // Clears whatever was counted while the scene opened, so the writes and flushes checked below
    // belong to the purchase.
    h.store().resetCounters();

    tapNode(h, s->activateMenus[kRed]);
    ASSERT_TRUE(s->upgradePanel->isVisible());
    // The selection is an attribute number (red 1, white 2, blue 4), while the sprite and menu
    // arrays are indexed by the row constants.
    EXPECT_EQ(s->selectedAttribute, 1);
    EXPECT_TRUE(s->activationText->isVisible());
    EXPECT_TRUE(s->activationPrice->isVisible());
    // Level 0 is an activation and has no step, so the activation text and price stand in for the
    // step headers and prices.
    EXPECT_TRUE(visible(s->stepHeaders).empty());
    EXPECT_TRUE(visible(s->stepPrices).empty());
    EXPECT_EQ(visible(s->panelIcons), std::vector<int>{kRed});
    EXPECT_TRUE(progresstest::played(h, "sounds/click1.mp3"));

    tapNode(h, okButton(s));
    EXPECT_FALSE(s->upgradePanel->isVisible());
    // 8000 - 1000 = 7000. The config and the store are checked separately because the purchase has
    // to reach both.
    EXPECT_EQ(h.config().money, 7000);
    EXPECT_EQ(h.config().redLevelCount, 1);
    EXPECT_EQ(h.store().values().at("money"), 7000);
    EXPECT_EQ(h.store().values().at("red_level_count"), 1);
    EXPECT_EQ(h.store().writes(), (std::vector<std::string>{"money", "red_level_count"}));
    // The single mark, 2, places the only flush after the second write. A flush between the two
    // could leave gold spent without the level gained.
    EXPECT_EQ(h.store().flushMarks(), std::vector<size_t>{2}) << "the price and the level in one flush";
    EXPECT_EQ(h.audio().effectPaths().back(), "sounds/buy.mp3");
    EXPECT_EQ(readNumber(s->moneyHolder, 0, 26), 7000);
    // The open scene has to redraw red's row after buying: the activation button gives way to
    // level-up, and the first effect strip appears.
    EXPECT_FALSE(s->activateMenus[kRed]->isVisible());
    EXPECT_TRUE(s->levelUpMenus[kRed]->isVisible());
    EXPECT_EQ(visible(s->levelStrips[kRed]), std::vector<int>{1});
    EXPECT_EQ(visible(s->effectStrips[kRed]), std::vector<int>{0});
    // The other rows are untouched.
    EXPECT_EQ(visible(s->levelStrips[kWhite]), std::vector<int>{3});
    EXPECT_EQ(visible(s->effectStrips[kWhite]), std::vector<int>{2});

    // The next press shows the step from level 1, with red's line.
    tapNode(h, s->levelUpMenus[kRed]);
    EXPECT_FALSE(s->activationText->isVisible());
    // Step arrays start at 0 while steps start at 1, so the step from level 1 sits at index 0.
    EXPECT_EQ(visible(s->stepHeaders), std::vector<int>{0});
    EXPECT_EQ(visible(s->stepLines[kRed]), std::vector<int>{0});
    EXPECT_EQ(visible(s->stepPrices), std::vector<int>{0});
    tapNode(h, cancelButton(s));
    EXPECT_FALSE(s->upgradePanel->isVisible());
    // The two writes are still those of the activation; opening the panel again and cancelling
    // adds none.
    EXPECT_EQ(h.store().writeCount(), 2);
}

TEST(AttributeScene, ShortGoldOpensItsPanelOverTheUpgradePanelAndChangesNothing) {
    GameHarness h(withStore({{"money", 4000}, {"white_level_count", 2}}));
    auto* s = openScene<AttributeScene>(h);
    ASSERT_NE(s, nullptr);
    h.store().resetCounters();

    tapNode(h, s->levelUpMenus[kWhite]);
    EXPECT_EQ(s->selectedAttribute, 2);
    // Level 2 means step 2, which is index 1 in the headers, lines and prices alike.
    EXPECT_EQ(visible(s->stepHeaders), std::vector<int>{1});
    EXPECT_EQ(visible(s->stepLines[kWhite]), std::vector<int>{1});
    EXPECT_EQ(visible(s->stepPrices), std::vector<int>{1});  // the 5000 step
    EXPECT_EQ(visible(s->panelIcons), std::vector<int>{kWhite});

    tapNode(h, okButton(s));
    // The buy sound plays on a refused purchase as well, so it is no sign that gold was spent. The
    // config, the store and the row show that.
    EXPECT_EQ(h.audio().effectPaths().back(), "sounds/buy.mp3");
    EXPECT_TRUE(s->noGoldPanel->isVisible());
    EXPECT_TRUE(s->upgradePanel->isVisible());
    EXPECT_EQ(h.config().money, 4000);
    EXPECT_EQ(h.config().whiteLevelCount, 2);
    EXPECT_EQ(h.store().writeCount(), 0);
    EXPECT_EQ(readNumber(s->moneyHolder, 0, 26), 4000);
    EXPECT_EQ(visible(s->levelStrips[kWhite]), std::vector<int>{2});
    EXPECT_TRUE(s->levelUpMenus[kWhite]->isVisible());

    // Closing the short-gold panel uncovers the upgrade panel with its choice intact instead of
    // closing both.
    tapNode(h, goldCloseButton(s));
    EXPECT_FALSE(s->noGoldPanel->isVisible());
    EXPECT_TRUE(s->upgradePanel->isVisible());
    EXPECT_EQ(h.store().writeCount(), 0);
}

TEST(AttributeScene, ShortGoldShopButtonLeadsThroughBothShopsBackToTheOpenPanel) {
    GameHarness h(withStore({{"money", 4000}, {"white_level_count", 2}}));
    auto* s = openScene<AttributeScene>(h);
    ASSERT_NE(s, nullptr);
    tapNode(h, s->levelUpMenus[kWhite]);
    tapNode(h, okButton(s));
    tapNode(h, goldShopButton(s));
    h.frames(1);  // scene changes apply at the start of the next frame
    // Leaving for the shop closes the short-gold panel but not the upgrade panel, which is why the
    // player finds the upgrade panel open on return.
    EXPECT_FALSE(s->noGoldPanel->isVisible());
    auto stack = h.stack();
    // The coin shop is laid on top of the attribute scene, which stays alive below as the same
    // object. The pointer s therefore remains usable throughout the trip.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], s);
    auto* coin = h.runningAs<ShopScene>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(readNumber(coin->moneyHolder, 0, 26), 4000);

    h.tap(86, 180);  // the coin shop's close button: an item shop takes its place
    h.frames(1);
    stack = h.stack();
    // The depth is still two because the item shop replaced the coin shop. Had it been stacked on
    // top, closing it would lead back to the coin shop.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], s);
    ASSERT_NE(h.runningAs<FizzwingShopScene>(), nullptr);

    h.tap(86, 218);  // the item shop's close button
    h.frames(1);
    // The same scene object is running again, not a fresh one, so its selection and open panel
    // have survived.
    ASSERT_EQ(h.running(), s);
    EXPECT_EQ(h.stack().size(), 1u);
    EXPECT_TRUE(s->upgradePanel->isVisible());
    EXPECT_EQ(s->selectedAttribute, 2);
}

TEST(AttributeScene, FiveToSixReachesTheCapWhereNoButtonIsOffered) {
    // 100000 is exactly the price of the last step, so this purchase also covers spending down to
    // 0. Green starts at the cap to show the row as it looks when loaded, and blue reaches the
    // same look by buying.
    GameHarness h(withStore({{"money", 100000}, {"blue_level_count", 5}, {"green_level_count", 6}}));
    auto* s = openScene<AttributeScene>(h);
    ASSERT_NE(s, nullptr);
    const int green = AttributeScene::GreenRow;
    EXPECT_FALSE(s->levelUpMenus[green]->isVisible());
    EXPECT_FALSE(s->activateMenus[green]->isVisible());
    EXPECT_EQ(visible(s->levelStrips[green]), std::vector<int>{6});
    EXPECT_EQ(visible(s->effectStrips[green]), std::vector<int>{5});

    tapNode(h, s->levelUpMenus[kBlue]);
    // The step from level 5 is the last of the five, at index 4.
    EXPECT_EQ(visible(s->stepPrices), std::vector<int>{4});
    tapNode(h, okButton(s));
    EXPECT_EQ(h.config().money, 0);
    EXPECT_EQ(h.config().blueLevelCount, 6);
    EXPECT_FALSE(s->levelUpMenus[kBlue]->isVisible());
    EXPECT_FALSE(s->activateMenus[kBlue]->isVisible());
    EXPECT_EQ(visible(s->levelStrips[kBlue]), std::vector<int>{6});
    EXPECT_EQ(visible(s->effectStrips[kBlue]), std::vector<int>{5});
    EXPECT_EQ(readNumber(s->moneyHolder, 0, 26), 0);
}

TEST(AttributeScene, StoredLevelsOutsideZeroToSixStayInsideTheRowAndBuyNothing) {
    const struct {
        int stored;
        std::vector<int> strips, effects;
        bool levelUp;
    } cases[] = {
        {7, {6}, {5}, false}, {INT_MAX, {6}, {5}, false}, {-1, {}, {}, true}, {INT_MIN, {}, {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("blue at " + std::to_string(c.stored));
        // 500000 would cover any single step, so a purchase that does not happen is down to the
        // stored level and not to a lack of gold.
        GameHarness h(withStore({{"money", 500000}, {"blue_level_count", c.stored}}));
        auto* s = openScene<AttributeScene>(h);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(visible(s->levelStrips[kBlue]), c.strips);
        EXPECT_EQ(visible(s->effectStrips[kBlue]), c.effects);
        // Activation belongs to level 0 alone, so a negative level does not bring its button back.
        EXPECT_FALSE(s->activateMenus[kBlue]->isVisible());
        EXPECT_EQ(s->levelUpMenus[kBlue]->isVisible(), c.levelUp);
        h.store().resetCounters();

        // Red's panel is open when blue's button is pressed: a negative level moves the selection but
        // opens nothing, and OK on the panel left open then buys nothing for either colour.
        tapNode(h, s->activateMenus[kRed]);
        ASSERT_TRUE(s->upgradePanel->isVisible());
        // The callback is called directly because a tap cannot reach it: red's open panel lies
        // over the row, and above the cap the button is hidden as well.
        s->menuCallbackBlueLevelUp(nullptr);
        EXPECT_EQ(s->selectedAttribute, 4);
        // Above the cap one icon may show, while below zero there must be none; the shared check
        // allows both and the next one tightens the negative case.
        EXPECT_TRUE(visible(s->panelIcons).size() <= 1u);
        if (c.stored < 0) {
            EXPECT_TRUE(visible(s->panelIcons).empty());
        }
        // No header may show, since neither a negative level nor one past the cap has a step.
        EXPECT_TRUE(visible(s->stepHeaders).empty());
        tapNode(h, okButton(s));
        EXPECT_FALSE(s->upgradePanel->isVisible());
        EXPECT_EQ(h.store().writeCount(), 0);
        // The odd level is kept exactly as stored. The row limits what it displays, 7 as 6 for
        // instance, without writing a corrected value back.
        EXPECT_EQ(h.config().blueLevelCount, c.stored);
        EXPECT_EQ(h.config().money, 500000);
    }
}

TEST(AttributeScene, ExperienceFractionBarAndRoleBonuses) {
    struct Case {
        int roleLevel;
        int numerator, denominator;  // curExp as a share of the experience needed
        int percent, barX;
    };
    // The shares are a quarter, one and a half, and nothing. The second must stop at 100 percent
    // and the full position of 342 instead of running past it.
    const Case cases[] = {{4, 1, 4, 25, 76}, {4, 3, 2, 100, 342}, {1, 0, 1, 0, -12}};
    for (const Case& c : cases) {
        SCOPED_TRACE("role level " + std::to_string(c.roleLevel));
        GameHarness h(withStore({{"role_level", c.roleLevel}}));
        const int needed = h.config().levelUpExpAt(c.roleLevel);
        // The need must divide evenly, or the share would be inexact and the expected percentage
        // could come out one lower.
        ASSERT_EQ(needed % c.denominator, 0);
        const int cur = needed / c.denominator * c.numerator;
        // The experience is set before the scene opens so that the display is built from it.
        h.config().curExp = cur;
        auto* s = openScene<AttributeScene>(h);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->expBar->getPositionX(), float(c.barX));
        EXPECT_EQ(s->expBar->getPositionY(), 918.f);
        std::vector<int> percent = cells(s->percentHolder, 16);
        ASSERT_FALSE(percent.empty());
        EXPECT_EQ(percent.back(), 10);  // the percent cell
        int shown = 0;
        // The last cell is the percent sign, so the loop stops one short of it; cells 2, 5 and 10
        // read as 25.
        for (size_t i = 0; i + 1 < percent.size(); ++i) shown = shown * 10 + percent[i];
        EXPECT_EQ(shown, c.percent);
        std::vector<int> current = cells(s->curExpHolder, 12);
        ASSERT_FALSE(current.empty());
        EXPECT_EQ(current.back(), 10);  // the separator closes the current experience
        EXPECT_EQ(readNumber(s->expHolder, 0, 12), needed);
        EXPECT_EQ(readNumber(s->roleHolder, 0, 48), c.roleLevel);
    }

    GameHarness h(withStore({{"role_level", 4}}));
    auto* s = openScene<AttributeScene>(h);
    ASSERT_NE(s, nullptr);
    // Role level 4 gives 15 for gold and twice that, 30, for score.
    EXPECT_EQ(readNumber(s->scoreBonusHolder, 0, 20), 30);
    EXPECT_EQ(readNumber(s->goldBonusHolder, 0, 20), 15);
}

TEST(AttributeScene, SetUpEmptiesTheCacheAndCutsEveryCellOfAnAtlasFromOneTexture) {
    GameHarness h;
    openScene<SelectMapScene>(h);
    // The map image has to be in the cache first, or finding it gone after the attribute scene
    // opens would prove nothing.
    ASSERT_NE(engine::TextureCache::instance().getTextureForKey("image/map_icon.png"), nullptr);
    auto* s = openScene<AttributeScene>(h);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(engine::TextureCache::instance().getTextureForKey("image/map_icon.png"), nullptr);
    ASSERT_NE(s->attributeTexture.get(), nullptr);
    auto cut = harness::findAll(s, [](engine::Node* n) {
        auto* sp = dynamic_cast<engine::Sprite*>(n);
        return sp && sp->getImagePath() == "image/attribute1.png";
    });
    // The lower bound keeps the loop below from passing on an empty or nearly empty list.
    EXPECT_GT(cut.size(), 40u);
    // Comparing pointers is stricter than comparing image paths: a second copy loaded from the
    // same file would fail here.
    for (engine::Node* n : cut)
        EXPECT_EQ(static_cast<engine::Sprite*>(n)->getTexture(), s->attributeTexture.get());
}

TEST(AttributeScene, BackButtonFadesToANewMapSelection) {
    GameHarness h;
    auto* s = openScene<AttributeScene>(h);
    ASSERT_NE(s, nullptr);
    h.tap(590, 982);
    EXPECT_TRUE(progresstest::played(h, "sounds/click1.mp3"));
    // The change is a timed fade, so a single frame is not enough; 0.6 seconds lets it finish.
    h.seconds(0.6);
    EXPECT_NE(h.runningAs<SelectMapScene>(), nullptr);
    // A depth of one shows that the attribute scene was replaced and not left waiting beneath.
    EXPECT_EQ(h.stack().size(), 1u);
}

TEST(AttributeScene, OpenPanelsTakeEveryTapOnThemAndOnlyTheirButtonsAct) {
    GameHarness h(withStore({{"money", 8000}, {"red_level_count", 0}, {"white_level_count", 3}}));
    auto* s = openScene<AttributeScene>(h);
    ASSERT_NE(s, nullptr);
    tapNode(h, s->activateMenus[kRed]);
    ASSERT_TRUE(s->upgradePanel->isVisible());
    // The dialog's body lies over every other row: white's button beneath does not switch it.
    tapNode(h, s->levelUpMenus[kWhite]);
    tapNode(h, s->levelUpMenus[kBlue]);
    // If either tap had gone through the panel, the selection would now be 2 or 4, and OK would
    // buy the wrong colour.
    EXPECT_EQ(s->selectedAttribute, 1);
    EXPECT_EQ(visible(s->panelIcons), std::vector<int>{kRed});
    tapNode(h, okButton(s));
    EXPECT_EQ(h.config().redLevelCount, 1) << "red was chosen, red is bought";
    EXPECT_EQ(h.config().whiteLevelCount, 3);
    EXPECT_EQ(h.config().money, 7000);

    // Short of gold for white's next step: the short-gold panel covers the top of the OK button.
    h.config().setMoney(100);
    tapNode(h, s->levelUpMenus[kWhite]);
    // White is at level 3, whose next step costs 10000, so 100 gold brings up the short-gold panel
    // over the still open upgrade panel.
    tapNode(h, okButton(s));
    ASSERT_TRUE(s->noGoldPanel->isVisible());
    const engine::Vec2 ok = harness::worldPosition(okButton(s));
    // Earlier button sounds are dropped so that silence after the next tap can serve as proof that
    // no button reacted.
    h.audio().clearCalls();
    h.tap(ok.x, ok.y + 35);  // inside the short-gold panel, over the OK button
    EXPECT_TRUE(h.audio().effectPaths().empty()) << "nothing beneath was pressed";
    EXPECT_TRUE(s->noGoldPanel->isVisible());
    EXPECT_EQ(h.config().whiteLevelCount, 3);
}

TEST(AttributeScene, BackFromTheShopsTheGoldIsWhatItIsNow) {
    GameHarness h(withStore({{"money", 4000}, {"white_level_count", 2}}));
    auto* s = openScene<AttributeScene>(h);
    ASSERT_NE(s, nullptr);
    tapNode(h, s->levelUpMenus[kWhite]);
    tapNode(h, okButton(s));
    tapNode(h, goldShopButton(s));
    h.frames(1);
    ASSERT_NE(h.runningAs<ShopScene>(), nullptr);
    // The gold changes while the attribute scene waits under the shop, so the number it drew
    // earlier, 4000, is out of date.
    h.config().setMoney(6000);  // a rewarded video paid 2000 on the way
    h.tap(86, 180);             // the coin shop's close button leads into the item shop
    h.frames(1);
    h.tap(86, 218);  // the item shop's close button
    h.frames(1);
    ASSERT_EQ(h.running(), s);
    // The scene is not rebuilt on return, so its gold display has to be refreshed when it becomes
    // the running scene again.
    EXPECT_EQ(readNumber(s->moneyHolder, 0, 26), 6000);
}
