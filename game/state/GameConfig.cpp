/*
 * Holds the player's progress and settings in one process-wide object and mirrors the persisted
 * part in the engine's settings store. A single field table ties each persisted member to its key
 * and drives the first-run write, the load and the key lookup of the setters. createSingleton runs
 * configuration, which sets defaults, fills a new store, loads the stored values and then fills
 * the content tables. Later changes should go through the setters, since assigning a member
 * directly leaves the store behind. Stored numbers are not checked on loading; the lookups at the
 * end clamp them when they are used as indexes.
 */
#include "state/GameConfig.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "board/BoardRules.h"
#include "engine/platform.h"
#include "state/PersistedFields.h"
#include "state/ProgressionTables.h"

namespace gamestate {
namespace {

using G = GameConfig;

// Each row sets just one of the two member pointers and leaves the other null; the loops below use
// that to tell int rows from bool rows. Int rows are always loaded.
constexpr PersistedField intField(const char* field, const char* key, int G::*m, bool absentIsZero = false,
                                  bool writtenAtFirstRun = true) {
    return {field, key, m, nullptr, writtenAtFirstRun, true, absentIsZero};
}
// Bool rows are always written at first run, but loading can be turned off, as the row of "item"
// does.
constexpr PersistedField boolField(const char* field, const char* key, bool G::*m, bool absentIsZero = false,
                                   bool loaded = true) {
    return {field, key, nullptr, m, true, loaded, absentIsZero};
}

// The order is the first-run write order; the three keys a first run leaves out come last.
// absentIsZero: these keys fall back to 0 / false, not to their first-run value, when a store that has
// been initialised loses them.
constexpr PersistedField kFields[] = {
    boolField("freeWall", "is_freewall", &G::freeWall),
    boolField("closeAd", "is_closead", &G::closeAd),
    boolField("downLoadOttervale", "is_downloadottervale_review", &G::downLoadOttervale),
    boolField("review", "is_review", &G::review),
    boolField("focusWeibo", "is_focusweibo", &G::focusWeibo),
    boolField("focusWeiXin", "is_focusweixin", &G::focusWeiXin),
    boolField("shareWeibo", "is_shareweibo", &G::shareWeibo),
    boolField("shareWeiXin", "is_shareweixin", &G::shareWeiXin),
    boolField("focusOttervale", "is_shareottervale", &G::focusOttervale),
    intField("unLockLevel", "un_lock_level", &G::unLockLevel, true),
    intField("lastLevel", "last_level", &G::lastLevel, true),
    boolField("novice", "is_novice", &G::novice, true),
    boolField("isContinue", "is_continue", &G::isContinue, true),
    boolField("xmlMissionTwoC", "is_missiontwo_c", &G::xmlMissionTwoC, true),
    boolField("xmlMissionThreeC", "is_missionthree_c", &G::xmlMissionThreeC, true),
    boolField("item", "is_get_item", &G::item, false, /*loaded=*/false),
    intField("smallLevel", "cur_small_level", &G::smallLevel),
    intField("currPassCountOne", "curr_pass_count_one", &G::currPassCountOne, true),
    intField("currPassCountTwo", "curr_pass_count_two", &G::currPassCountTwo, true),
    intField("currPassCountThree", "curr_pass_count_three", &G::currPassCountThree, true),
    intField("currPassCountFour", "curr_pass_count_four", &G::currPassCountFour, true),
    intField("currPassCountFive", "curr_pass_count_five", &G::currPassCountFive, true),
    intField("bigLevelPassCount", "the_big_level_pass_count", &G::bigLevelPassCount, true),
    intField("fizzwingCount", "fizzwing_count", &G::fizzwingCount, true),
    intField("highLevel", "high_level_count", &G::highLevel, true),
    intField("curTotalScore", "cur_total_score", &G::curTotalScore),
    intField("adWallCount", "ad_wall_count", &G::adWallCount),
    intField("redLevelCount", "red_level_count", &G::redLevelCount),
    intField("whiteLevelCount", "white_level_count", &G::whiteLevelCount),
    intField("yellowLevelCount", "yellow_level_count", &G::yellowLevelCount),
    intField("blueLevelCount", "blue_level_count", &G::blueLevelCount),
    intField("greenLevelCount", "green_level_count", &G::greenLevelCount),
    intField("roleLevel", "role_level", &G::roleLevel),
    intField("money", "money", &G::money),
    intField("curExp", "exp", &G::curExp),
    intField("xmlLevel", "xml_level", &G::xmlLevel),
    intField("xmlCurScore", "xml_curscore", &G::xmlCurScore),
    intField("xmlCurLevel", "xml_cur_level", &G::xmlCurLevel),
    intField("xmlContinueCount", "xml_continue_count", &G::xmlContinueCount),
    intField("totalRankScore", "total_rank_score", &G::totalRankScore),
    intField("xmlNum1", "xml_num1", &G::xmlNum1, false, /*writtenAtFirstRun=*/false),
    intField("xmlNum2", "xml_num2", &G::xmlNum2, false, false),
    intField("xmlNum3", "xml_num3", &G::xmlNum3, false, false),
};

// Stays null until configuration has finished, so getSingletonPtr returns null to anything that
// asks while the object is still loading.
GameConfig* gInstance = nullptr;

}  // namespace

std::span<const PersistedField> persistedFields() {
    return kFields;
}

}  // namespace gamestate

