// The attribute upgrade rules without a scene: prices and the cap, what a row and the panel show for
// any stored level, the experience bar and the attribute-to-colour mapping.
#include <gtest/gtest.h>

#include <climits>

#include "scenes/AttributeRules.h"

using namespace attribute;

// Tables of plain inputs and expected results exercise the attribute functions without opening a
// scene. A level is both the starting point of the next price and the source of what the row and
// the panel show, so the tables run past both ends of 0 to 6, out to INT_MIN and INT_MAX. Each
// test passes its own values and leaves nothing behind for the next, so their order does not
// matter.
TEST(AttributeRules, PricesByStepAndNothingPastTheCap) {
    const struct {
        int level, price;
        bool raisable;
    } cases[] = {{0, 1000, true},  {1, 1000, true},     {2, 5000, true},    {3, 10000, true},
                 {4, 50000, true}, {5, 100000, true},   {6, 0, false},      {7, 0, false},
                 {-1, 0, false},   {INT_MIN, 0, false}, {INT_MAX, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(priceFrom(c.level), c.price) << "level " << c.level;
        EXPECT_EQ(canRaise(c.level), c.raisable) << "level " << c.level;
    }
    // The sum is 1000 + 1000 + 5000 + 10000 + 50000 + 100000. The loop stops before kMaxLevel
    // because the cap has no further step to pay for.
    int total = 0;
    for (int l = 0; l < kMaxLevel; ++l) total += priceFrom(l);
    EXPECT_EQ(total, 167000);  // one colour from 0 to 6
}

TEST(AttributeRules, GoldCoversAPriceWithoutWrapping) {
    // Having exactly the price is enough; one coin less, 4999 against 5000, is not.
    EXPECT_TRUE(covers(5000, 5000));
    EXPECT_FALSE(covers(4999, 5000));
    EXPECT_FALSE(covers(4000, 5000));
    EXPECT_FALSE(covers(INT_MIN, 1000));  // money - price would wrap to a large positive value
    EXPECT_TRUE(covers(INT_MAX, 100000));
}

TEST(AttributeRules, RowShowsOneStripAndAtMostOneButtonForAnyStoredLevel) {
    // A strip of -1 means that none is shown. The effect strip runs one behind the level strip, so
    // level 3 shows strips 3 and 2, and level 1 is the first with an effect.
    const struct {
        int level, levelStrip, effectStrip;
        bool activate, levelUp;
    } cases[] = {
        {0, 0, -1, true, false},        {1, 1, 0, false, true},
        {3, 3, 2, false, true},         {5, 5, 4, false, true},
        {6, 6, 5, false, false},        {7, 6, 5, false, false},  // damaged: shown as 6
        {INT_MAX, 6, 5, false, false},  {-1, -1, -1, false, true},
        {INT_MIN, -1, -1, false, true},
    };
    for (const auto& c : cases) {
        const Row r = rowFor(c.level);
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(r.levelStrip, c.levelStrip);
        EXPECT_EQ(r.effectStrip, c.effectStrip);
        EXPECT_EQ(r.activate, c.activate);
        EXPECT_EQ(r.levelUp, c.levelUp);
    }
}

TEST(AttributeRules, PanelShowsActivationAtZeroAndTheStepOfOneToFive) {
    EXPECT_TRUE(panelFor(0).activation);
    EXPECT_EQ(panelFor(0).step, 0);
    for (int l = 1; l <= 5; ++l) {
        EXPECT_FALSE(panelFor(l).activation);
        EXPECT_EQ(panelFor(l).step, l);
    }
    // Step 0 is also what level 0 gives, so it takes both fields, no activation and step 0, to say
    // that the panel has nothing to offer.
    for (int l : {6, 7, -1, INT_MIN}) {
        EXPECT_FALSE(panelFor(l).activation) << l;
        EXPECT_EQ(panelFor(l).step, 0) << l;
    }
}

TEST(AttributeRules, ExperienceBarFractionPercentAndPosition) {
    // The bar travels 354 from -12 to 342, with fractions cut off: a quarter gives -12 + 88.5 =
    // 76.5, so 76. The percentage is cut too, 99.5 to 99. A need of 0 counts as full.
    const struct {
        int cur, needed;
        float fraction;
        int percent, barX;
    } cases[] = {
        {50, 200, 0.25f, 25, 76},  {0, 200, 0.f, 0, -12},          {200, 200, 1.f, 100, 342},
        {300, 200, 1.f, 100, 342}, {1, 3, 1.f / 3, 33, 106},       {199, 200, 0.995f, 99, 340},
        {-50, 200, 0.f, 0, -12},   {INT_MIN, 1, 0.f, 0, -12},      {10, 0, 1.f, 100, 342},
        {0, 0, 1.f, 100, 342},     {INT_MAX, 2000, 1.f, 100, 342},
    };
    for (const auto& c : cases) {
        const ExpBar bar = expBar(c.cur, c.needed);
        SCOPED_TRACE(std::to_string(c.cur) + " of " + std::to_string(c.needed));
        EXPECT_FLOAT_EQ(bar.fraction, c.fraction);
        EXPECT_EQ(bar.percent, c.percent);
        EXPECT_EQ(bar.barX, c.barX);
    }
}

TEST(AttributeRules, AttributeNumbersMapToDuckColours) {
    // 1 red, 2 white, 3 yellow, 4 blue, 5 green; duck colours 0 yellow, 1 red, 2 blue, 3 green, 4 white.
    const int colours[] = {-1, 1, 4, 0, 2, 3, -1};
    // Attribute numbers start at 1, so 0 and 6 lie just outside and must give -1 instead of a
    // colour.
    for (int a = 0; a <= 6; ++a) EXPECT_EQ(colourOf(a), colours[a]) << "attribute " << a;
    EXPECT_EQ(scoreBonusFor(15), 30);
}
