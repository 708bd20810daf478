/*
 * Decides from plain numbers when a mission is checked, whether it is complete, and what row and
 * progress it shows. No state is kept here: the scene owns the counters and must raise them before
 * asking. The pop and praise checks go through momentOf first, while the round-end check relies on
 * its own switch to turn other kinds away.
 */
#include "gameplay/MissionRules.h"

namespace missions {

Moment momentOf(int k) {
    if (k >= kind::PopYellow && k <= kind::PopWhite) return Moment::Pop;
    // The gap at kind 6 is deliberate in these ranges: it falls through to Never.
    if (k == kind::FewLeft || (k >= kind::ClearBoard && k <= kind::ClearRounds) ||
        (k >= kind::FewRedLeft && k <= kind::FewGreenLeft))
        return Moment::RoundEnd;
    if (k >= kind::GreatPops && k <= kind::TripleStreaks) return Moment::Praise;
    return Moment::Never;
}

int stripYOf(int kind) {
    // Kinds 0..4 follow the order of the rows in the picture (red first), not the colour indices.
    static constexpr int kFirst[5] = {120, 56, 152, 184, 88};
    if (kind >= kind::PopYellow && kind <= kind::PopWhite) return kFirst[kind];
    // One 32-pixel row per kind from 5 on: kind 8 gives 216 + 32 * 3 = 312, the same row that
    // out-of-range kinds get below.
    if (kind >= kind::FewLeft && kind <= kind::Last) return 216 + 32 * (kind - kind::FewLeft);
    return 312;
}

bool showsProgress(int k) {
    return k == kind::ClearRounds || k == kind::GreatPops || k == kind::DoubleStreaks ||
           k == kind::TripleStreaks;
}

int progressOf(int k, const Progress& p) {
    switch (k) {
        case kind::ClearRounds:
            return p.clearedRounds;
        case kind::GreatPops:
            return p.greatPops;
        case kind::DoubleStreaks:
            return p.doubleStreaks;
        case kind::TripleStreaks:
            return p.tripleStreaks;
        default:
            return -1;
    }
}

bool popCompletes(int kind, int number, int colour, int count) {
    return momentOf(kind) == Moment::Pop && kind == colour && count >= number;
}

bool praiseCompletes(int kind, int number, const Progress& p) {
    // ClearRounds has a progress value too, so without the moment test it could complete at a
    // praise check.
    return momentOf(kind) == Moment::Praise && progressOf(kind, p) >= number;
}

bool roundEndCompletes(int k, int number, const RoundEnd& end, int clearedRounds) {
    switch (k) {
        case kind::FewRedLeft:
            return end.leftByColour[board::Red] <= number;
        case kind::FewWhiteLeft:
            return end.leftByColour[board::White] <= number;
        case kind::FewYellowLeft:
            return end.leftByColour[board::Yellow] <= number;
        case kind::FewBlueLeft:
            return end.leftByColour[board::Blue] <= number;
        case kind::FewGreenLeft:
            return end.leftByColour[board::Green] <= number;
        case kind::FewLeft:
            return end.left <= number;
        case kind::ClearBoard:
            return end.left == 0;
        case kind::ClearTwo:
            // An earlier count is not enough, as this round must also end empty.
            return end.left == 0 && clearedRounds >= 2;
        case kind::ClearThree:
            return end.left == 0 && clearedRounds >= 3;
        case kind::ClearRounds:
            return end.left == 0 && clearedRounds >= number;
        default:
            return false;
    }
}

}  // namespace missions
