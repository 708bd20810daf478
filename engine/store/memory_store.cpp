/*
 * Serves reads straight from maps, so a value is visible as soon as it is set, and appends the key
 * of each accepted write to one ordered list. A flush moves no data: it only records how long that
 * list has grown. Since commitWrites() is reached through flush(), flushes inside a SettingsBatch
 * end up as a single mark.
 */
#include "engine/store/memory_store.h"

namespace engine {

bool MemoryStore::getBool(const std::string& key, bool defaultValue) {
    auto it = values_.find(key);
    // Booleans and integers share one map, so a key set to 5 reads as true.
    return it == values_.end() ? defaultValue : it->second != 0;
}

int MemoryStore::getInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void MemoryStore::setBool(const std::string& key, bool value) {
    values_[key] = value ? 1 : 0;
    writes_.push_back(key);
}

void MemoryStore::setInt(const std::string& key, int value) {
    values_[key] = value;
    writes_.push_back(key);
}

bool MemoryStore::contains(const std::string& key) {
    return values_.count(key) != 0;
}

std::optional<std::string> MemoryStore::getSide(const std::string& table, const std::string& key) {
    auto t = sides_.find(table);
    if (t == sides_.end()) return std::nullopt;
    auto it = t->second.find(key);
    if (it == t->second.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::setSide(const std::string& table, const std::string& key, const std::string& value) {
    // Returns before logging, so a refused name leaves no trace in writes().
    if (!isValidSideTable(table)) return;
    sides_[table][key] = value;
    writes_.push_back(table + "/" + key);
}

void MemoryStore::eraseSide(const std::string& table, const std::string& key) {
    if (!isValidSideTable(table)) return;
    auto t = sides_.find(table);
    if (t != sides_.end()) {
        t->second.erase(key);
        if (t->second.empty()) sides_.erase(t);
    }
    // Logged even when the key was absent.
    writes_.push_back(table + "/" + key);
}

std::map<std::string, std::string> MemoryStore::sideEntries(const std::string& table) {
    auto t = sides_.find(table);
    return t == sides_.end() ? std::map<std::string, std::string>{} : t->second;
}

void MemoryStore::clearSide(const std::string& table) {
    if (!isValidSideTable(table)) return;
    sides_.erase(table);
    writes_.push_back(table + "/*");
}

void MemoryStore::commitWrites() {
    ++flushes_;
    // Two writes, a flush, one write and a flush give marks 2 and 3; a flush without new writes
    // repeats the last mark.
    flushMarks_.push_back(writes_.size());
}

// Marks are positions in writes_, so both are cleared together; stored values stay.
void MemoryStore::resetCounters() {
    writes_.clear();
    flushMarks_.clear();
    flushes_ = 0;
}

}  // namespace engine
