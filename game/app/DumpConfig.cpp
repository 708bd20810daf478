// GameConfig as JSON for the host's dumps: every persisted field by its name, then the runtime fields.
#include "app/DumpViews.h"
#include "state/GameConfig.h"
#include "state/PersistedFields.h"

// Walks the persisted-field table through member pointers, so a field added to that table appears
// here by itself, while a new runtime field has to be added by hand.
nlohmann::json inspect::config() {
    const GameConfig* c = GameConfig::getSingletonPtr();
    if (!c) return nlohmann::json::object();
    nlohmann::json j = nlohmann::json::object();
    for (const auto& f : gamestate::persistedFields()) {
        // An entry with a null intMember is read through boolMember, so each entry must set one of
        // the two.
        if (f.intMember)
            j[f.field] = c->*f.intMember;
        else
            j[f.field] = c->*f.boolMember;
    }
    j["currBigLevel"] = c->currBigLevel;
    j["currLevel"] = c->currLevel;
    j["openLevel"] = c->openLevel;
    j["endedRound"] = c->endedRound;
    j["levelPassed"] = c->levelPassed;
    j["targetScore"] = c->targetScore;
    j["missionsLeft"] = c->missionsLeft;
    j["updateMapGold"] = c->updateMapGold;
    j["screenProfile"] = c->screenProfile;
    j["layoutVariant"] = c->layoutVariant;
    j["boardOffsetY"] = c->boardOffsetY;
    return j;
}
