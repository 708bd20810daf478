/*
 * Checks side table names and keeps integers as decimal text in side tables, going only through
 * getSide() and setSide(), so the integer helpers work with any SettingsStore.
 */
#include "engine/store/settings_store.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace engine {

bool isValidSideTable(const std::string& table) {
    if (table.empty() || table.size() > 32) return false;
    if (table[0] < 'a' || table[0] > 'z') return false;
    for (char c : table) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

int getSideInt(SettingsStore& store, const std::string& table, const std::string& key, int defaultValue) {
    std::optional<std::string> text = store.getSide(table, key);
    if (!text || text->empty()) return defaultValue;
    const char* begin = text->c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a leftover error would
    // reject a good value.
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    // The whole text, no leading blanks (strtoll would skip them), and within int.
    if (errno != 0 || end != begin + text->size() || (*begin != '-' && (*begin < '0' || *begin > '9')))
        return defaultValue;
    // Where long long is wider than int, "3000000000" parses whole but gives the default, not a
    // truncated number.
    if (v < INT_MIN || v > INT_MAX) return defaultValue;
    return int(v);
}

void setSideInt(SettingsStore& store, const std::string& table, const std::string& key, int value) {
    store.setSide(table, key, std::to_string(value));
}

}  // namespace engine
