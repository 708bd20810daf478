// The in-game home menu and the item panel: opening and closing, leaving the level, settings and the
// item shop over the board, the panel's states and slide, colour picks and prompts, the recolour by
// the item with its cost, and the board taking no touch while the home menu is shown.
#include "game/scene_probe.h"
#include "scenes/FizzwingShopScene.h"
#include "scenes/SelectMapScene.h"
#include "scenes/SystemSettingScene.h"
#include "scoring_helpers.h"

using namespace scoring_test;

namespace {
using Probe = FizzwingSceneProbe;

// A yellow pair in row 0 beside a red and a blue duck; row 1 holds a white pair.
devhooks::Grid smallBoard() {
    return gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                   "..........", "..........", "..........", "WW........", "YYRB......"});
}

}  // namespace

// Buttons are found by picture and cell, so a changed cell in the image makes a helper return
// null. State is read from the scene's round, its pieces and the config, while sounds are counted
// from the end of SetUp.
class HomeUiTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Opening comes before the log is cleared, so sounds made while the level starts do not
        // count in the tests.
        open(smallBoard());
        h.audio().clearCalls();
    }

    /// Presses a menu item through the touch path, at its centre, and runs the frame in which a scene
    /// change it asked for takes effect.
    void press(engine::Node* item) {
        const engine::Vec2 p = harness::worldPosition(item);
        h.tap(p.x, p.y);
        h.frames(1);
    }

    engine::Node* homeButton() const { return Probe::pieces(*scene()).homeButtons[0]; }
    engine::Node* buttonIn(engine::Node* root, const char* image, engine::Rect cell) const {
        std::vector<engine::Node*> found = harness::buttonsOf(root, image, cell);
        // Null stands for no match and for several alike, so an ambiguous picture is not pressed
        // by chance. Check the result before press(): a null item would be tapped at a default
        // position instead of failing.
        return found.size() == 1 ? found[0] : nullptr;
    }
    // The four menu buttons share image/home.png, and the cell's origin and size tell them apart.
    engine::Node* leaveButton() const {
        return buttonIn(Probe::pieces(*scene()).homeMenu, "image/home.png", {0, 0, 294, 80});
    }
    engine::Node* closeButton() const {
        return buttonIn(Probe::pieces(*scene()).homeMenu, "image/home.png", {0, 320, 92, 92});
    }
    engine::Node* settingsButton() const {
        return buttonIn(Probe::pieces(*scene()).homeMenu, "image/home.png", {294, 160, 294, 80});
    }
    engine::Node* shopButton() const {
        return buttonIn(Probe::pieces(*scene()).homeMenu, "image/home.png", {294, 0, 294, 80});
    }
    // The two pop-up buttons have the same picture and size; the cell's x, 392 here and 0 for
    // leaving, is the difference.
    engine::Node* popupStay() const {
        return buttonIn(Probe::pieces(*scene()).homePopup, "image/home1.png", {392, 376, 196, 100});
    }
    engine::Node* popupLeave() const {
        return buttonIn(Probe::pieces(*scene()).homePopup, "image/home1.png", {0, 376, 196, 100});
    }

    // Read from the digits on display, not from the config, so a count that was spent but not
    // redrawn is caught.
    int itemCountShown() const { return shownNumber(Probe::pieces(*scene()).itemCountDisplay, kItemDigit); }
    int topItemCountShown() const {
        return shownNumber(Probe::pieces(*scene()).topItemCountDisplay, kItemDigit);
    }
    // The result keeps the buttons' order from left to right: green, blue, yellow, white, red.
    std::vector<bool> colourButtonsSelected() const {
        std::vector<bool> v;
        for (engine::MenuItem* b : Probe::pieces(*scene()).colourButtons) v.push_back(b->isSelected());
        return v;
    }
};

