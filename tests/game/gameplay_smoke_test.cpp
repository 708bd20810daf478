/*
 * Selects and pops a yellow pair lying on a row of lone ducks, and checks that 12 ducks become 10.
 */
#include "gameplay_fixture.h"

using namespace gameplay_test;

TEST_F(GameplayTest, Smoke) {
    open(gridOf({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "..........", "YY........", "RBRBRBRBRB"}));
    EXPECT_EQ(scene()->ducks.size(), 12u);
    tapCell(1, 0);
    EXPECT_EQ(scene()->selectionCount, 2);
    tapCell(1, 0);
    settle();
    EXPECT_EQ(scene()->ducks.size(), 10u);
}
