// The digit placer and the composer, driven by two tables: the glyph sets (image strips) and the
// layouts (positions by digit count, what a longer number shows).
#include "ui/Numerals.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace numerals {
namespace {

// Each rule keeps the chosen index inside the strips that use it, which matters because place()
// indexes the cell table without a check.
enum class CellRule {
    UpToNine,       // cell min(digit, 9)
    UpToTen,        // 11 cells: cell min(digit, 10), cell 10 is the separator
    PercentOrNine,  // 11 cells: 0..10 select that cell (10 is the percent sign), above 10 cell 9
    Single,         // one glyph, no digit
};

// Cells follow one another to the right without gaps, so cell i starts at x0 + i * w; only cell 9
// can be moved on its own.
struct GlyphSpec {
    const char* image;
    float x0, y0, w, h;  // cell 0, pixels from the image's top-left
    int cells = 10;
    CellRule rule = CellRule::UpToNine;
    float cell9X = -1;  // where the strip is not evenly spaced: cell 9's x, or -1
};

// Indexed by the numeric value of Glyphs, so the rows must stay in the enum's order. A row too
// many fails to compile, but a missing last row would quietly leave a null image name.
constexpr std::array<GlyphSpec, size_t(Glyphs::Count)> kGlyphs = {{
    {"image/map_stage.png", 0, 0, 28, 36},                                   // SelectLevel_SmallLevelPass
    {"image/map_stage.png", 0, 36, 28, 36},                                  // SelectLevel_SmallLevel
    {"image/map_stage.png", 0, 672, 28, 36},                                 // SelectLevel_SmallLevelCoin
    {"image/goldnum.png", 0, 58, 26, 38},                                    // SelectLevel_Money
    {"image/goldnum.png", 0, 24, 24, 34},                                    // SelectLevel_Total
    {"image/map_icon.png", 1168, 58, 26, 38},                                // SelectMap_Money
    {"image/map_icon.png", 1168, 24, 24, 34},                                // SelectMap_Total
    {"image/map_icon.png", 1168, 0, 14, 18},                                 // SelectMap_CurBigLevel
    {"image/map_icon.png", 1308, 0, 14, 18, 1, CellRule::Single},            // SelectMap_Delimiter
    {"image/numbonus.png", 0, 0, 36, 48},                                    // StateLevel_Bonus
    {"image/mission_text.png", 0, 0, 16, 22},                                // StateLevel_Mission
    {"image/summary1.png", 500, 662, 62, 86, 10, CellRule::UpToNine, 1056},  // Summary_Summary
    {"image/summary1.png", 1120, 744, 36, 50},                               // Summary_Gold
    {"image/summary1.png", 1124, 682, 20, 28},                               // Summary_Level
    {"image/summary1.png", 500, 748, 54, 72},                                // Summary_Exp
    {"image/summary1.png", 1120, 712, 24, 32},                               // Summary_ExpLevel
    {"image/summary1.png", 1360, 712, 20, 28},                               // Summary_ExpLevelPercent
    {"image/summary1.png", 0, 682, 50, 72},                                  // Summary_PassLevel
    {"image/summary1.png", 1120, 652, 20, 26},                               // Summary_SmallLevel
    {"image/number_small.png", 0, 0, 18, 22},                                // Fizzwing_Small
    {"image/number_big.png", 0, 0, 38, 46},                                  // Fizzwing_Big
    {"image/numtishi.png", 0, 0, 28, 40},                                    // Fizzwing_Tishi
    {"image/fizzwing_num.png", 0, 0, 18, 22},                                // Fizzwing_Fizzwing
    {"image/numbonus.png", 0, 0, 36, 48},                                    // Fizzwing_Bonus
    {"image/home.png", 0, 520, 32, 42},                                      // Fizzwing_MissionBigLevel
    {"image/mission_text.png", 0, 0, 16, 22},                                // Fizzwing_Mission
    {"image/num_combo_new.png", 0, 0, 66, 86},                               // Fizzwing_ComboNewBig
    {"image/num_combo_new.png", 0, 86, 32, 42},                              // Fizzwing_ComboNew
    {"image/attribute1.png", 0, 0, 48, 66},                                  // Attribute_AttributeLevel
    {"image/goldnum.png", 0, 58, 26, 38},                                    // Attribute_Money
    {"image/attribute1.png", 0, 148, 12, 16, 11, CellRule::UpToTen},         // Attribute_Exp
    {"image/attribute1.png", 0, 66, 20, 26},                                 // Attribute_LevelExpAddtion
    {"image/attribute1.png", 0, 92, 16, 20, 11, CellRule::PercentOrNine},    // Attribute_LevelExpPercent
    {"image/shop_btn.png", 0, 0, 26, 38},                                    // Shop_Money
    {"image/shop_btn.png", 0, 0, 26, 38},                                    // FizzwingShop_Money
    {"image/goldnum.png", 0, 24, 24, 34},                                    // FizzwingShop_Total
}};

// Ten digits plus one extra glyph. A spec with more cells than this would make cellsOf write past
// the end of the table.
constexpr int kMaxCells = 11;
using CellTable = std::array<engine::Rect, kMaxCells>;

// Built on the first use of each set and kept, so a redraw only allocates its sprites.
const CellTable& cellsOf(Glyphs g) {
    // A slot is filled once and never reset, so the reference handed back stays good for the rest
    // of the run. The index has no check of its own; callers turn away Glyphs::Count first.
    static std::array<std::optional<CellTable>, size_t(Glyphs::Count)> built;
    auto& slot = built[size_t(g)];
    if (!slot) {
        const GlyphSpec& s = kGlyphs[size_t(g)];
        CellTable t{};
        // Summary_Gold's cell 3, for example, starts at 1120 + 3 * 36 = 1228. Entries past s.cells
        // stay empty rectangles.
        for (int i = 0; i < s.cells; ++i) t[i] = engine::Rect(s.x0 + float(i) * s.w, s.y0, s.w, s.h);
        // Must follow the loop, which would otherwise overwrite it. For Summary_Summary even
        // spacing would put cell 9 at 500 + 9 * 62 = 1058, while the spec says 1056.
        if (s.cell9X >= 0) t[9].origin.x = s.cell9X;
        slot = t;
    }
    return *slot;
}

// Bounds only the upper end, so the digit must not be negative. A digit of 12 gives cell 9 under
// UpToNine, cell 10 under UpToTen and cell 9 again under PercentOrNine.
int cellFor(const GlyphSpec& s, int digit) {
    switch (s.rule) {
        case CellRule::UpToNine:
            return std::min(digit, 9);
        case CellRule::UpToTen:
            return std::min(digit, 10);
        case CellRule::PercentOrNine:
            return digit <= 10 ? digit : 9;
        case CellRule::Single:
            return 0;
    }
    return 0;
}

// Both public placers end here. Positions arrive in half points and are doubled, so an x of 50 in
// a layout lands at 100 in the holder. The cell is used as given: it has to come from cellFor or
// be 0.
engine::Sprite* place(Glyphs g, engine::Node* holder, int cell, engine::Vec2 halfPoints) {
    // The set is tested before anything reads kGlyphs or cellsOf, since Glyphs::Count would index
    // one past the end of both.
    if (!holder || g >= Glyphs::Count) return nullptr;
    auto* sprite = engine::Sprite::create(kGlyphs[size_t(g)].image, cellsOf(g)[cell]);
    sprite->setPosition(2.f * halfPoints.x, 2.f * halfPoints.y);
    holder->addChild(sprite, 0);
    return sprite;
}

// ---- Layouts ----

using Row = std::vector<float>;

// The number of rows sets the longest value drawn digit by digit; anything longer goes to the
// overflow. All x and y are half points. A layout that buildLayouts leaves out keeps no rows and
// no overflow, so composing it with a value of 0 or more just empties the holder.
struct LayoutSpec {
    Glyphs glyphs = Glyphs::Count;
    float y = 0;
    std::vector<Row> rows;  // rows[n - 1]: x of each digit of an n-digit value, most significant first
    Row overflow;           // nines drawn for a longer value; empty: the holder stays empty
    int overflowUpTo = 0;   // longest value that still shows the overflow (0: any length)
    bool hides = false;     // a negative value empties and hides the holder
    bool empties = true;    // false: digits are added to what the holder shows
    int trailingCell = -1;  // a fixed cell drawn after the digits (separator, percent sign)
    float trailingX = 0;
    bool trailingOnOverflow = false;
};

// Rows for 1..n digits that step by `pitch`; firstOf(k) is the leftmost x of the k-digit row.
template <class First>
std::vector<Row> stepped(int n, float pitch, First firstOf) {
    // The result has the shape compose relies on: the row at index k - 1 holds exactly k
    // positions. The alignments below differ only in the firstOf they pass.
    std::vector<Row> rows;
    for (int k = 1; k <= n; ++k) {
        Row r;
        for (int i = 0; i < k; ++i) r.push_back(firstOf(k) + pitch * float(i));
        rows.push_back(r);
    }
    return rows;
}
// A k-digit row spans pitch * (k - 1), and half of that lies left of the centre. centred(75, 10,
// 7) puts two digits at 70 and 80, and three at 65, 75 and 85.
std::vector<Row> centred(float centre, float pitch, int n) {
    return stepped(n, pitch, [=](int k) { return centre - pitch * float(k - 1) / 2; });
}
// The leading digit stays put and longer values grow to the right: leftAligned(30, 8, 7) places
// three digits at 30, 38 and 46.
std::vector<Row> leftAligned(float start, float pitch, int n) {
    return stepped(n, pitch, [=](int) { return start; });
}
// The units digit stays put and longer values grow to the left: rightAligned(32, 9, 4) places
// three digits at 14, 23 and 32.
std::vector<Row> rightAligned(float end, float pitch, int n) {
    return stepped(n, pitch, [=](int k) { return end - pitch * float(k - 1); });
}
// Takes a digit count, not an index. It must lie between 1 and the number of rows, and the new row
// needs exactly that many positions, because compose reads one x per digit unchecked.
std::vector<Row> replaced(std::vector<Row> rows, size_t digits, Row row) {
    rows[digits - 1] = std::move(row);
    return rows;
}

// Placed by hand around 50 with steps of 11 or 12, as in 33, 44, 56, 67, to stay on whole half
// points. Three layouts start from these rows and two of them swap one row, so a change here moves
// all three.
std::vector<Row> shopMoneyRows() {
    return {{50},
            {44, 56},
            {39, 50, 61},
            {33, 44, 56, 67},
            {28, 39, 50, 61, 72},
            {23, 34, 45, 56, 67, 78},
            {17, 28, 39, 50, 61, 72, 83}};
}

// Fields not named in an entry keep the defaults of LayoutSpec: a negative value is ignored, the
// holder is emptied first, and no trailing cell is drawn. When editing rows by hand, keep n
// positions in the n-th row, as nothing checks it.
std::array<LayoutSpec, size_t(Layout::Count)> buildLayouts() {
    std::array<LayoutSpec, size_t(Layout::Count)> t;
    auto at = [&t](Layout l) -> LayoutSpec& { return t[size_t(l)]; };
    // Used by layouts with seven rows, so 9999999 is still drawn in full and 10000000 turns into
    // three nines.
    const Row moneyOverflow{31, 50, 69};
    const Row kNothing{};  // a longer value leaves the holder empty
    const std::vector<Row> missionRows{{50}, {46, 54}, {42, 50, 58}};

    at(Layout::ShopMoney) = {
        .glyphs = Glyphs::Shop_Money, .y = 15, .rows = shopMoneyRows(), .overflow = moneyOverflow};
    at(Layout::MapLevelMoney) = {.glyphs = Glyphs::SelectLevel_Money,
                                 .y = 15,
                                 .rows = replaced(shopMoneyRows(), 6, {22, 33, 44, 56, 67, 78}),
                                 .overflow = moneyOverflow};
    at(Layout::AttributeMoney) = {.glyphs = Glyphs::Attribute_Money,
                                  .y = 15,
                                  .rows = replaced(shopMoneyRows(), 4, {34, 45, 56, 67}),
                                  .overflow = moneyOverflow};
    at(Layout::Total) = {
        .glyphs = Glyphs::SelectLevel_Total, .y = 15, .rows = centred(75, 10, 7), .overflow = {56, 75, 94}};
    at(Layout::RoleRank) = {.glyphs = Glyphs::SelectLevel_Total,
                            .y = 15,
                            .rows = {{50}, {45, 55}, {40, 50, 60}},
                            .overflow = kNothing};
    at(Layout::StateLevelLevel) = {.glyphs = Glyphs::StateLevel_Bonus,
                                   .y = 15,
                                   .rows = {{50}, {41, 59}, {32, 50, 68}},
                                   .overflow = kNothing};
    at(Layout::Mission) = {
        .glyphs = Glyphs::Fizzwing_Mission, .y = 15, .rows = missionRows, .overflow = kNothing};
    // Differs from Mission only for a negative value: this one clears and hides the holder, while
    // Mission leaves the previous number showing.
    at(Layout::MissionHiding) = {.glyphs = Glyphs::Fizzwing_Mission,
                                 .y = 15,
                                 .rows = missionRows,
                                 .overflow = kNothing,
                                 .overflowUpTo = 0,
                                 .hides = true};
    at(Layout::MissionBigLevel) = {.glyphs = Glyphs::Fizzwing_MissionBigLevel,
                                   .y = 15,
                                   .rows = {{50}, {42, 58}, {35, 50, 65}},
                                   .overflow = kNothing};
    // The overflow has a limit here: 1000 shows three nines, but 10000 has five digits and leaves
    // the holder empty.
    at(Layout::FizzwingCount) = {.glyphs = Glyphs::Fizzwing_Fizzwing,
                                 .y = 17,
                                 .rows = {{0}, {-5, 4}, {-9, 0, 9}},
                                 .overflow = {-9, 0, 9},
                                 .overflowUpTo = 4};
    // Has no such limit, so a count of four or more digits shows three nines whatever its length.
    at(Layout::FizzwingCountTop) = {.glyphs = Glyphs::Fizzwing_Fizzwing,
                                    .y = 15,
                                    .rows = {{15}, {10, 19}, {6, 15, 24}},
                                    .overflow = {6, 15, 24}};
    at(Layout::CurScore) = {.glyphs = Glyphs::Fizzwing_Big,
                            .y = 15,
                            .rows = {{50},
                                     {42, 57},
                                     {35, 50, 65},
                                     {27, 42, 57, 72},
                                     {18, 34, 50, 66, 82},
                                     {12, 27, 42, 57, 72, 87},
                                     {5, 20, 35, 50, 65, 80, 95}},
                            .overflow = moneyOverflow};
    at(Layout::CurLevel) = {
        .glyphs = Glyphs::Fizzwing_Small, .y = 15, .rows = {{15}, {11, 19}}, .overflow = kNothing};
    at(Layout::CurRoleLevel) = {
        .glyphs = Glyphs::Fizzwing_Small, .y = 15, .rows = {{15}, {12, 20}}, .overflow = kNothing};
    // The digits start at 30 and grow right, but the overflow nines are centred on 30, so they
    // begin 19 half points further left than a normal value.
    at(Layout::TargetScore) = {
        .glyphs = Glyphs::Fizzwing_Small, .y = 11, .rows = leftAligned(30, 8, 7), .overflow = {11, 30, 49}};
    // The step drops from 18 to 15 at six digits to hold the width down: seven digits span 90 half
    // points, where a step of 18 would need 108.
    at(Layout::BonusScore) = {.glyphs = Glyphs::Fizzwing_Bonus,
                              .y = 0,
                              .rows = {{37},
                                       {28, 46},
                                       {19, 37, 55},
                                       {10, 28, 46, 64},
                                       {1, 19, 37, 55, 73},
                                       {-1, 14, 29, 44, 59, 74},
                                       {-8, 7, 22, 37, 52, 67, 82}},
                              .overflow = {18, 37, 56}};
    // Each x is BonusScore's less 7, overflow included, so a change of spacing in one has to be
    // repeated in the other to keep them alike.
    at(Layout::BonusDuck) = {.glyphs = Glyphs::Fizzwing_Bonus,
                             .y = 10,
                             .rows = {{30},
                                      {21, 39},
                                      {12, 30, 48},
                                      {3, 21, 39, 57},
                                      {-6, 12, 30, 48, 66},
                                      {-8, 7, 22, 37, 52, 67},
                                      {-15, 0, 15, 30, 45, 60, 75}},
                             .overflow = {11, 30, 49}};
    at(Layout::Leveltip) = {.glyphs = Glyphs::Fizzwing_Bonus,
                            .y = 18,
                            .rows = {{161}, {152, 170}, {143, 161, 179}},
                            .overflow = kNothing};
    // Steps by 16 up to five digits and by 15 for six and seven, again to limit the width of long
    // values.
    at(Layout::TagetStage) = {.glyphs = Glyphs::Fizzwing_Bonus,
                              .y = 17,
                              .rows = {{215},
                                       {207, 223},
                                       {199, 215, 231},
                                       {191, 207, 223, 239},
                                       {183, 199, 215, 231, 247},
                                       {177, 192, 207, 222, 237, 252},
                                       {170, 185, 200, 215, 230, 245, 260}},
                              .overflow = {196, 215, 234}};
    // The overflow repeats the five-digit row, so 100000 and above look the same as 99999.
    // ComboNewBig does likewise.
    at(Layout::ComboNew) = {.glyphs = Glyphs::Fizzwing_ComboNew,
                            .y = 11,
                            .rows = {{30}, {23, 37}, {16, 30, 44}, {9, 23, 37, 51}, {2, 16, 30, 44, 58}},
                            .overflow = {2, 16, 30, 44, 58}};
    at(Layout::ComboNewBig) = {
        .glyphs = Glyphs::Fizzwing_ComboNewBig,
        .y = 22,
        .rows = {{75}, {60, 91}, {44, 75, 106}, {28, 59, 90, 121}, {13, 44, 75, 106, 137}},
        .overflow = {13, 44, 75, 106, 137}};
    // Centred on 0, the holder's own origin, so about half of a longer number lies at negative x.
    at(Layout::TishiScore) = {
        .glyphs = Glyphs::Fizzwing_Tishi, .y = 0, .rows = centred(0, 14, 7), .overflow = {-19, 0, 19}};
    {
        // Starts from the same rows as TishiScore and overrides some by index, where rows[1] is
        // the two-digit row. Two to four digits close up from a step of 14 to 12; one, six and
        // seven digits keep the centred rows.
        std::vector<Row> rows = centred(0, 14, 7);
        rows[1] = {-6, 6};
        rows[2] = {-12, 0, 12};
        rows[3] = {-18, -6, 6, 18};
        rows[4] = {-24, -16, -4, 8, 20};
        at(Layout::TishiScore2) = {
            .glyphs = Glyphs::Fizzwing_Tishi, .y = 0, .rows = rows, .overflow = {-19, 0, 19}};
    }
    at(Layout::SummaryText) = {.glyphs = Glyphs::Summary_Summary,
                               .y = 15,
                               .rows = {{25},
                                        {10, 40},
                                        {-6, 25, 56},
                                        {-21, 10, 40, 71},
                                        {-37, -6, 25, 56, 87},
                                        {-52, -21, 10, 40, 71, 102},
                                        {-68, -37, -6, 25, 56, 87, 118}},
                               .overflow = {-6, 25, 56}};
    at(Layout::SummaryGold) = {.glyphs = Glyphs::Summary_Gold,
                               .y = 15,
                               .rows = {{25}, {16, 34}, {9, 25, 41}, {1, 17, 33, 49}, {-7, 9, 25, 41, 57}},
                               .overflow = {9, 25, 41}};
    at(Layout::SummaryExp) = {
        .glyphs = Glyphs::Summary_Exp,
        .y = 15,
        .rows = {{25}, {12, 38}, {-1, 25, 51}, {-14, 12, 38, 64}, {-27, -1, 25, 51, 77}},
        .overflow = {-1, 25, 51}};
    at(Layout::SummaryLevel) = {
        .glyphs = Glyphs::Summary_Level, .y = 11, .rows = rightAligned(32, 9, 4), .overflow = {21, 32, 43}};
    // Shares glyphs and alignment with SummaryLevel but has seven rows instead of four: 12345 is
    // drawn in full here and as three nines there.
    at(Layout::SummaryCurScore) = {
        .glyphs = Glyphs::Summary_Level, .y = 11, .rows = rightAligned(32, 9, 7), .overflow = {21, 32, 43}};
    at(Layout::SummaryTotalScore) = {
        .glyphs = Glyphs::Summary_Level, .y = 11, .rows = rightAligned(32, 9, 7), .overflow = {23, 32, 41}};
    at(Layout::PassLevel) = {.glyphs = Glyphs::Summary_PassLevel,
                             .y = 15,
                             .rows = {{50}, {38, 62}, {27, 50, 73}, {33, 44, 56, 67}},
                             .overflow = {39, 50, 61}};
    at(Layout::SummarySmallLevel) = {.glyphs = Glyphs::Summary_SmallLevel,
                                     .y = 15,
                                     .rows = {{50}, {45, 55}, {41, 50, 59}, {33, 44, 56, 67}},
                                     .overflow = {39, 50, 61}};
    at(Layout::ExpLevelExp) = {.glyphs = Glyphs::Summary_ExpLevel,
                               .y = 11,
                               .rows = {{5}, {-1, 11}, {-6, 5, 16}, {-12, -1, 11, 22}},
                               .overflow = {-6, 5, 16}};
    at(Layout::ExpLevelExpPercent) = {.glyphs = Glyphs::Summary_ExpLevelPercent,
                                      .y = 11,
                                      .rows = {{5}, {0, 10}, {-4, 5, 14}, {-9, 0, 10, 19}},
                                      .overflow = {-6, 5, 16}};
    at(Layout::AttributeRoleLevel) = {.glyphs = Glyphs::Attribute_AttributeLevel,
                                      .y = 10,
                                      .rows = {{50}, {38, 62}, {27, 50, 73}},
                                      .overflow = kNothing};
    // Experience never reaches eight digits; if it did, three nines keep the pair inside its holders.
    at(Layout::AttributeCurExp) = {.glyphs = Glyphs::Attribute_Exp,
                                   .y = 15,
                                   .rows = rightAligned(45, 5, 7),
                                   .overflow = {35, 40, 45},
                                   .overflowUpTo = 0,
                                   .hides = false,
                                   .empties = true,
                                   .trailingCell = 10,
                                   .trailingX = 52,
                                   .trailingOnOverflow = true};
    // The other half of that pair grows away from the separator: these digits start at 50 and
    // extend right, while the current experience ends at 45 and extends left.
    at(Layout::AttributeExp) = {
        .glyphs = Glyphs::Attribute_Exp, .y = 15, .rows = leftAligned(50, 5, 7), .overflow = {50, 55, 60}};
    // Cell 10 of this set is the percent sign. A value of 100 puts its digits at 29, 36 and 43 and
    // the sign at 52; a value of 1000 draws nothing at all, the sign included.
    at(Layout::AttributeExpPercent) = {.glyphs = Glyphs::Attribute_LevelExpPercent,
                                       .y = 10,
                                       .rows = rightAligned(43, 7, 3),
                                       .overflow = kNothing,
                                       .overflowUpTo = 0,
                                       .hides = false,
                                       .empties = true,
                                       .trailingCell = 10,
                                       .trailingX = 52};
    at(Layout::AttributePercent) = {.glyphs = Glyphs::Attribute_LevelExpAddtion,
                                    .y = 15,
                                    .rows = rightAligned(58, 9, 3),
                                    .overflow = kNothing};
    // Because the holder is not emptied, the digits join whatever children it already has.
    // Composing twice on one holder stacks the second number over the first unless the caller
    // clears it in between.
    at(Layout::LevelButton) = {.glyphs = Glyphs::SelectLevel_SmallLevel,
                               .y = 9,
                               .rows = {{14}, {7, 21}},
                               .overflow = kNothing,
                               .overflowUpTo = 0,
                               .hides = false,
                               .empties = false};
    return t;
}

// The table is built on the first call and shared, read-only, from then on. Callers must have
// ruled out Layout::Count, as the index is not checked.
const LayoutSpec& layoutOf(Layout l) {
    static const std::array<LayoutSpec, size_t(Layout::Count)> table = buildLayouts();
    return table[size_t(l)];
}

// Zero counts as one digit, so it is drawn as a 0 rather than as nothing. A negative value would
// also give 1, but compose returns before asking.
int digitCount(int value) {
    int n = 1;
    for (int v = value; v >= 10; v /= 10) ++n;
    return n;
}

}  // namespace