// ---- Singleton ----

GameConfig* GameConfig::createSingleton() {
    // A repeated call returns the existing object and does not read the store again.
    if (gamestate::gInstance) return gamestate::gInstance;
    // Value-initialised: every field and table starts at zero before configuration().
    auto* c = new GameConfig();
    c->configuration();
    gamestate::gInstance = c;
    return c;
}

// Dereferences the pointer without a test, so it may be called only between createSingleton and
// destroySingleton. Code that can run outside that span uses getSingletonPtr and checks for null.
GameConfig& GameConfig::getSingleton() {
    return *gamestate::gInstance;
}
GameConfig* GameConfig::getSingletonPtr() {
    return gamestate::gInstance;
}

// Does nothing when there is no instance, so a second call has no effect. The flush comes before
// the delete because the store is reached through the instance. A later createSingleton builds a
// fresh object from the store.
void GameConfig::destroySingleton() {
    if (!gamestate::gInstance) return;
    gamestate::gInstance->store().flush();
    delete gamestate::gInstance;
    gamestate::gInstance = nullptr;
}

engine::SettingsStore& GameConfig::store() const {
    return engine::settings();
}

// ---- Initialisation ----

void GameConfig::configuration() {
    // 1. Initial values: runtime fields, and the defaults the persisted fields fall back to.
    currBigLevel = 1;
    currLevel = 1;
    openLevel = 0;
    endedRound = 0;
    levelPassed = false;
    targetScore = 0;
    missionsLeft = 0;
    updateMapGold = false;
    screenProfile = 1;
    layoutVariant = 2;
    boardOffsetY = 0.f;
    // Clears every persisted field through the table, so a new row needs no line of its own here.
    // The non-zero defaults must follow this loop, or it would wipe them.
    for (const auto& f : gamestate::persistedFields()) {
        if (f.intMember) this->*f.intMember = 0;
        if (f.boolMember) this->*f.boolMember = false;
    }
    // These values serve twice: a new store is filled from them, and they are the load fallback
    // for rows without absentIsZero. If an initialised store loses "money", it loads as 8000; if
    // it loses "fizzwing_count", whose row has absentIsZero, it loads as 0 and not 10.
    smallLevel = 2;
    xmlContinueCount = 2;
    bigLevelPassCount = 1;
    xmlLevel = 1;
    xmlNum1 = 1;
    fizzwingCount = 10;
    roleLevel = 1;
    money = 8000;

    engine::SettingsStore& s = store();

    // 2. A new store gets its keys once, with one flush at the end.
    if (!s.getBool("is_existed", false)) {
        s.setBool("is_existed", true);
        // Set only for a new store, as these three rows have absentIsZero. A first run writes 1, 1
        // and true and step 3 reads them back; an initialised store without the keys gives 0, 0
        // and false.
        unLockLevel = 1;
        lastLevel = 1;
        novice = true;
        for (const auto& f : gamestate::persistedFields()) {
            // Skips xmlNum1, xmlNum2 and xmlNum3. Until a setter writes their keys, each load
            // falls back to the defaults 1, 0 and 0.
            if (!f.writtenAtFirstRun) continue;
            if (f.intMember)
                s.setInt(f.key, this->*f.intMember);
            else
                s.setBool(f.key, this->*f.boolMember);
        }
        s.flush();
    }

    // 3. Load every key; stored values are taken as they are.
    for (const auto& f : gamestate::persistedFields()) {
        // An unloaded field keeps its default from step 1, so item starts as false in every run,
        // whatever the store holds.
        if (!f.loaded) continue;
        if (f.intMember)
            this->*f.intMember = s.getInt(f.key, f.absentIsZero ? 0 : this->*f.intMember);
        else
            this->*f.boolMember = s.getBool(f.key, f.absentIsZero ? false : this->*f.boolMember);
    }

    // 4. Content tables.
    gamestate::fillProgressionTables(*this);
}

