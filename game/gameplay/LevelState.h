// What a level holds from one round to the next: its three missions and the counts they read. The
// gameplay scene is a LevelState and starts every level by assigning a fresh one (init), then takes
// what a continued level carried over from the store.
#pragma once

struct LevelState {
    int missionsLeft = 3;
    bool missionComplete[4] = {};  // index 1..3
    // Missions two and three, from the level's tables (the first is every round's target).
    int missionTwoKind = 0, missionTwoNumber = 0;
    int missionThreeKind = 0, missionThreeNumber = 0;

    // Counted over the level, as the missions and the praise texts read them.
    int clearedRounds = 0;
    int doubleStreaks = 0;
    int tripleStreaks = 0;
    int greatPops = 0;
    int greatPops2 = 0;  // kept equal to greatPops
    int pairRun = 0;
    int tripleRun = 0;
};
