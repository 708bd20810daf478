// The item shop's packs and the gold arithmetic, without a scene.
#include <gtest/gtest.h>

#include <climits>

#include "scenes/ShopRules.h"

using namespace shop;

// These tests run the purchase and addition functions on plain integers and compare the results
// with worked figures. One pins the packs' items and prices, one puts those packs through buy with
// gold and item totals around the price and at the ends of the int range, and one checks
// saturatingAdd, the clamped sum, by itself. They share no state, so their order does not matter.
TEST(ShopRules, PacksAddTheirItemsForTheirPrice) {
    EXPECT_EQ(kPackOne.items, 1);
    EXPECT_EQ(kPackOne.price, 500);
    EXPECT_EQ(kPackFive.items, 5);
    EXPECT_EQ(kPackFive.price, 2500);
    EXPECT_EQ(kPackTwenty.items, 15);  // the 20-pack adds 15
    EXPECT_EQ(kPackTwenty.price, 7500);
}

TEST(ShopRules, BuyingAPack) {
    const struct {
        int money, items;
        Pack pack;
        bool bought;
        int moneyAfter, itemsAfter;
    } cases[] = {
        {500, 0, kPackOne, true, 0, 1},  // exactly the price
        {499, 0, kPackOne, false, 499, 0},
        {7499, 4, kPackTwenty, false, 7499, 4},
        {20000, 3, kPackTwenty, true, 12500, 18},
        {2500, 7, kPackFive, true, 0, 12},
        {INT_MIN, 0, kPackOne, false, INT_MIN, 0},  // a damaged gold figure does not wrap
        {INT_MAX, INT_MAX - 2, kPackFive, true, INT_MAX - 2500, INT_MAX},  // items saturate
        {1000, -3, kPackOne, true, 500, -2},  // a damaged count is left to the arithmetic
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.money) + " gold, " + std::to_string(c.items) + " items, pack of " +
                     std::to_string(c.pack.items));
        // A refused purchase must hand back both totals unchanged: 499 gold against a price of 500
        // stays 499, with 0 items.
        const Purchase p = buy(c.money, c.items, c.pack);
        EXPECT_EQ(p.bought, c.bought);
        EXPECT_EQ(p.money, c.moneyAfter);
        EXPECT_EQ(p.items, c.itemsAfter);
    }
}

TEST(ShopRules, SaturatingAddHoldsAtTheIntRange) {
    EXPECT_EQ(saturatingAdd(8000, kRewardGold), 10000);
    // This sum would pass the limit by one and is clamped; the next lands exactly on INT_MAX, and
    // the third stops one below it, unclamped.
    EXPECT_EQ(saturatingAdd(INT_MAX - 1999, 2000), INT_MAX);
    EXPECT_EQ(saturatingAdd(INT_MAX - 2000, 2000), INT_MAX);
    EXPECT_EQ(saturatingAdd(INT_MAX - 2001, 2000), INT_MAX - 1);
    EXPECT_EQ(saturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(saturatingAdd(INT_MIN, 2000), INT_MIN + 2000);
    EXPECT_EQ(saturatingAdd(-5, 3), -2);
}
