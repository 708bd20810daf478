// The persisted fields of GameConfig as data: field name, store key, type and loading rules. Loading,
// the first-run writes and the inspection dump all walk this one list.
#pragma once

#include <span>

#include "state/GameConfig.h"

namespace gamestate {

struct PersistedField {
    const char* field;           // the member's name, as tools and dumps show it
    const char* key;             // the settings-store key
    int GameConfig::*intMember;  // exactly one of the two is set
    bool GameConfig::*boolMember;
    /// Written (with the field's value after the defaults) when the store is new.
    bool writtenAtFirstRun;
    /// Loaded from the store in every run (the item flag is only ever written).
    bool loaded;
    /// A missing key loads 0 / false instead of the default the field already holds.
    bool absentIsZero;
};

/// In first-run write order; the keys not written at first run follow at the end.
std::span<const PersistedField> persistedFields();

}  // namespace gamestate
