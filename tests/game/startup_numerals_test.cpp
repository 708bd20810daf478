// Digit-sprite numerals: the placer's cells and positions, and the composers' layouts.
#include <gtest/gtest.h>

#include "harness.h"
#include "ui/Numerals.h"

using numerals::Glyphs;
using numerals::Layout;

namespace {

// One drawn glyph as the tests compare it: the cell's x in its strip and the half-point position.
struct Drawn {
    // The left edge of the texture cell tells which digit is shown: in a strip starting at 0 with
    // cells 26 wide, 78 means digit 3.
    float cellX;
    float x, y;
    // Comparison is exact, without a tolerance. It works because the expected positions are small
    // whole numbers, which a float holds exactly even after doubling and halving.
    bool operator==(const Drawn&) const = default;
};

// GoogleTest prints values through this operator, so a mismatch lists cells and positions and not
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Drawn& d) {
    return os << "{cell x " << d.cellX << " at " << d.x << "," << d.y << "}";
}

// Turns the holder's sprites into comparable values, in child order, so a test also notices glyphs
// added in another order. Positions are halved to undo the doubling done by the placer; children
// that are not sprites are skipped.
std::vector<Drawn> drawn(engine::Node* holder) {
    std::vector<Drawn> out;
    for (engine::Node* n : holder->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        if (!s) continue;
        out.push_back({s->getTextureRect().origin.x, s->getPositionX() / 2, s->getPositionY() / 2});
    }
    return out;
}

// Expected glyphs of a strip starting at x0 with cells w wide: digits at the given x, all at y.
std::vector<Drawn> expect(float x0, float w, std::vector<int> digits, std::vector<float> xs, float y) {
    std::vector<Drawn> out;
    // The loop runs over the digits and reads xs at the same index, so both lists need the same
    // length. With x0 1124 and w 20, digit 7 is expected at cell x 1124 + 7 * 20 = 1264.
    for (size_t i = 0; i < digits.size(); ++i) out.push_back({x0 + w * float(digits[i]), xs[i], y});
    return out;
}

// Member order matters: the harness is built before the holder node and destroyed after it, so the
// node exists only while the harness does.
class Numerals : public ::testing::Test {
  protected:
    GameHarness h;
    engine::Ptr<engine::Node> holder{engine::Node::create()};
};

}  // namespace

TEST_F(Numerals, PlacerCutsTheCellAndDoublesThePosition) {
    engine::Sprite* s = numerals::placeDigit(Glyphs::Shop_Money, holder.get(), 3, {10, 20});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getImagePath(), "image/shop_btn.png");
    // Digit 3 in a strip of cells 26 wide begins at 3 * 26 = 78.
    EXPECT_EQ(s->getTextureRect(), engine::Rect(78, 0, 26, 38));
    EXPECT_EQ(s->getPosition(), engine::Vec2(20, 40));
    EXPECT_EQ(s->getLocalZOrder(), 0);
    EXPECT_EQ(s->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getScale(), 1.f);
    EXPECT_EQ(s->getParent(), holder.get());

    // A negative digit yields no sprite and adds no child, so the holder still has the one from
    // above. Callers have to expect a null result.
    EXPECT_EQ(numerals::placeDigit(Glyphs::Shop_Money, holder.get(), -1, {0, 0}), nullptr);
    EXPECT_EQ(holder->getChildrenCount(), 1u);
}