TEST_F(HomeUiTest, HomeMenuPiecesAndItsPopUp) {
    FizzwingScene* s = scene();
    ASSERT_NE(Probe::pieces(*s).homeMenu, nullptr);
    EXPECT_FALSE(Probe::pieces(*s).homeMenu->isVisible());
    // (320, 568) is the middle of the 640 x 1136 design area.
    EXPECT_EQ(harness::worldPosition(Probe::pieces(*s).homeMenu), engine::Vec2(320, 568));
    EXPECT_EQ(Probe::pieces(*s).homeMenu->getLocalZOrder(), 20000000);
    ASSERT_NE(closeButton(), nullptr);
    ASSERT_NE(leaveButton(), nullptr);
    ASSERT_NE(settingsButton(), nullptr);
    ASSERT_NE(shopButton(), nullptr);
    // The positions checked here belong to the buttons' parents, not to the buttons.
    EXPECT_EQ(closeButton()->getParent()->getPosition(), engine::Vec2(618, 960));
    EXPECT_EQ(leaveButton()->getParent()->getPosition(), engine::Vec2(384, 368));
    EXPECT_EQ(settingsButton()->getParent()->getPosition(), engine::Vec2(384, 482));
    EXPECT_EQ(shopButton()->getParent()->getPosition(), engine::Vec2(384, 596));

    press(homeButton());
    EXPECT_TRUE(Probe::pieces(*s).homeMenu->isVisible());
    EXPECT_EQ(effectCount("sounds/click1.mp3"), 1u);
    bannerCalls(h.calls());
    EXPECT_TRUE(bannerCalls(h.calls()).empty()) << "opening leaves the banner alone";

    press(leaveButton());
    EXPECT_TRUE(Probe::pieces(*s).homePopup->isVisible());
    press(popupStay());
    EXPECT_FALSE(Probe::pieces(*s).homePopup->isVisible());
    EXPECT_TRUE(Probe::pieces(*s).homeMenu->isVisible()) << "the right button returns to the menu";

    press(leaveButton());
    bannerCalls(h.calls());
    press(closeButton());
    EXPECT_FALSE(Probe::pieces(*s).homeMenu->isVisible());
    EXPECT_FALSE(Probe::pieces(*s).homePopup->isVisible()) << "closing from the pop-up hides both";
    // The whole list is compared, so a second banner call on closing would fail as well.
    EXPECT_EQ(bannerCalls(h.calls()), std::vector<std::string>{"ads.show " + h.ads().shownBanner});
    // Leave, stay, leave again and close make four; opening the menu plays click1 instead.
    EXPECT_EQ(effectCount("sounds/mainclick.mp3"), 4u);
}

TEST_F(HomeUiTest, BoardTakesNoTouchWhileTheHomeMenuIsShown) {
    press(homeButton());
    tapCell(0, 0);
    EXPECT_EQ(scene()->round().selectionCount, 0);
    EXPECT_FALSE(scene()->duckAt(0, 0)->selected);
    press(leaveButton());
    tapCell(0, 0);
    EXPECT_EQ(scene()->round().selectionCount, 0) << "nor with the pop-up over it";
    // Checked after both taps, so neither the menu alone nor the menu with its pop-up let a tap
    // reach the board.
    EXPECT_EQ(effectCount("sounds/tap.mp3"), 0u);

    // Closes the menu and the pop-up together, which frees the board in one step.
    press(closeButton());
    tapCell(0, 0);
    EXPECT_EQ(scene()->round().selectionCount, 2) << "closed, the board takes touches again";
}

TEST_F(HomeUiTest, TheMenuAndItsPopUpTakeEveryTapOnThemAndOnlyTheirButtonsAct) {
    // With items in stock the item button would open the panel, so a closed panel below shows that
    // the tap did not reach it. With none it would lead to the shop, and the panel checks would
    // prove nothing.
    h.config().setFizzwingCount(2);
    press(homeButton());
    // The menu's picture covers the top bar: the item button beneath opens no panel.
    press(Probe::pieces(*scene()).itemButton);
    EXPECT_FALSE(scene()->round().itemPanelOpen);
    EXPECT_FALSE(Probe::pieces(*scene()).itemPanel->isVisible());
    press(leaveButton());
    ASSERT_TRUE(Probe::pieces(*scene()).homePopup->isVisible());
    // The pop-up's body lies over the menu's settings and item shop buttons.
    h.audio().clearCalls();
    // The taps land at the centres of the covered buttons; if one got through, a pushed scene or a
    // click sound would show it.
    for (engine::Node* covered : {settingsButton(), shopButton()}) press(covered);
    EXPECT_EQ(h.running(), scene());
    EXPECT_EQ(h.stack().size(), 1u);
    EXPECT_TRUE(h.audio().effectPaths().empty());
    press(popupStay());
    EXPECT_FALSE(Probe::pieces(*scene()).homePopup->isVisible());
    EXPECT_TRUE(Probe::pieces(*scene()).homeMenu->isVisible());
    press(settingsButton());  // with the pop-up gone the menu's buttons act again
    EXPECT_NE(h.runningAs<SystemSettingScene>(), nullptr);
}