// A negative digit is refused because cellFor would pass it on as a negative index. The set is
// checked here as well as in place(), since kGlyphs is read to work out the argument before
// place() runs.
engine::Sprite* placeDigit(Glyphs glyphs, engine::Node* holder, int digit, engine::Vec2 halfPoints) {
    if (digit < 0 || glyphs >= Glyphs::Count) return nullptr;
    return place(glyphs, holder, cellFor(kGlyphs[size_t(glyphs)], digit), halfPoints);
}

// Draws cell 0 whatever rule the set has; for a Single set that is its one glyph.
engine::Sprite* placeGlyph(Glyphs glyphs, engine::Node* holder, engine::Vec2 halfPoints) {
    return place(glyphs, holder, 0, halfPoints);
}

// Glyphs::Count stands for no set: handed on to the placers, it makes them draw nothing.
Glyphs defaultGlyphs(Layout layout) {
    if (layout >= Layout::Count) return Glyphs::Count;
    return layoutOf(layout).glyphs;
}

// The set is passed separately from the layout, so the same positions can be drawn with another
// strip. The trailing cell also goes through that set's rule: cell 10 in an UpToNine set would
// come out as a 9.
void compose(Layout layout, Glyphs glyphs, engine::Node* holder, int value) {
    if (!holder || layout >= Layout::Count) return;
    const LayoutSpec& lay = layoutOf(layout);
    // Without the hides flag the holder is left exactly as it was, so the last number drawn stays
    // visible.
    if (value < 0) {
        if (lay.hides) {
            holder->removeAllChildrenWithCleanup(true);
            holder->setVisible(false);
        }
        return;
    }
    // Brings back a holder that an earlier negative value had hidden.
    if (lay.hides) holder->setVisible(true);
    // Comes before the length test, so a value too long to draw leaves a blank holder and not the
    // previous number.
    if (lay.empties) holder->removeAllChildrenWithCleanup(true);

    const int n = digitCount(value);
    if (n <= int(lay.rows.size())) {
        const Row& xs = lay.rows[size_t(n - 1)];
        // Starts at the weight of the leading digit, to match rows that list the most significant
        // digit first. For 407 it is 100, and the loop then draws 4, 0 and 7. No layout has more
        // than seven rows, so power stays at 1000000 or below and cannot overflow.
        int power = 1;
        for (int i = 1; i < n; ++i) power *= 10;
        for (int i = 0; i < n; ++i, power /= 10)
            placeDigit(glyphs, holder, (value / power) % 10, {xs[size_t(i)], lay.y});
        if (lay.trailingCell >= 0) placeDigit(glyphs, holder, lay.trailingCell, {lay.trailingX, lay.y});
        return;
    }
    // The value has more digits than the rows cover. Returning here keeps the holder as step one
    // left it: blank, unless the layout adds to existing children.
    if (lay.overflow.empty() || (lay.overflowUpTo > 0 && n > lay.overflowUpTo)) return;
    for (float x : lay.overflow) placeDigit(glyphs, holder, 9, {x, lay.y});
    // The trailing cell is opt-in beside the nines; AttributeCurExp asks for it so that its
    // separator does not vanish on overflow.
    if (lay.trailingCell >= 0 && lay.trailingOnOverflow)
        placeDigit(glyphs, holder, lay.trailingCell, {lay.trailingX, lay.y});
}

// Draws two numbers around a delimiter fixed at 50; 12 and 20 come out at 37, 44, then 56, 63.
// Nothing is removed first, so the holder must be empty before a redraw. Both numbers are expected
// in 0..99: with 123 the tens part is 12, which is drawn as a 9.
void composeBigLevel(engine::Node* holder, int a, int b) {
    if (!holder) return;
    constexpr float y = 15;
    // Below 10 the tens place is left out rather than filled with a 0, and the units digit keeps
    // its position either way.
    if (a >= 10) placeDigit(Glyphs::SelectMap_CurBigLevel, holder, a / 10, {37, y});
    placeDigit(Glyphs::SelectMap_CurBigLevel, holder, a % 10, {44, y});
    placeGlyph(Glyphs::SelectMap_Delimiter, holder, {50, y});
    if (b >= 10) placeDigit(Glyphs::SelectMap_CurBigLevel, holder, b / 10, {56, y});
    placeDigit(Glyphs::SelectMap_CurBigLevel, holder, b % 10, {63, y});
}

}  // namespace numerals