TEST_F(Numerals, CellRulesOfTheGlyphSets) {
    struct Case {
        Glyphs g;
        int digit;
        engine::Rect cell;
    };
    // Limits differ between sets, so they cannot share one rule. For 25, the experience set stops
    // at its separator, cell 10. The level percent set reserves cell 10 for the percent sign and
    // sends 11 back to cell 9, at 9 * 16 = 144, so that an oversized digit never shows as a
    // percent sign.
    const Case cases[] = {
        {Glyphs::Shop_Money, 12, {234, 0, 26, 38}},                  // above 9: cell 9
        {Glyphs::Summary_Summary, 8, {996, 662, 62, 86}},            // evenly spaced up to 8
        {Glyphs::Summary_Summary, 9, {1056, 662, 62, 86}},           // but cell 9 sits at 1056
        {Glyphs::Attribute_Exp, 10, {120, 148, 12, 16}},             // the separator cell
        {Glyphs::Attribute_Exp, 25, {120, 148, 12, 16}},             // min(digit, 10)
        {Glyphs::Attribute_LevelExpPercent, 10, {160, 92, 16, 20}},  // the percent cell
        {Glyphs::Attribute_LevelExpPercent, 11, {144, 92, 16, 20}},  // above 10: cell 9
        {Glyphs::SelectMap_Money, 4, {1272, 58, 26, 38}},
        {Glyphs::Fizzwing_MissionBigLevel, 1, {32, 520, 32, 42}},
        {Glyphs::Fizzwing_ComboNew, 2, {64, 86, 32, 42}},
        {Glyphs::SelectLevel_SmallLevelCoin, 0, {0, 672, 28, 36}},
    };
    for (const Case& c : cases) {
        engine::Sprite* s = numerals::placeDigit(c.g, holder.get(), c.digit, {0, 0});
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getTextureRect(), c.cell) << int(c.g) << " digit " << c.digit;
    }
    // The delimiter is a single glyph and takes no digit, hence the separate call.
    engine::Sprite* slash = numerals::placeGlyph(Glyphs::SelectMap_Delimiter, holder.get(), {1, 2});
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(slash->getTextureRect(), engine::Rect(1308, 0, 14, 18));
    EXPECT_EQ(slash->getImagePath(), "image/map_icon.png");
}

TEST_F(Numerals, ComposersDrawEachDigitCountAtItsPositions) {
    struct Case {
        const char* what;
        Layout layout;
        int value;
        std::vector<Drawn> want;
    };
    // Positions are listed one by one because the spacing is not always even: 1205 is drawn at 33,
    // 44, 56 and 67. Values with too many digits follow the layout's own rule. Gold of 10 000 000
    // becomes 999, a six-digit combo becomes 99999, and a fizzwing count of 1500 becomes 999 while
    // 10 000 draws nothing.
    const Case cases[] = {
        {"gold 0", Layout::ShopMoney, 0, expect(0, 26, {0}, {50}, 15)},
        {"gold 9 999 999", Layout::ShopMoney, 9999999,
         expect(0, 26, {9, 9, 9, 9, 9, 9, 9}, {17, 28, 39, 50, 61, 72, 83}, 15)},
        {"gold 10 000 000", Layout::ShopMoney, 10000000, expect(0, 26, {9, 9, 9}, {31, 50, 69}, 15)},
        {"gold 1 205", Layout::ShopMoney, 1205, expect(0, 26, {1, 2, 0, 5}, {33, 44, 56, 67}, 15)},
        {"map gold 6 digits", Layout::MapLevelMoney, 123456,
         expect(0, 26, {1, 2, 3, 4, 5, 6}, {22, 33, 44, 56, 67, 78}, 15)},
        {"attribute gold 4 digits", Layout::AttributeMoney, 8000,
         expect(0, 26, {8, 0, 0, 0}, {34, 45, 56, 67}, 15)},
        {"total 3 digits", Layout::Total, 305, expect(0, 24, {3, 0, 5}, {65, 75, 85}, 15)},
        {"total 7 digits", Layout::Total, 1000000,
         expect(0, 24, {1, 0, 0, 0, 0, 0, 0}, {45, 55, 65, 75, 85, 95, 105}, 15)},
        {"tishi 123 456", Layout::TishiScore, 123456,
         expect(0, 28, {1, 2, 3, 4, 5, 6}, {-35, -21, -7, 7, 21, 35}, 0)},
        {"tishi2 5 digits", Layout::TishiScore2, 12345,
         expect(0, 28, {1, 2, 3, 4, 5}, {-24, -16, -4, 8, 20}, 0)},
        {"tishi2 6 digits", Layout::TishiScore2, 123456,
         expect(0, 28, {1, 2, 3, 4, 5, 6}, {-35, -21, -7, 7, 21, 35}, 0)},
        {"attribute exp 123", Layout::AttributeExp, 123, expect(0, 12, {1, 2, 3}, {50, 55, 60}, 15)},
        {"target left-aligned", Layout::TargetScore, 4500, expect(0, 18, {4, 5, 0, 0}, {30, 38, 46, 54}, 11)},
        {"summary total 7 digits", Layout::SummaryTotalScore, 7654321,
         expect(1124, 20, {7, 6, 5, 4, 3, 2, 1}, {-22, -13, -4, 5, 14, 23, 32}, 11)},
        {"summary total overflow", Layout::SummaryTotalScore, 12345678,
         expect(1124, 20, {9, 9, 9}, {23, 32, 41}, 11)},
        {"summary level right-aligned", Layout::SummaryLevel, 75, expect(1124, 20, {7, 5}, {23, 32}, 11)},
        {"summary level overflow", Layout::SummaryLevel, 10000,
         expect(1124, 20, {9, 9, 9}, {21, 32, 43}, 11)},
        {"fizzwing count 1 500", Layout::FizzwingCount, 1500, expect(0, 18, {9, 9, 9}, {-9, 0, 9}, 17)},
        {"fizzwing count 10 000", Layout::FizzwingCount, 10000, {}},
        {"fizzwing count 42", Layout::FizzwingCount, 42, expect(0, 18, {4, 2}, {-5, 4}, 17)},
        {"fizzwing top 10 000", Layout::FizzwingCountTop, 10000, expect(0, 18, {9, 9, 9}, {6, 15, 24}, 15)},
        {"combo 6 digits", Layout::ComboNew, 125000, expect(0, 32, {9, 9, 9, 9, 9}, {2, 16, 30, 44, 58}, 11)},
        {"combo big 12 500", Layout::ComboNewBig, 12500,
         expect(0, 66, {1, 2, 5, 0, 0}, {13, 44, 75, 106, 137}, 22)},
        {"role rank 4 digits", Layout::RoleRank, 1000, {}},
        {"stage level 3 digits", Layout::StateLevelLevel, 100, expect(0, 36, {1, 0, 0}, {32, 50, 68}, 15)},
        {"mission big level", Layout::MissionBigLevel, 12, expect(0, 32, {1, 2}, {42, 58}, 15)},
        {"bonus duck 6 digits", Layout::BonusDuck, 100000,
         expect(0, 36, {1, 0, 0, 0, 0, 0}, {-8, 7, 22, 37, 52, 67}, 10)},
        {"pass level 4 digits", Layout::PassLevel, 2024, expect(0, 50, {2, 0, 2, 4}, {33, 44, 56, 67}, 15)},
        {"exp level percent overflow", Layout::ExpLevelExpPercent, 10000,
         expect(1360, 20, {9, 9, 9}, {-6, 5, 16}, 11)},
        {"attribute percent", Layout::AttributePercent, 35, expect(0, 20, {3, 5}, {49, 58}, 15)},
        {"cur level 3 digits", Layout::CurLevel, 100, {}},
    };
    // All cases share one holder, so each composer must first remove the glyphs of the case before
    // it. This is also what gives meaning to the cases that expect an empty list.
    for (const Case& c : cases) {
        numerals::compose(c.layout, holder.get(), c.value);
        EXPECT_EQ(drawn(holder.get()), c.want) << c.what;
    }
}

