// Every mission kind's rule, its check moment, strip and progress value, and the home button variant.
#include <gtest/gtest.h>

#include "gameplay/MissionRules.h"

namespace {

using missions::Moment;

// Feeds fixed kinds, numbers and counts to the functions in `missions` and compares what they
// return, with no scene involved. `momentOf` names when a kind is checked, and `popCompletes`,
// `praiseCompletes` and `roundEndCompletes` decide at those moments. The cases also hand a rule
// some kinds that belong to another moment and expect false. Each test builds its own inputs, so
// none depends on another having run.
TEST(MissionKinds, MomentAndStripOfEveryKind) {
    const Moment moments[26] = {Moment::Pop,      Moment::Pop,      Moment::Pop,      Moment::Pop,
                                Moment::Pop,      Moment::RoundEnd, Moment::Never,    Moment::RoundEnd,
                                Moment::RoundEnd, Moment::RoundEnd, Moment::RoundEnd, Moment::Never,
                                Moment::Never,    Moment::Never,    Moment::Never,    Moment::Praise,
                                Moment::Praise,   Moment::Praise,   Moment::RoundEnd, Moment::RoundEnd,
                                Moment::RoundEnd, Moment::RoundEnd, Moment::RoundEnd, Moment::Never,
                                Moment::Never,    Moment::Never};
    // The five colour kinds have offsets in an order of their own; from kind 5 on the offset is
    // 216 + 32 * (kind - 5), so kind 25 gives 216 + 640 = 856.
    const int strips[26] = {120, 56,  152, 184, 88,  216, 248, 280, 312, 344, 376, 408, 440,
                            472, 504, 536, 568, 600, 632, 664, 696, 728, 760, 792, 824, 856};
    for (int kind = 0; kind < 26; ++kind) {
        EXPECT_EQ(missions::momentOf(kind), moments[kind]) << kind;
        EXPECT_EQ(missions::stripYOf(kind), strips[kind]) << kind;
    }
    // A kind outside 0 to 25 falls back to 312, the same offset as kind 8, and its moment to
    // `Never`.
    EXPECT_EQ(missions::stripYOf(-1), 312);
    EXPECT_EQ(missions::stripYOf(26), 312);
    EXPECT_EQ(missions::momentOf(99), Moment::Never);
}

TEST(MissionKinds, PopKindsNeedTheirColourAndCount) {
    EXPECT_TRUE(missions::popCompletes(0, 8, 0, 8));
    EXPECT_TRUE(missions::popCompletes(0, 8, 0, 30));
    EXPECT_FALSE(missions::popCompletes(0, 8, 0, 7));
    EXPECT_FALSE(missions::popCompletes(0, 8, 1, 20));  // a red pop never completes a yellow mission
    EXPECT_TRUE(missions::popCompletes(4, 5, 4, 5));
    // Kinds past the colours have no pop rule even when the numbers would match.
    EXPECT_FALSE(missions::popCompletes(5, 1, 5, 10));
}

TEST(MissionKinds, PraiseKindsAndProgress) {
    // Kinds 15, 16 and 17 each read a different counter, so 4, 1 and 0 reveal a mix-up between
    // them.
    missions::Progress p{.clearedRounds = 2, .greatPops = 4, .doubleStreaks = 1, .tripleStreaks = 0};
    EXPECT_TRUE(missions::praiseCompletes(15, 4, p));
    EXPECT_FALSE(missions::praiseCompletes(15, 5, p));
    EXPECT_TRUE(missions::praiseCompletes(16, 1, p));
    EXPECT_FALSE(missions::praiseCompletes(17, 1, p));
    EXPECT_FALSE(missions::praiseCompletes(10, 1, p));  // counted at round end, not by praise

    for (int kind = 0; kind < 26; ++kind) {
        bool shows = kind == 10 || kind == 15 || kind == 16 || kind == 17;
        EXPECT_EQ(missions::showsProgress(kind), shows) << kind;
        if (!shows) {
            // -1 means the kind has no progress, which differs from the 0 that kind 17 reports
            // below.
            EXPECT_EQ(missions::progressOf(kind, p), -1) << kind;
        }
    }
    EXPECT_EQ(missions::progressOf(10, p), 2);
    EXPECT_EQ(missions::progressOf(15, p), 4);
    EXPECT_EQ(missions::progressOf(16, p), 1);
    EXPECT_EQ(missions::progressOf(17, p), 0);
}

TEST(MissionKinds, RoundEndRules) {
    // `left` equals the sum of `leftByColour`: 1 + 2 = 3 here, 1 + 1 + 2 = 4 in the next.
    missions::RoundEnd three{.left = 3, .leftByColour = {1, 0, 2, 0, 0}};
    missions::RoundEnd four{.left = 4, .leftByColour = {1, 1, 2, 0, 0}};
    missions::RoundEnd empty{};
    // Kind 8 needs an empty board and 2 in `cleared`, whatever its number: 99 still completes,
    // while 5 with three ducks left does not. Kind 10 does compare its number, so 3 of 4 fails.
    struct Case {
        int kind, number;
        const missions::RoundEnd& end;
        int cleared;
        bool completes;
    } cases[] = {
        {5, 3, three, 0, true},   {5, 3, four, 0, false},   {18, 0, three, 0, true}, {18, 0, four, 0, false},
        {19, 0, four, 0, true},   {20, 1, four, 0, true},   {20, 0, four, 0, false}, {21, 1, four, 0, false},
        {21, 2, four, 0, true},   {22, 0, four, 0, true},   {7, -1, empty, 0, true}, {7, -1, three, 0, false},
        {8, 99, empty, 1, false}, {8, 99, empty, 2, true},  {8, 1, three, 5, false}, {9, 0, empty, 2, false},
        {9, 0, empty, 3, true},   {10, 4, empty, 3, false}, {10, 4, empty, 4, true}, {6, 99, empty, 9, false},
        {11, 0, empty, 9, false}, {23, 0, empty, 9, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(missions::roundEndCompletes(c.kind, c.number, c.end, c.cleared), c.completes)
            << "kind " << c.kind << " number " << c.number << " left " << c.end.left;
}

TEST(HomeButton, VariantByMissionsLeft) {
    // Pairs of missions left and variant; 5 gives the same variant as 3, and -1 the same as 0.
    const int expected[][2] = {{5, 0}, {3, 0}, {2, 1}, {1, 2}, {0, 3}, {-1, 3}};
    for (const auto& e : expected) EXPECT_EQ(missions::homeButtonVariant(e[0]), e[1]) << e[0];
}

}  // namespace
