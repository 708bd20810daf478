// The pure rules of the missions: what each mission kind asks for, when it is checked, which
// description strip it shows, which kinds show a progress value, and the home button's variant for
// the missions left. Missions two and three carry a kind (0..25) and a number from the level tables.
#pragma once

#include <array>

#include "board/BoardRules.h"

namespace missions {

/// The mission kinds the rules give a meaning; every other kind never completes.
namespace kind {
/// Kinds 0..4 are the duck colours: one tap pops at least `number` ducks of that colour.
constexpr int PopYellow = board::Yellow, PopRed = board::Red, PopBlue = board::Blue, PopGreen = board::Green,
              PopWhite = board::White;
constexpr int FewLeft = 5;     // a round ends with at most `number` ducks left
constexpr int ClearBoard = 7;  // a round ends with no duck left
/// Rounds that ended with no duck left: two, three, `number`.
constexpr int ClearTwo = 8, ClearThree = 9, ClearRounds = 10;
/// The level's praise counters reach `number`: praise texts, double streaks, triple streaks.
constexpr int GreatPops = 15, DoubleStreaks = 16, TripleStreaks = 17;
/// A round ends with at most `number` ducks of one colour left.
constexpr int FewRedLeft = 18, FewWhiteLeft = 19, FewYellowLeft = 20, FewBlueLeft = 21, FewGreenLeft = 22;
/// The last kind the level tables hold; the kinds without a rule above still have a strip.
constexpr int Last = 25;
}  // namespace kind

/// When a kind is checked.
enum class Moment { Pop, RoundEnd, Praise, Never };
Moment momentOf(int kind);

/// y (pixels) of the kind's 400 x 32 description row in "image/mission_text.png".
int stripYOf(int kind);
/// Mission one (every round's target reached) has its own row.
constexpr int kLevelMissionStripY = 24;

/// The counters the missions read, all counted over the level so far.
struct Progress {
    int clearedRounds = 0;  // rounds that ended with no duck left
    int greatPops = 0;      // praise texts (pops of 7 or more)
    int doubleStreaks = 0;
    int tripleStreaks = 0;
};
/// Kinds 10, 15, 16 and 17 show progress / number in their row.
bool showsProgress(int kind);
/// The progress value such a kind shows; -1 for kinds that show none.
int progressOf(int kind, const Progress& p);

/// Pop check (kinds 0..4): one tap popped `count` ducks of `colour`.
bool popCompletes(int kind, int number, int colour, int count);
/// Praise check (kinds 15..17) with the counters after the praise text was counted.
bool praiseCompletes(int kind, int number, const Progress& p);

/// The ducks left when a round ends.
struct RoundEnd {
    int left = 0;
    std::array<int, board::kColours> leftByColour{};
};
/// The round-end kinds in the order they are checked (each for mission two, then mission three).
inline constexpr std::array<int, 10> kRoundEndOrder{
    kind::FewRedLeft, kind::FewWhiteLeft, kind::FewYellowLeft, kind::FewBlueLeft, kind::FewGreenLeft,
    kind::FewLeft,    kind::ClearBoard,   kind::ClearTwo,      kind::ClearThree,  kind::ClearRounds};
/// Kinds whose check counts a cleared round (every check with no duck left counts one, also for a
/// mission already complete).
inline bool countsClearedRounds(int k) {
    return k == kind::ClearTwo || k == kind::ClearThree || k == kind::ClearRounds;
}
/// Round-end check; for kinds 8..10 `clearedRounds` is the count after this check raised it.
bool roundEndCompletes(int kind, int number, const RoundEnd& end, int clearedRounds);

/// The top bar's home button variant (0..3) for the missions left: 3 or more, 2, 1, none.
inline int homeButtonVariant(int missionsLeft) {
    return missionsLeft >= 3 ? 0 : (missionsLeft <= 0 ? 3 : 3 - missionsLeft);
}

}  // namespace missions