TEST_F(Numerals, TrailingSeparatorAndPercentCells) {
    numerals::compose(Layout::AttributeCurExp, holder.get(), 123);
    // The last entry is cell 10, the separator, drawn after the digits. The final digit stays at
    // 45 and the separator at 52 whatever the length; longer numbers grow to the left in steps of
    // 5.
    EXPECT_EQ(drawn(holder.get()), expect(0, 12, {1, 2, 3, 10}, {35, 40, 45, 52}, 15));
    numerals::compose(Layout::AttributeCurExp, holder.get(), 1234567);
    EXPECT_EQ(drawn(holder.get()),
              expect(0, 12, {1, 2, 3, 4, 5, 6, 7, 10}, {15, 20, 25, 30, 35, 40, 45, 52}, 15));
    // Eight digits never happen; the display still keeps to the holder and ends with the separator.
    numerals::compose(Layout::AttributeCurExp, holder.get(), 12345678);
    EXPECT_EQ(drawn(holder.get()), expect(0, 12, {9, 9, 9, 10}, {35, 40, 45, 52}, 15));

    numerals::compose(Layout::AttributeExpPercent, holder.get(), 45);
    EXPECT_EQ(drawn(holder.get()), expect(0, 16, {4, 5, 10}, {36, 43, 52}, 10));
    // Four digits are too many for this layout. It draws nothing, not even the percent sign, and
    // the glyphs of 45 are removed.
    numerals::compose(Layout::AttributeExpPercent, holder.get(), 1000);
    EXPECT_TRUE(drawn(holder.get()).empty());
}

