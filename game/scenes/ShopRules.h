// The rules of the item shop, apart from the scene: its three packs and what buying one does to gold
// and items. Gold and item counts saturate at the int range instead of wrapping around.
#pragma once

namespace shop {

struct Pack {
    int items;  // recolour items added
    int price;  // gold
};
constexpr Pack kPackOne{1, 500};
constexpr Pack kPackFive{5, 2500};
// Known as the 20-pack, but it adds 15 items.
constexpr Pack kPackTwenty{15, 7500};

/// Gold a rewarded video pays.
constexpr int kRewardGold = 2000;

/// a + b, held at INT_MAX / INT_MIN instead of wrapping.
int saturatingAdd(int a, int b);

struct Purchase {
    bool bought = false;  // false: the gold does not cover the price; nothing changes
    int money = 0;
    int items = 0;
};
/// The gold and item count after buying `pack` with `money` gold and `items` items.
Purchase buy(int money, int items, Pack pack);

}  // namespace shop