// ---- Setters: one write and one flush each ----

namespace {

// The store key of a member, from the field table: the one place a key is written.
constexpr const char* keyOf(int GameConfig::*member) {
    // Searches the table itself and not persistedFields(), which is not constexpr, so that put can
    // resolve the key during compilation. Bool rows hold a null intMember and so do not match.
    for (const gamestate::PersistedField& f : gamestate::kFields)
        if (f.intMember == member) return f.key;
    // Reached when the member has no row; put turns this null into a compile error.
    return nullptr;
}
constexpr const char* keyOf(bool GameConfig::*member) {
    for (const gamestate::PersistedField& f : gamestate::kFields)
        if (f.boolMember == member) return f.key;
    return nullptr;
}

// Shared body of the setters. The member is the template argument, so its key is fixed at compile
// time, and the type of the value selects setBool or setInt. The member changes first, then the
// store, then the flush. Two setters in a row are therefore two separate saves, and a stop between
// them keeps just the first.
template <auto Member, class Value>
void put(GameConfig& config, Value v) {
    static constexpr const char* key = keyOf(Member);
    static_assert(key != nullptr, "a persisted member needs its row in the field table");
    config.*Member = v;
    if constexpr (std::is_same_v<Value, bool>)
        engine::settings().setBool(key, v);
    else
        engine::settings().setInt(key, v);
    engine::settings().flush();
}

}  // namespace

