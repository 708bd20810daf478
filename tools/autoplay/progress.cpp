/*
 * Works out, without running a frame, where a player stands on reaching a given level, and moves
 * that state into the game's configuration. progressReaching walks the levels in order and carries
 * gold, experience and role level from one into the next, asking nextPurchase what to buy after
 * each. isNewPlayer has to be asked before applyProgress, which overwrites whatever progress is
 * there.
 */
#include "progress.h"

#include "board/BoardRules.h"
#include "scenes/AttributeRules.h"
#include "scenes/SummaryRules.h"
#include "state/GameConfig.h"

namespace autoplay {

// The strict comparison keeps the earlier colour when two steps cost the same. Affordability is
// tested once, on the cheapest step: if the gold does not cover that, it covers no other.
int nextPurchase(const std::array<int, 5>& skillLevels, int money) {
    int colour = -1;
    for (int c = 0; c < board::kColours; ++c) {
        const int level = skillLevels[size_t(c)];
        if (!attribute::canRaise(level)) continue;
        if (colour < 0 || attribute::priceFrom(level) < attribute::priceFrom(skillLevels[size_t(colour)]))
            colour = c;
    }
    if (colour < 0 || !attribute::covers(money, attribute::priceFrom(skillLevels[size_t(colour)]))) return -1;
    return colour;
}

Progress progressReaching(LevelRef at, const GameConfig& tables) {
    Progress p;
    for (int map = 1; map <= GameConfig::kMaps; ++map)
        for (int level = 1; level <= GameConfig::kLevelsPerMap; ++level) {
            // Map and level fold into one ordered number, 1:20 to 120 and 2:1 to 201. The level
            // reached is not played itself, so 1:1 returns a new player's progress unchanged.
            if (map * 100 + level >= at.map * 100 + at.level) return p;
            // The summary's target is the last round's cumulative target.
            const int target = board::roundTarget(tables.roundsOf(map, level));
            const int score = target;
            p.rankScore = summary::saturatingAdd(p.rankScore, summary::rankScore(map, level, score, target));
            // Gold is worked out at the role level held before this level's experience is added,
            // so this step has to stay ahead of addExperience.
            p.money = summary::saturatingAdd(
                p.money,
                summary::goldReward(map, level, score, target, tables.goldAdditionAt(p.roleLevel), true));
            const summary::ExpGain gain = summary::addExperience(
                p.roleLevel, p.exp, summary::expReward(map, level, score, target, p.roleLevel, true),
                [&tables](int l) { return tables.levelUpExpAt(l); }, GameConfig::kMaxRoleLevel);
            p.roleLevel = gain.roleLevel;
            p.exp = gain.curExp;
            p.passed[size_t(map - 1)] = level;
            p.mapsOpen = summary::mapsOpenAfter(p.mapsOpen, map, level, true);
            ++p.levelsPassed;
            for (int c; (c = nextPurchase(p.skills, p.money)) >= 0;) {
                // The price depends on the current skill level, so it is paid before that level
                // goes up.
                p.money -= attribute::priceFrom(p.skills[size_t(c)]);
                ++p.skills[size_t(c)];
            }
        }
    return p;
}

bool isNewPlayer(const GameConfig& cfg) {
    const Progress fresh;
    for (int map = 1; map <= GameConfig::kMaps; ++map)
        if (cfg.passCountOf(map) != 0) return false;
    for (int c = 0; c < board::kColours; ++c)
        if (cfg.attributeLevelOf(c) != 0) return false;
    // The map count is compared with <= so that a stored 0 also counts as new.
    return cfg.money == fresh.money && cfg.curExp == fresh.exp && cfg.roleLevel == fresh.roleLevel &&
           cfg.totalRankScore == fresh.rankScore && cfg.bigLevelPassCount <= fresh.mapsOpen &&
           !cfg.isContinue;
}

void applyProgress(const Progress& p, GameConfig& cfg) {
    for (int map = 1; map <= GameConfig::kMaps; ++map) cfg.setPassCountOf(map, p.passed[size_t(map - 1)]);
    cfg.setBigLevelPassCount(p.mapsOpen);
    for (int c = 0; c < board::kColours; ++c) cfg.setAttributeLevelOf(c, p.skills[size_t(c)]);
    cfg.setMoney(p.money);
    cfg.setRoleLevel(p.roleLevel);
    cfg.setCurExp(p.exp);
    cfg.setTotalRankScore(p.rankScore);
}

}  // namespace autoplay
