/*
 * Reads the running scene and its level state and turns them into JSON without changing either.
 * Mission one is written by hand, missions two and three come from a loop over paired arrays, and
 * the rolling score follows.
 */
#include "gameplay/DumpMissions.h"

#include "gameplay/FizzwingScene.h"
#include "gameplay/MissionRules.h"
#include "state/GameConfig.h"

nlohmann::json inspectMissionsAndRolling() {
    const FizzwingScene* running = FizzwingScene::instance();
    // An empty object rather than null, because the board view passes the result to update(),
    // which accepts only objects.
    if (!running) return nlohmann::json::object();
    const FizzwingScene& scene = *running;
    const LevelState& level = scene.level();
    const GameConfig* cfg = GameConfig::getSingletonPtr();
    // Filled by position, so the order must match the fields of missions::Progress.
    const missions::Progress progress{level.clearedRounds, level.greatPops, level.doubleStreaks,
                                      level.tripleStreaks};
    nlohmann::json list = nlohmann::json::array();
    list.push_back({{"kind", -1},
                    {"number", cfg ? cfg->roundsOf(cfg->currBigLevel, cfg->currLevel) : 0},
                    {"complete", scene.IsMissionComplete(1)}});
    const int kinds[2] = {level.missionTwoKind, level.missionThreeKind};
    const int numbers[2] = {level.missionTwoNumber, level.missionThreeNumber};
    // Index 0 is mission two, hence i + 2 in the call below.
    for (int i = 0; i < 2; ++i) {
        nlohmann::json m = {
            {"kind", kinds[i]}, {"number", numbers[i]}, {"complete", scene.IsMissionComplete(i + 2)}};
        // The key is left out, not set to 0, for kinds without progress.
        if (missions::showsProgress(kinds[i])) m["progress"] = missions::progressOf(kinds[i], progress);
        list.push_back(std::move(m));
    }
    return {
        {"missionsLeft", level.missionsLeft},
        {"missions", std::move(list)},
        {"rolling",
         {{"active", scene.round().scoreRoll.active},
          {"shown", scene.scoreShown()},
          {"final", scene.round().scoreRoll.final}}},
    };
}
