// Dialogs over dialogs: where a dialog opens over another, nothing of the lower one may stay on show
// at full strength around the upper one's picture. Every point the lower dialog draws must be under
// the upper dialog: its opaque picture, or the veil it lays over the rest of the screen (at least
// half opaque). Measured on the quads the real scenes draw, against the generated pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawn_pictures.h"
#include "gameplay_fixture.h"
#include "progress_helpers.h"
#include "scene_probe.h"
#include "scenes/AttributeScene.h"

namespace {

/// Design points (on a 4-point grid) where `lower`'s subtree draws at least half opaque and no quad
/// of `upper`'s subtree drawn after it is at least half opaque; some are named in `where`.
int unveiled(GameHarness& h, const engine::Node* lower, const engine::Node* upper, std::string& where) {
    const std::vector<drawn::Quad> quads = drawn::nextFrame(h);
    int count = 0;
    for (float y = 2; y < 1136; y += 4)
        for (float x = 2; x < 640; x += 4) {
            const engine::Vec2 p{x, y};
            int lastLower = -1;
            for (size_t i = 0; i < quads.size(); ++i)
                if (drawn::within(quads[i].source, lower) && drawn::opacityAt(quads[i], p) >= 0.5f)
                    lastLower = int(i);
            if (lastLower < 0) continue;
            bool veiled = false;
            for (size_t i = size_t(lastLower) + 1; i < quads.size() && !veiled; ++i)
                veiled = drawn::within(quads[i].source, upper) && drawn::opacityAt(quads[i], p) >= 0.5f;
            if (veiled) continue;
            // Name a few points, of the pictures that are not the lower dialog's whole-screen ground.
            const drawn::Quad& q = quads[size_t(lastLower)];
            ++count;
            if (q.size.width < 640 && where.size() < 200)
                where += " " + q.path + " (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")";
        }
    return count;
}

class DialogStack : public gameplay_test::GameplayTest {};

TEST_F(DialogStack, TheLeaveQuestionVeilsTheHomeMenu) {
    open(gameplay_test::noPairs());
    DisplayPieces& s = FizzwingSceneProbe::pieces(*scene());
    h.tap(62, 1088);  // the home button
    h.seconds(0.5);
    h.tap(320, 368);  // the home menu's leave button
    h.seconds(0.5);
    ASSERT_TRUE(s.homeMenu->isVisible());
    ASSERT_TRUE(s.homePopup->isVisible());
    std::string where;
    EXPECT_EQ(unveiled(h, s.homeMenu, s.homePopup, where), 0) << "the home menu shows at" << where;

    // Back to the menu alone: the veil goes with the question.
    h.tap(434, 398);  // Stay
    h.seconds(0.5);
    ASSERT_FALSE(s.homePopup->isVisible());
    const std::vector<drawn::Quad> quads = drawn::nextFrame(h);
    for (const drawn::Quad& q : quads) EXPECT_FALSE(drawn::within(q.source, s.homePopup)) << q.path;
}

TEST(DialogStackScreens, TheShortGoldPanelVeilsTheUpgradePanel) {
    GameHarness::Options o;
    o.store = {{"is_existed", 1}, {"money", 4000}, {"white_level_count", 2}};
    GameHarness h(o);
    auto* s = progresstest::openScene<AttributeScene>(h);
    ASSERT_NE(s, nullptr);
    const engine::Vec2 levelUp = harness::worldPosition(s->levelUpMenus[AttributeScene::WhiteRow]);
    h.tap(levelUp.x, levelUp.y);
    h.tap(204, 380);  // OK, short of the 5000
    h.seconds(0.2);
    ASSERT_TRUE(s->upgradePanel->isVisible());
    ASSERT_TRUE(s->noGoldPanel->isVisible());
    std::string where;
    EXPECT_EQ(unveiled(h, s->upgradePanel, s->noGoldPanel, where), 0)
        << "the upgrade panel shows at" << where;
}

}  // namespace