TEST_F(HomeUiTest, LeavingWritesOnlyTheContinueFlag) {
    // Set beforehand so that leaving has a flag to clear.
    h.config().setContinue(true);
    const int score = h.config().curTotalScore;
    press(homeButton());
    press(leaveButton());
    // Reset after the menu and pop-up were opened, so that the list below holds what the leave
    // button alone wrote.
    h.store().resetCounters();
    press(popupLeave());
    EXPECT_NE(h.runningAs<SelectMapScene>(), nullptr);
    EXPECT_FALSE(h.config().isContinue);
    EXPECT_EQ(h.store().writes(), std::vector<std::string>{"is_continue"})
        << "the dropped round is not saved";
    EXPECT_EQ(h.config().curTotalScore, score);
}

TEST_F(HomeUiTest, SettingsAndShopArePushedOverTheOpenMenu) {
    press(homeButton());
    press(settingsButton());
    EXPECT_NE(h.runningAs<SystemSettingScene>(), nullptr);
    ASSERT_EQ(h.stack().size(), 2u);
    engine::SceneManager::instance().popScene();
    // The pop takes effect in the next frame, so the running scene is checked after it.
    h.frames(1);
    EXPECT_EQ(h.running(), scene());
    EXPECT_TRUE(Probe::pieces(*scene()).homeMenu->isVisible()) << "back to the menu as it was";

    press(shopButton());
    EXPECT_NE(h.runningAs<FizzwingShopScene>(), nullptr);
    EXPECT_EQ(h.stack().size(), 2u);
}

TEST_F(HomeUiTest, ItemButtonWithoutItemsOpensTheShopSilently) {
    h.config().setFizzwingCount(0);
    press(Probe::pieces(*scene()).itemButton);
    EXPECT_NE(h.runningAs<FizzwingShopScene>(), nullptr);
    // These flags are read from the level's scene, which has to stay alive while the shop runs.
    EXPECT_FALSE(scene()->round().itemPanelOpen);
    EXPECT_FALSE(Probe::pieces(*scene()).itemPanel->isVisible());
    EXPECT_EQ(effectCount("sounds/click1.mp3"), 0u);
}

TEST_F(HomeUiTest, ItemPanelOpensAndClosesWithItsSlide) {
    h.config().setFizzwingCount(2);
    FizzwingScene* s = scene();
    // Makes a selection first, so that its clearing by the panel can be seen.
    tapCell(0, 0);
    ASSERT_TRUE(s->duckAt(0, 0)->selected);
    press(Probe::pieces(*s).itemButton);
    EXPECT_TRUE(s->round().itemPanelOpen);
    EXPECT_EQ(s->round().itemColour, -1);
    EXPECT_FALSE(s->duckAt(0, 0)->selected) << "opening clears the selection";
    EXPECT_TRUE(Probe::pieces(*s).itemText1->isVisible());
    EXPECT_FALSE(Probe::pieces(*s).itemText2->isVisible());
    // Gives the slide 15 frames to reach its open place.
    h.seconds(0.25);
    EXPECT_EQ(Probe::pieces(*s).itemPanel->getPosition(), engine::Vec2(320, 1048));

    // While the panel is open the home button does nothing.
    press(homeButton());
    EXPECT_FALSE(Probe::pieces(*s).homeMenu->isVisible());
    // Still the one click from opening the panel; a home button that acted would have added a
    // second.
    EXPECT_EQ(effectCount("sounds/click1.mp3"), 1u);

    engine::Node* close = buttonIn(Probe::pieces(*s).itemPanel, "image/fizzwing_close.png", {0, 0, 140, 60});
    ASSERT_NE(close, nullptr);
    press(close);
    // The state flips at once while the picture still slides, so visibility does not tell whether
    // the panel is open.
    EXPECT_FALSE(s->round().itemPanelOpen);
    EXPECT_TRUE(Probe::pieces(*s).itemPanel->isVisible()) << "still sliding up";
    EXPECT_EQ(effectCount("sounds/click2.mp3"), 1u);
    s->menuCallbackHomeMenu();  // the panel is still sliding over the top bar
    EXPECT_TRUE(Probe::pieces(*s).homeMenu->isVisible()) << "the home button works at once";
    h.seconds(0.3);
    EXPECT_FALSE(Probe::pieces(*s).itemPanel->isVisible());
    // Hidden, it rests 176 points above its open place at y 1048, beyond the top of the 1136 high
    // design area.
    EXPECT_EQ(Probe::pieces(*s).itemPanel->getPosition(), engine::Vec2(320, 1224));
}

