// GameConfig: the one game-state object. It holds the persisted progress (each field written under its
// key and flushed by its setter), the values that carry results from one scene to the next, and the
// progression tables filled by configuration().
#pragma once

namespace engine {
class SettingsStore;
}

class GameConfig {
  public:
    static constexpr int kMaps = 5;
    static constexpr int kLevelsPerMap = 20;
    static constexpr int kMaxRounds = 25;
    /// The highest role level: levelUpExp ends at 75, so a player stops rising at 76.
    static constexpr int kMaxRoleLevel = 76;
    static constexpr int kLevelUpExpEntries = 76;    // role levels 0..75
    static constexpr int kGoldAdditionEntries = 81;  // 0..80

    static GameConfig* createSingleton();
    /// The instance; start-up must have created it.
    static GameConfig& getSingleton();
    static GameConfig* getSingletonPtr();
    static void destroySingleton();

    /// Sets defaults, writes the first-run keys when the store is new, loads every key, fills tables.
    void configuration();

    // ---- Persisted fields (key in the store in quotes beside each setter's implementation) ----
    bool xmlMissionTwoC;
    bool xmlMissionThreeC;
    int unLockLevel;
    int lastLevel;
    bool isContinue;
    bool novice;
    bool item;
    int smallLevel;
    int currPassCountOne, currPassCountTwo, currPassCountThree, currPassCountFour, currPassCountFive;
    int bigLevelPassCount;
    int curTotalScore;
    int adWallCount;
    int redLevelCount, whiteLevelCount, yellowLevelCount, blueLevelCount, greenLevelCount;
    int roleLevel;
    int money;
    int totalRankScore;
    int fizzwingCount;
    int highLevel;
    int curExp;
    int xmlLevel;
    int xmlCurScore;
    int xmlCurLevel;
    int xmlNum1, xmlNum2, xmlNum3;
    int xmlContinueCount;
    bool downLoadOttervale;
    bool review;
    bool focusWeibo, focusWeiXin, shareWeibo, shareWeiXin;
    bool focusOttervale;
    bool freeWall;
    bool closeAd;

    // ---- Setters: set the field, write its key, flush. No clamping. ----
    void setXMLMissionTwoC(bool v);
    void setXMLMissionThreeC(bool v);
    void setUnLockLevel(int v);
    void setLastLevel(int v);
    void setContinue(bool v);
    void setNovice(bool v);
    void setItem(bool v);
    void setSmallLevel(int v);
    void setCurrPassCountOne(int v);
    void setCurrPassCountTwo(int v);
    void setCurrPassCountThree(int v);
    void setCurrPassCountFour(int v);
    void setCurrPassCountFive(int v);
    void setBigLevelPassCount(int v);
    void setCurTotalScore(int v);
    void setAdWallCount(int v);
    void setRedLevelCount(int v);
    void setWhiteLevelCount(int v);
    void setYellowLevelCount(int v);
    void setBlueLevelCount(int v);
    void setGreenLevelCount(int v);
    void setRoleLevel(int v);
    void setMoney(int v);
    void setTotalRankScore(int v);
    void setFizzwingCount(int v);
    void setHighLevel(int v);
    void setCurExp(int v);
    void setXMLLevel(int v);
    void setXMLCurScore(int v);
    void setXMLCurLevel(int v);
    void setXMLNum1(int v);
    void setXMLNum2(int v);
    void setXMLNum3(int v);
    void setXMLContinueCount(int v);
    void setDownLoadOttervale(bool v);
    void setReview(bool v);
    void setFocusWeibo(bool v);
    void setFocusWeiXin(bool v);
    void setShareWeibo(bool v);
    void setShareWeiXin(bool v);
    void setFocusOttervale(bool v);
    void setFreeWall(bool v);
    void setCloseAd(bool v);

    // ---- Runtime fields (never persisted) ----
    int currBigLevel;
    int currLevel;
    int openLevel;
    // The round on which the last level ended, for the summary's rounds cleared: a failed round has
    // already set smallLevel back to 1 for the next visit. 0 until a level has ended.
    int endedRound;
    bool levelPassed;
    int targetScore;
    int missionsLeft;
    bool updateMapGold;
    int screenProfile;
    int layoutVariant;
    float boardOffsetY;

    void setCurrBigLevel(int v) { currBigLevel = v; }
    int getCurrBigLevel() const { return currBigLevel; }
    void setCurrLevel(int v) { currLevel = v; }
    int getCurrLevel() const { return currLevel; }

    // ---- Progression tables: row map - 1, column level - 1 (or round - 1) ----
    int smallLevelCounts[kMaps][kLevelsPerMap];
    int missionTwoTypes[kMaps][kLevelsPerMap];
    int missionTwoNumbers[kMaps][kLevelsPerMap];
    int missionThreeTypes[kMaps][kLevelsPerMap];
    int missionThreeNumbers[kMaps][kLevelsPerMap];
    int levelUpExp[kLevelUpExpEntries];
    int goldAdditions[kGoldAdditionEntries];
    int sameColorCounts[kMaps][kMaxRounds];

    // ---- Bounded lookups. Stored values are never trusted as indexes: each of these clamps its
    // arguments into the table (map 1..5, level 1..20, round 1..25, role level into the filled
    // entries), so a damaged store can never make the game read outside a table. ----
    int roundsOf(int map, int level) const;
    int missionTwoTypeOf(int map, int level) const;
    int missionTwoNumberOf(int map, int level) const;
    int missionThreeTypeOf(int map, int level) const;
    int missionThreeNumberOf(int map, int level) const;
    int sameColorCountOf(int map, int round) const;
    /// Experience needed to rise from role level L; index clamped to 0..75.
    int levelUpExpAt(int roleLevel) const;
    /// Gold addition in percent; index clamped to 0..80.
    int goldAdditionAt(int index) const;
    /// Levels passed on a map (1..5, clamped): the currPassCount field of that map.
    int passCountOf(int map) const;
    /// Sets the pass count of a map through its setter (map clamped to 1..5).
    void setPassCountOf(int map, int value);
    /// The attribute level of a duck colour (0 yellow, 1 red, 2 blue, 3 green, 4 white; 0 otherwise).
    int attributeLevelOf(int colour) const;
    void setAttributeLevelOf(int colour, int value);

    /// The store GameConfig reads and writes (the engine's installed store).
    engine::SettingsStore& store() const;

  private:
    GameConfig() = default;
};
