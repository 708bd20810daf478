// The in-memory settings store for tests: keeps values in a map and counts writes and flushes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/store/settings_store.h"

namespace engine {

class MemoryStore : public SettingsStore {
  public:
    bool getBool(const std::string& key, bool defaultValue) override;
    int getInt(const std::string& key, int defaultValue) override;
    void setBool(const std::string& key, bool value) override;
    void setInt(const std::string& key, int value) override;
    bool contains(const std::string& key) override;
    std::optional<std::string> getSide(const std::string& table, const std::string& key) override;
    void setSide(const std::string& table, const std::string& key, const std::string& value) override;
    void eraseSide(const std::string& table, const std::string& key) override;
    std::map<std::string, std::string> sideEntries(const std::string& table) override;
    void clearSide(const std::string& table) override;

    /// Every write in order (key), and the number of writes made before each flush.
    /// Side writes are listed as "table/key" (a cleared table as "table/*"), so a test sees which
    /// flush carried them.
    const std::vector<std::string>& writes() const { return writes_; }
    int writeCount() const { return int(writes_.size()); }
    int flushCount() const { return flushes_; }
    /// writes().size() at each flush, in order.
    const std::vector<size_t>& flushMarks() const { return flushMarks_; }
    void resetCounters();
    /// All values (booleans as 0 / 1).
    const std::map<std::string, int>& values() const { return values_; }
    /// Pre-fills without counting a write (test set-up).
    void preset(const std::string& key, int value) { values_[key] = value; }
    void erase(const std::string& key) { values_.erase(key); }
    /// Every side table that holds a value.
    const std::map<std::string, std::map<std::string, std::string>>& sides() const { return sides_; }

  protected:
    void commitWrites() override;

  private:
    std::map<std::string, int> values_;
    std::map<std::string, std::map<std::string, std::string>> sides_;
    std::vector<std::string> writes_;
    std::vector<size_t> flushMarks_;
    int flushes_ = 0;
};

}  // namespace engine
