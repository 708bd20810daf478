// The world builder's colours and refills, a duck's rebuild and idle animation, the round intro and
// the banner placement, and the dev hooks' refusals.
#include <box2d/box2d.h>

#include <algorithm>

#include "board/Helper.h"
#include "board/WorldElement.h"
#include "game/scene_probe.h"
#include "gameplay_fixture.h"
#include "services/PluginCalls.h"

using namespace gameplay_test;

namespace {
using Probe = FizzwingSceneProbe;

std::array<int, 5> colourCounts(const WorldElement& w) {
    std::array<int, 5> n{};
    for (int c : w.colours) ++n[size_t(c)];
    return n;
}

}  // namespace

TEST(Helper, UnitConversions) {
    EXPECT_EQ(Helper::toPixels({3.5f, 0.f}).x, 112.f);
    EXPECT_EQ(Helper::toPixels({3.5f, 0.f}).x * 2.f, 224.f) << "drawn at twice the board position";
    EXPECT_EQ(Helper::toMeters(112.f, 64.f).x, 3.5f);
    EXPECT_EQ(Helper::toMeters({112.f, 64.f}).y, 2.f);
}

TEST_F(GameplayTest, BuilderColoursBySameColourCount) {
    ASSERT_TRUE(devhooks::openLevel(1, 1));
    struct Case {
        int n;
        int c0Count;  // ducks of the random colour c0 (all others: the rest spread by index)
    } cases[] = {{0, 22}, {30, 46}, {110, 110}, {500, 110}, {-7, 22}};
    for (const Case& k : cases) {
        h.config().sameColorCounts[0][0] = k.n;  // map 1, round 1
        WorldElement w;
        w.AddBackground(nullptr);
        const auto counts = colourCounts(w);
        EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), k.c0Count) << "n = " << k.n;
        if (k.n == 0) {
            for (int c : counts) EXPECT_EQ(c, 22);
        }
        if (k.n == 30) {
            const int c0 = w.colours[0];
            for (int c = 0; c < 5; ++c) EXPECT_EQ(counts[size_t(c)], c == c0 ? 46 : 16) << "colour " << c;
        }
        w.Shuffle();
        EXPECT_EQ(colourCounts(w), counts) << "shuffling keeps the counts";
    }
}

TEST_F(GameplayTest, GreenRefillDropsOneDuckOnEveryColumnNotFull) {
    // Column 0 full, column 1 four ducks, column 2 empty, the others one duck.
    devhooks::Grid g =
        gridOf({"R.........", "B.........", "R.........", "B.........", "R.........", "B.........",
                "R.........", "BB........", "RR........", "BB........", "RR.BRBRBRB"});
    open(g);
    Probe::round(*scene()).greenSkillColour = board::Green;
    const size_t before = scene()->liveDucks().size();
    Probe::worldElement(*scene())->AddNewDucks(Probe::world(*scene()), 1);
    EXPECT_EQ(scene()->liveDucks().size(), before + 9);
    EXPECT_EQ(Probe::worldElement(*scene())->refillCount, 21);
    EXPECT_EQ(scene()->duckAt(10, 0)->colour, board::Red) << "the full column gets nothing";
    for (auto [r, c] : {std::pair{4, 1}, {0, 2}, {1, 5}, {1, 9}}) {
        DuckNode* d = scene()->duckAt(r, c);
        ASSERT_NE(d, nullptr) << r << ", " << c;
        EXPECT_EQ(d->colour, board::Green);
        EXPECT_EQ(d->zBase, 21);
        EXPECT_FLOAT_EQ(d->verticalSpeed, 8.f);
        EXPECT_FALSE(d->landingSound);
        EXPECT_EQ(d->boardPosition(), engine::Vec2(float(2 * (32 * c + 16)), 1400.f))
            << "dropped from high above";
    }
    settle();
    EXPECT_EQ(scene()->duckAt(4, 1)->boardPosition().y, float(32 * 4 + 16 + 55));
}

TEST_F(GameplayTest, RecolourRebuildsBodyAndSprites) {
    open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "..........", "YY........", "RBRBRBRBRB"}));
    DuckNode* duck = scene()->duckAt(0, 0);
    engine::Ptr<engine::Sprite> oldIdle(duck->idleSprite);
    const int items = h.config().fizzwingCount;
    const int bodies = Probe::world(*scene())->GetBodyCount();
    duck->ChangeDuck(board::Blue, true);
    EXPECT_EQ(oldIdle->getParent(), nullptr) << "the old sprites left the scene";
    EXPECT_NE(duck->idleSprite, oldIdle.get());
    EXPECT_EQ(duck->idleSprite->getParent(), scene());
    EXPECT_EQ(Probe::world(*scene())->GetBodyCount(), bodies) << "one body replaced by one";
    EXPECT_NE(duck->body, nullptr);
    EXPECT_EQ(duck->colour, board::Blue);
    EXPECT_EQ(duck->boardPosition(), engine::Vec2(16.f, 71.f));
    EXPECT_EQ(h.config().fizzwingCount, items) << "a skill recolour costs no item";
    h.frames(1);
    EXPECT_EQ(duck->boardPosition().y, 81.f) << "lifted by 10 for the recolour effect";
    settle();
    EXPECT_EQ(duck->boardPosition().y, 71.f);
    EXPECT_EQ(countEffect("sounds/change_color.mp3"), 1u);
}

