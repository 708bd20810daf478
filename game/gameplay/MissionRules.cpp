#include "gameplay/MissionRules.h"

namespace missions {

namespace {
constexpr int kRed = 1, kWhite = 4, kYellow = 0, kBlue = 2, kGreen = 3;
}

Moment momentOf(int kind) {
    if (kind >= 0 && kind <= 4) return Moment::Pop;
    if (kind == 5 || (kind >= 7 && kind <= 10) || (kind >= 18 && kind <= 22)) return Moment::RoundEnd;
    if (kind >= 15 && kind <= 17) return Moment::Praise;
    return Moment::Never;
}

int stripYOf(int kind) {
    // Kinds 0..4 follow the order of the rows in the picture (red first), not the colour indices.
    static constexpr int kFirst[5] = {120, 56, 152, 184, 88};
    if (kind >= 0 && kind <= 4) return kFirst[kind];
    if (kind >= 5 && kind <= 25) return 216 + 32 * (kind - 5);
    return 312;
}

bool showsProgress(int kind) {
    return kind == 10 || kind == 15 || kind == 16 || kind == 17;
}

int progressOf(int kind, const Progress& p) {
    switch (kind) {
        case 10:
            return p.clearedRounds;
        case 15:
            return p.greatPops;
        case 16:
            return p.doubleStreaks;
        case 17:
            return p.tripleStreaks;
        default:
            return -1;
    }
}

bool popCompletes(int kind, int number, int colour, int count) {
    return momentOf(kind) == Moment::Pop && kind == colour && count >= number;
}

bool praiseCompletes(int kind, int number, const Progress& p) {
    return momentOf(kind) == Moment::Praise && progressOf(kind, p) >= number;
}

bool roundEndCompletes(int kind, int number, const RoundEnd& end, int clearedRounds) {
    switch (kind) {
        case 18:
            return end.leftByColour[kRed] <= number;
        case 19:
            return end.leftByColour[kWhite] <= number;
        case 20:
            return end.leftByColour[kYellow] <= number;
        case 21:
            return end.leftByColour[kBlue] <= number;
        case 22:
            return end.leftByColour[kGreen] <= number;
        case 5:
            return end.left <= number;
        case 7:
            return end.left == 0;
        case 8:
            return end.left == 0 && clearedRounds >= 2;
        case 9:
            return end.left == 0 && clearedRounds >= 3;
        case 10:
            return end.left == 0 && clearedRounds >= number;
        default:
            return false;
    }
}

}  // namespace missions
