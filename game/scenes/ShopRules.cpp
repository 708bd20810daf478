#include "scenes/ShopRules.h"

#include <climits>

namespace shop {

int saturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

Purchase buy(int money, int items, Pack pack) {
    Purchase p{false, money, items};
    // Compared rather than subtracted first: a damaged, very negative gold figure must not wrap.
    if (money < pack.price) return p;
    p.bought = true;
    p.money = money - pack.price;
    p.items = saturatingAdd(items, pack.items);
    return p;
}

}  // namespace shop