TEST_F(Numerals, NegativeValuesLeaveTheHolderAndHidingLayoutsHideIt) {
    numerals::compose(Layout::ShopMoney, holder.get(), 7);
    // A negative value returns before the holder is cleared, so the 7 stays. Zero is an ordinary
    // value and would replace it with a 0.
    numerals::compose(Layout::ShopMoney, holder.get(), -1);
    EXPECT_EQ(drawn(holder.get()), expect(0, 26, {7}, {50}, 15));
    EXPECT_TRUE(holder->isVisible());

    // The hiding layout handles a negative value in another way: it removes the 7 that is still
    // there and makes the holder invisible.
    numerals::compose(Layout::MissionHiding, holder.get(), -1);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_FALSE(holder->isVisible());
    // A later valid value has to make the holder visible again, or a counter hidden once would
    // stay hidden.
    numerals::compose(Layout::MissionHiding, holder.get(), 5);
    EXPECT_TRUE(holder->isVisible());
    EXPECT_EQ(drawn(holder.get()), expect(0, 16, {5}, {50}, 15));

    // The non-hiding mission layout never changes visibility.
    holder->setVisible(false);
    // The digit may be drawn, but showing the holder remains the caller's task with this layout.
    numerals::compose(Layout::Mission, holder.get(), 3);
    EXPECT_FALSE(holder->isVisible());
}

TEST_F(Numerals, ComposersReplaceExceptTheLevelButtonsAndTheMapFraction) {
    numerals::compose(Layout::CurScore, holder.get(), 120);
    numerals::compose(Layout::CurScore, holder.get(), 5);
    // Only the 5 is left; the three glyphs of 120 are gone.
    EXPECT_EQ(drawn(holder.get()), expect(0, 38, {5}, {50}, 15));

    engine::Ptr<engine::Node> button{engine::Node::create()};
    numerals::compose(Layout::LevelButton, Glyphs::SelectLevel_SmallLevel, button.get(), 12);
    // Level buttons keep what they hold, so the second call adds to the first: digits 1 and 2 at 7
    // and 21, then 3 at 14. Calling it again to refresh a button would pile up glyphs unless the
    // caller empties the button first.
    numerals::compose(Layout::LevelButton, Glyphs::SelectLevel_SmallLevelPass, button.get(), 3);
    EXPECT_EQ(drawn(button.get()), (std::vector<Drawn>{{28, 7, 9}, {56, 21, 9}, {84, 14, 9}}));

    engine::Ptr<engine::Node> fraction{engine::Node::create()};
    // This digit at the origin is a witness: it must still be the first child after the fraction
    // has been drawn.
    numerals::placeDigit(Glyphs::SelectMap_CurBigLevel, fraction.get(), 0, {0, 0});
    // Draws 3, the delimiter and 12 from left to right. Cells are 14 wide from 1168, so digit 3
    // sits at 1168 + 42, and the delimiter cell at 1308 follows directly after digit 9.
    numerals::composeBigLevel(fraction.get(), 3, 12);
    EXPECT_EQ(drawn(fraction.get()), (std::vector<Drawn>{{1168, 0, 0},
                                                         {1168 + 3 * 14, 44, 15},
                                                         {1308, 50, 15},
                                                         {1168 + 14, 56, 15},
                                                         {1168 + 2 * 14, 63, 15}}));
    engine::Ptr<engine::Node> twoDigits{engine::Node::create()};
    // Each number has a fixed place for its last digit, 44 on the left and 63 on the right, so the
    // 2 of 20 moves out to 37 and a single 5 stays at 63.
    numerals::composeBigLevel(twoDigits.get(), 20, 5);
    EXPECT_EQ(drawn(twoDigits.get()),
              (std::vector<Drawn>{
                  {1168 + 2 * 14, 37, 15}, {1168, 44, 15}, {1308, 50, 15}, {1168 + 5 * 14, 63, 15}}));
}

TEST_F(Numerals, EveryLayoutHasGlyphsAndDrawsZero) {
    // Casting the counter relies on the layouts being numbered from 0 without gaps up to Count, so
    // a new layout is covered as soon as it stands before Count.
    for (int l = 0; l < int(Layout::Count); ++l) {
        Glyphs g = numerals::defaultGlyphs(Layout(l));
        EXPECT_LT(int(g), int(Glyphs::Count)) << l;
        // A new node for each layout keeps the child count honest, since some layouts add to the
        // glyphs already there.
        engine::Ptr<engine::Node> box{engine::Node::create()};
        numerals::compose(Layout(l), box.get(), 0);
        // At least one and not exactly one, because layouts with a separator or percent sign draw
        // more than the digit 0.
        EXPECT_GE(box->getChildrenCount(), 1u) << "layout " << l;
    }
    numerals::compose(Layout::ShopMoney, nullptr, 5);  // no holder: nothing happens
}
