#include "engine/store/memory_store.h"

namespace engine {

bool MemoryStore::getBool(const std::string& key, bool defaultValue) {
    auto it = values_.find(key);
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

void MemoryStore::flush() {
    ++flushes_;
    flushMarks_.push_back(writes_.size());
}

void MemoryStore::resetCounters() {
    writes_.clear();
    flushMarks_.clear();
    flushes_ = 0;
}

}  // namespace engine
