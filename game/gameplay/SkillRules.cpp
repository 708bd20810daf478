/*
 * Works out skill bonuses by level, the most common colour and a random pick without repeats.
 */
#include "gameplay/SkillRules.h"

#include <numeric>

namespace skills {

int whiteBonus(int level) {
    return level >= 1 && level <= 6 ? 1000 + 100 * (level - 1) : 1000;
}

int whitePicture(int level) {
    return level >= 1 && level <= 6 ? level - 1 : 0;
}

int maxColour(const std::array<int, board::kColours>& counts) {
    int best = 0;
    for (int k = 1; k < board::kColours; ++k)
        if (counts[k] > counts[best]) best = k;
    return best;
}

std::vector<int> pickCandidates(int available, int picks, const std::function<int()>& rand) {
    std::vector<int> left(available > 0 ? available : 0);
    std::iota(left.begin(), left.end(), 0);
    if (available < picks) return left;
    std::vector<int> chosen;
    chosen.reserve(picks > 0 ? picks : 0);
    for (int i = 0; i < picks; ++i) {
        // The unsigned casts keep the index in range for a negative rand(). Erasing keeps the rest
        // in order: from 0 1 2, a draw of 4 takes 1 and leaves 0 2.
        int at = int(unsigned(rand()) % unsigned(left.size()));
        chosen.push_back(left[at]);
        left.erase(left.begin() + at);
    }
    return chosen;
}

}  // namespace skills