// None of the setters below checks a range: the value goes into the member and the store as given,
// so limits are up to the caller.
void GameConfig::setXMLMissionTwoC(bool v) {
    put<&GameConfig::xmlMissionTwoC>(*this, v);
}
void GameConfig::setXMLMissionThreeC(bool v) {
    put<&GameConfig::xmlMissionThreeC>(*this, v);
}
void GameConfig::setUnLockLevel(int v) {
    put<&GameConfig::unLockLevel>(*this, v);
}
void GameConfig::setLastLevel(int v) {
    put<&GameConfig::lastLevel>(*this, v);
}
void GameConfig::setContinue(bool v) {
    put<&GameConfig::isContinue>(*this, v);
}
void GameConfig::setNovice(bool v) {
    put<&GameConfig::novice>(*this, v);
}
// The value is saved but not read back at the next start, because the row of item is not loaded.
void GameConfig::setItem(bool v) {
    put<&GameConfig::item>(*this, v);
}
void GameConfig::setSmallLevel(int v) {
    put<&GameConfig::smallLevel>(*this, v);
}
void GameConfig::setCurrPassCountOne(int v) {
    put<&GameConfig::currPassCountOne>(*this, v);
}
void GameConfig::setCurrPassCountTwo(int v) {
    put<&GameConfig::currPassCountTwo>(*this, v);
}
void GameConfig::setCurrPassCountThree(int v) {
    put<&GameConfig::currPassCountThree>(*this, v);
}
void GameConfig::setCurrPassCountFour(int v) {
    put<&GameConfig::currPassCountFour>(*this, v);
}
void GameConfig::setCurrPassCountFive(int v) {
    put<&GameConfig::currPassCountFive>(*this, v);
}
void GameConfig::setBigLevelPassCount(int v) {
    put<&GameConfig::bigLevelPassCount>(*this, v);
}
void GameConfig::setCurTotalScore(int v) {
    put<&GameConfig::curTotalScore>(*this, v);
}
void GameConfig::setAdWallCount(int v) {
    put<&GameConfig::adWallCount>(*this, v);
}
void GameConfig::setRedLevelCount(int v) {
    put<&GameConfig::redLevelCount>(*this, v);
}
void GameConfig::setWhiteLevelCount(int v) {
    put<&GameConfig::whiteLevelCount>(*this, v);
}
void GameConfig::setYellowLevelCount(int v) {
    put<&GameConfig::yellowLevelCount>(*this, v);
}
void GameConfig::setBlueLevelCount(int v) {
    put<&GameConfig::blueLevelCount>(*this, v);
}
void GameConfig::setGreenLevelCount(int v) {
    put<&GameConfig::greenLevelCount>(*this, v);
}
void GameConfig::setRoleLevel(int v) {
    put<&GameConfig::roleLevel>(*this, v);
}
void GameConfig::setMoney(int v) {
    put<&GameConfig::money>(*this, v);
}
void GameConfig::setTotalRankScore(int v) {
    put<&GameConfig::totalRankScore>(*this, v);
}
void GameConfig::setFizzwingCount(int v) {
    put<&GameConfig::fizzwingCount>(*this, v);
}
void GameConfig::setHighLevel(int v) {
    put<&GameConfig::highLevel>(*this, v);
}
void GameConfig::setCurExp(int v) {
    put<&GameConfig::curExp>(*this, v);
}
void GameConfig::setXMLLevel(int v) {
    put<&GameConfig::xmlLevel>(*this, v);
}
void GameConfig::setXMLCurScore(int v) {
    put<&GameConfig::xmlCurScore>(*this, v);
}
void GameConfig::setXMLCurLevel(int v) {
    put<&GameConfig::xmlCurLevel>(*this, v);
}
// The first call creates the key, which a first run leaves out; the same holds for xmlNum2 and
// xmlNum3.
void GameConfig::setXMLNum1(int v) {
    put<&GameConfig::xmlNum1>(*this, v);
}
void GameConfig::setXMLNum2(int v) {
    put<&GameConfig::xmlNum2>(*this, v);
}
void GameConfig::setXMLNum3(int v) {
    put<&GameConfig::xmlNum3>(*this, v);
}
void GameConfig::setXMLContinueCount(int v) {
    put<&GameConfig::xmlContinueCount>(*this, v);
}
void GameConfig::setDownLoadOttervale(bool v) {
    put<&GameConfig::downLoadOttervale>(*this, v);
}
void GameConfig::setReview(bool v) {
    put<&GameConfig::review>(*this, v);
}
void GameConfig::setFocusWeibo(bool v) {
    put<&GameConfig::focusWeibo>(*this, v);
}
void GameConfig::setFocusWeiXin(bool v) {
    put<&GameConfig::focusWeiXin>(*this, v);
}
void GameConfig::setShareWeibo(bool v) {
    put<&GameConfig::shareWeibo>(*this, v);
}
void GameConfig::setShareWeiXin(bool v) {
    put<&GameConfig::shareWeiXin>(*this, v);
}
// Saved under "is_shareottervale", which differs from the member's name. Stored data depends on
// the key in the table, so renaming a member is harmless while changing its key loses the saved
// value.
void GameConfig::setFocusOttervale(bool v) {
    put<&GameConfig::focusOttervale>(*this, v);
}
void GameConfig::setFreeWall(bool v) {
    put<&GameConfig::freeWall>(*this, v);
}
void GameConfig::setCloseAd(bool v) {
    put<&GameConfig::closeAd>(*this, v);
}

// ---- Bounded lookups: indexes from the store are clamped here, the stored values stay as they are ----