TEST_F(GameplayTest, IdleAnimationLengthsByColour) {
    open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "..........", "GBGBGBGBGB", "GBGBGBGBGB"}));
    struct Case {
        int column;
        double seconds;  // frames x 0.1 s
    } cases[] = {{0, 2.1}, {1, 0.8}};
    for (const Case& k : cases) {
        DuckNode* d = scene()->duckAt(0, k.column);
        d->idleSprite->stopAllActions();
        d->PlayIdleAnim();
        h.seconds(k.seconds - 0.05);
        EXPECT_EQ(d->idleSprite->getNumberOfRunningActions(), 1u) << "column " << k.column;
        h.seconds(0.1);
        EXPECT_EQ(d->idleSprite->getNumberOfRunningActions(), 0u) << "column " << k.column;
    }
}

TEST_F(GameplayTest, RedDucksStartOnIdleFrameZeroOrFive) {
    devhooks::Grid g{};
    for (auto& row : g) row.fill(board::Red);
    g[0][0] = board::Blue;
    open(g);
    int frame0 = 0, frame5 = 0;
    for (DuckNode* d : scene()->liveDucks()) {
        const float x = d->idleSprite->getTextureRect().origin.x;
        if (d->colour != board::Red) {
            EXPECT_EQ(x, 0.f);
            continue;
        }
        ASSERT_TRUE(x == 0.f || x == 320.f) << x;
        (x == 0.f ? frame0 : frame5)++;
    }
    EXPECT_GT(frame0, 20);
    EXPECT_GT(frame5, 20);
}

TEST_F(GameplayTest, IntroShowsRoundAndTargetThenStartsTheBoard) {
    ASSERT_TRUE(devhooks::openLevel(1, 1));
    h.frames(1);
    FizzwingScene* s = scene();
    EXPECT_EQ(Probe::pieces(*s).stageText1->getChildrenCount(), 1u) << "round 1";
    EXPECT_EQ(Probe::pieces(*s).stageText2->getChildrenCount(), 4u) << "target 1000";
    EXPECT_EQ(countEffect("sounds/readygo.mp3"), 1u);
    h.seconds(1.0);
    EXPECT_EQ(Probe::pieces(*s).stageText1->getPosition(), engine::Vec2(320, 614)) << "settled in the middle";
    EXPECT_FALSE(s->round().boardActive);
    runUntil([&] { return s->round().boardActive; }, 200);
    EXPECT_EQ(Probe::pieces(*s).stageText1->getPosition(), engine::Vec2(-630, 614));
    EXPECT_EQ(Probe::pieces(*s).stageText2->getPosition(), engine::Vec2(-680, 542));
    EXPECT_EQ(h.ads().shownBanner, plugin::bannerForProfile(h.config().screenProfile));
}

TEST_F(GameplayTest, BannerPlacementByScreenProfile) {
    ASSERT_TRUE(devhooks::openLevel(1, 1));
    struct Case {
        int profile;
        const char* banner;
    } cases[] = {{1, "banner"}, {2, "banner1"}, {4, "banner3"}, {7, "banner6"}, {0, "banner"}, {8, "banner"}};
    for (const Case& k : cases) {
        h.config().screenProfile = k.profile;
        Probe::showBannerAd(*scene());
        EXPECT_EQ(h.ads().shownBanner, k.banner) << "profile " << k.profile;
    }
}

TEST(DevHooks, RefuseWithoutAScene) {
    GameHarness h;
    EXPECT_FALSE(devhooks::setNextBoard(noPairs())) << "no gameplay scene yet";
    EXPECT_FALSE(devhooks::openLevel(0, 1));
    EXPECT_FALSE(devhooks::openLevel(6, 1));
    EXPECT_FALSE(devhooks::openLevel(1, 21));
    EXPECT_TRUE(devhooks::openLevel(5, 20));
    EXPECT_EQ(h.config().currBigLevel, 5);
    EXPECT_EQ(h.config().currLevel, 20);
}