TEST_F(HomeUiTest, ReopeningDuringTheClosingSlideKeepsThePanelOpen) {
    h.config().setFizzwingCount(2);
    FizzwingScene* s = scene();
    s->menuCallbackSelectShowDuckUI();
    h.seconds(0.3);
    s->menuCallbackSelectHideDuckUI();
    h.seconds(0.1);
    // Reopened before the closing slide ends. If that slide's final hiding were still to run, it
    // would take the reopened panel away.
    s->menuCallbackSelectShowDuckUI();
    // Longer than what is left of the closing slide, so a late hide would show up in the checks
    // below.
    h.seconds(0.5);
    EXPECT_TRUE(s->round().itemPanelOpen);
    EXPECT_TRUE(Probe::pieces(*s).itemPanel->isVisible());
    EXPECT_EQ(Probe::pieces(*s).itemPanel->getPosition(), engine::Vec2(320, 1048));
}

TEST_F(HomeUiTest, ColourPicksSelectOneButtonAndSwapThePrompt) {
    h.config().setFizzwingCount(2);
    FizzwingScene* s = scene();
    press(Probe::pieces(*s).itemButton);
    h.seconds(0.3);
    // Left to right: green, blue, yellow, white, red.
    press(Probe::pieces(*s).colourButtons[1]);
    // The first pick swaps the prompt; a later pick changes the colour and leaves the second
    // prompt in place.
    EXPECT_EQ(s->round().itemColour, B);
    EXPECT_FALSE(Probe::pieces(*s).itemText1->isVisible());
    EXPECT_TRUE(Probe::pieces(*s).itemText2->isVisible());
    press(Probe::pieces(*s).colourButtons[4]);
    EXPECT_EQ(s->round().itemColour, R);
    // Blue, picked just before, must be off again: a pick clears the other buttons.
    EXPECT_EQ(colourButtonsSelected(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_TRUE(Probe::pieces(*s).itemText2->isVisible());
    // Checked here because the direct picks below would go on adding to a running count.
    EXPECT_EQ(effectCount("sounds/change_tap.mp3"), 2u);

    // Pairs a callback with its colour and its button's place, since colour codes and button
    // places follow different orders: yellow is colour 0 but button 2.
    const struct {
        void (FizzwingScene::*pick)();
        int colour, button;
    } picks[] = {{&FizzwingScene::menuCallbackSelectGreenDuck, G, 0},
                 {&FizzwingScene::menuCallbackSelectBlueDuck, B, 1},
                 {&FizzwingScene::menuCallbackSelectYellowDuck, Y, 2},
                 {&FizzwingScene::menuCallbackSelectWhiteDuck, W, 3},
                 {&FizzwingScene::menuCallbackSelectRedDuck, R, 4}};
    // The panel is not reset between picks, so a button left on by an earlier pick would fail the
    // comparison.
    for (const auto& p : picks) {
        (s->*p.pick)();
        EXPECT_EQ(s->round().itemColour, p.colour);
        std::vector<bool> expected(5, false);
        expected[size_t(p.button)] = true;
        EXPECT_EQ(colourButtonsSelected(), expected) << "colour " << p.colour;
    }
}

TEST_F(HomeUiTest, RecolourByTheItemCostsOneAndTheLastOneLeadsToTheShop) {
    struct Case {
        int items, left;
    } cases[] = {{3, 2}, {1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.items) + " items");
        // A new level for each case, which is why the scene pointer is fetched again inside the
        // loop.
        open(smallBoard());
        h.config().setFizzwingCount(k.items);
        FizzwingScene* s = scene();
        // Brings both displays to the starting count, so the later comparison shows that the
        // recolour itself lowered them.
        s->addFizzwingCountNumber(k.items);
        s->addFizzwingCountNumberTop(k.items);
        press(Probe::pieces(*s).itemButton);
        h.seconds(0.3);
        press(Probe::pieces(*s).colourButtons[4]);  // red
        // A tap on a duck that is red already does nothing and leaves the panel open.
        tapCell(0, 2);
        // The picked colour stays armed too: the tap on the yellow duck below uses it without a
        // new pick.
        EXPECT_TRUE(s->round().itemPanelOpen);
        EXPECT_EQ(h.config().fizzwingCount, k.items);
        tapCell(0, 0);  // yellow
        EXPECT_EQ(s->duckAt(0, 0)->colour, R);
        EXPECT_EQ(h.config().fizzwingCount, k.left);
        EXPECT_EQ(itemCountShown(), k.left);
        EXPECT_EQ(topItemCountShown(), k.left);
        EXPECT_FALSE(s->round().itemPanelOpen) << "the panel closes after the recolour";
        EXPECT_EQ(s->round().itemColour, -1);
        // Lets the closing panel slide away first, as it covers the item button on its way up.
        h.seconds(0.5);
        // Of the two cases, one item less one leaves 0 and goes to the shop; three less one leaves
        // 2 and skips this part.
        if (k.left == 0) {
            press(Probe::pieces(*s).itemButton);
            EXPECT_NE(h.runningAs<FizzwingShopScene>(), nullptr) << "no item left: the shop";
            EXPECT_FALSE(s->round().itemPanelOpen);
        }
    }
}

// Without a picked colour the tap is used up by closing the panel: it neither selects the yellow
// pair nor spends an item.
TEST_F(HomeUiTest, TapOnADuckWithThePanelOpenAndNoColourClosesIt) {
    h.config().setFizzwingCount(2);
    FizzwingScene* s = scene();
    press(Probe::pieces(*s).itemButton);
    h.seconds(0.3);
    tapCell(0, 0);
    EXPECT_FALSE(s->round().itemPanelOpen);
    EXPECT_EQ(s->round().selectionCount, 0) << "the tap only closed the panel";
    EXPECT_EQ(h.config().fizzwingCount, 2);
}

TEST_F(HomeUiTest, TapOnTheItemButtonWhileThePanelSlidesUpSpendsNothing) {
    h.config().setFizzwingCount(2);
    FizzwingScene* s = scene();
    press(Probe::pieces(*s).itemButton);
    h.seconds(0.3);
    engine::Node* close = buttonIn(Probe::pieces(*s).itemPanel, "image/fizzwing_close.png", {0, 0, 140, 60});
    ASSERT_NE(close, nullptr);
    press(close);
    // 0.1 s into the slide the red button lies over the item button.
    h.seconds(0.1);
    ASSERT_TRUE(Probe::pieces(*s).itemPanel->isVisible());
    const engine::Vec2 item = harness::worldPosition(Probe::pieces(*s).itemButton);
    h.tap(item.x, item.y);
    h.frames(1);
    EXPECT_EQ(s->round().itemColour, -1) << "no colour armed with the panel closing";
    // The button states are checked besides the colour, so a button that lit up without arming
    // anything is caught too.
    EXPECT_EQ(colourButtonsSelected(), std::vector<bool>(5, false));
    EXPECT_EQ(effectCount("sounds/change_tap.mp3"), 0u);
    // Waits for the slide to end, so the board tap below meets a hidden panel.
    h.seconds(0.3);
    ASSERT_FALSE(Probe::pieces(*s).itemPanel->isVisible());
    tapCell(0, 0);  // the yellow pair: a plain selection, no recolour
    EXPECT_EQ(s->duckAt(0, 0)->colour, Y);
    EXPECT_EQ(h.config().fizzwingCount, 2);
    // Both yellows are selected, so the tap went the ordinary way and was not taken as a recolour.
    EXPECT_EQ(s->round().selectionCount, 2);
}