namespace {

// Maps count from 1 and table rows from 0. Map 1 gives row 0; 0 or a negative map also gives row
// 0, and anything above kMaps gives the last row. The next two helpers do the same for levels and
// rounds.
int mapRow(int map) {
    return std::clamp(map, 1, GameConfig::kMaps) - 1;
}
int levelColumn(int level) {
    return std::clamp(level, 1, GameConfig::kLevelsPerMap) - 1;
}
int roundColumn(int round) {
    return std::clamp(round, 1, GameConfig::kMaxRounds) - 1;
}

}  // namespace

// This and the five lookups after it accept any numbers: an out-of-range pair reads the nearest
// valid cell, so roundsOf(0, 0) equals roundsOf(1, 1).
int GameConfig::roundsOf(int map, int level) const {
    return smallLevelCounts[mapRow(map)][levelColumn(level)];
}
int GameConfig::missionTwoTypeOf(int map, int level) const {
    return missionTwoTypes[mapRow(map)][levelColumn(level)];
}
int GameConfig::missionTwoNumberOf(int map, int level) const {
    return missionTwoNumbers[mapRow(map)][levelColumn(level)];
}
int GameConfig::missionThreeTypeOf(int map, int level) const {
    return missionThreeTypes[mapRow(map)][levelColumn(level)];
}
int GameConfig::missionThreeNumberOf(int map, int level) const {
    return missionThreeNumbers[mapRow(map)][levelColumn(level)];
}
int GameConfig::sameColorCountOf(int map, int round) const {
    return sameColorCounts[mapRow(map)][roundColumn(round)];
}
// The level is the index itself, with no 1 taken off as in mapRow: level 1 reads entry 1, and -1
// reads entry 0. Levels past the table keep reading its last entry.
int GameConfig::levelUpExpAt(int level) const {
    return levelUpExp[std::clamp(level, 0, kLevelUpExpEntries - 1)];
}
// Also counted from 0, so a caller passes an index and not a number that starts at 1.
int GameConfig::goldAdditionAt(int index) const {
    return goldAdditions[std::clamp(index, 0, kGoldAdditionEntries - 1)];
}

// The five counts are separate members with separate keys, so the clamped row picks one by switch.
// Map 0 reads the first count, and rows past the fourth case read the fifth.
int GameConfig::passCountOf(int map) const {
    switch (mapRow(map)) {
        case 0:
            return currPassCountOne;
        case 1:
            return currPassCountTwo;
        case 2:
            return currPassCountThree;
        case 3:
            return currPassCountFour;
        default:
            return currPassCountFive;
    }
}

// Must choose the same member as passCountOf for every map. Clamping applies to writes too: a
// value for map 0 overwrites and saves the count of map 1.
void GameConfig::setPassCountOf(int map, int value) {
    switch (mapRow(map)) {
        case 0:
            setCurrPassCountOne(value);
            break;
        case 1:
            setCurrPassCountTwo(value);
            break;
        case 2:
            setCurrPassCountThree(value);
            break;
        case 3:
            setCurrPassCountFour(value);
            break;
        default:
            setCurrPassCountFive(value);
            break;
    }
}

// Matching on the board's colour names keeps this independent of their numeric order. A value that
// is none of the five colours gives level 0.
int GameConfig::attributeLevelOf(int colour) const {
    switch (colour) {
        case board::Yellow:
            return yellowLevelCount;
        case board::Red:
            return redLevelCount;
        case board::Blue:
            return blueLevelCount;
        case board::Green:
            return greenLevelCount;
        case board::White:
            return whiteLevelCount;
        default:
            return 0;
    }
}

// Mirrors the cases of attributeLevelOf, so a new colour has to be added to both. The setter it
// calls saves at once.
void GameConfig::setAttributeLevelOf(int colour, int value) {
    switch (colour) {
        case board::Yellow:
            setYellowLevelCount(value);
            break;
        case board::Red:
            setRedLevelCount(value);
            break;
        case board::Blue:
            setBlueLevelCount(value);
            break;
        case board::Green:
            setGreenLevelCount(value);
            break;
        case board::White:
            setWhiteLevelCount(value);
            break;
        // An unknown colour changes no member and writes nothing to the store, which fits the 0
        // that attributeLevelOf returns for it.
        default:
            break;
    }
}
