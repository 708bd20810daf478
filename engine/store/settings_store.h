// The key-value settings store: booleans and integers by key, plus named side tables of text values.
// Writes become durable at flush().
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {

/// Side table names: a lower-case letter, then up to 31 lower-case letters, digits or '_'. The name
/// becomes part of a table name in the durable store, so nothing else is accepted; calls with any
/// other name read nothing and write nothing.
bool isValidSideTable(const std::string& table);

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual bool getBool(const std::string& key, bool defaultValue) = 0;
    virtual int getInt(const std::string& key, int defaultValue) = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual bool contains(const std::string& key) = 0;

    /// Side tables: text values by key in a table of their own, staged and flushed with the settings.
    virtual std::optional<std::string> getSide(const std::string& table, const std::string& key) = 0;
    virtual void setSide(const std::string& table, const std::string& key, const std::string& value) = 0;
    virtual void eraseSide(const std::string& table, const std::string& key) = 0;
    /// Every key and value of one table (staged writes included), in key order.
    virtual std::map<std::string, std::string> sideEntries(const std::string& table) = 0;
    virtual void clearSide(const std::string& table) = 0;

    /// Makes every write so far durable, in one transaction. Must not stall a frame. Under a
    /// SettingsBatch the call is deferred to the end of the outermost batch.
    void flush() {
        if (batchDepth_ > 0) {
            flushDeferred_ = true;
            return;
        }
        commitWrites();
    }
    bool inBatch() const { return batchDepth_ > 0; }

  protected:
    /// What flush() does outside a batch.
    virtual void commitWrites() = 0;

  private:
    friend class SettingsBatch;
    int batchDepth_ = 0;
    bool flushDeferred_ = false;
};

/// Groups the writes of one action (a purchase: the gold and what it bought) into one transaction:
/// while the batch lives, flush() calls only take note, and the batch's end makes one flush when any
/// was asked for. Batches nest; the outermost one flushes. A batch must not outlive its store.
class SettingsBatch {
  public:
    explicit SettingsBatch(SettingsStore& store) : store_(store) { ++store_.batchDepth_; }
    ~SettingsBatch() {
        if (--store_.batchDepth_ == 0 && store_.flushDeferred_) {
            store_.flushDeferred_ = false;
            store_.commitWrites();
        }
    }
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

  private:
    SettingsStore& store_;
};

/// A side value read as an integer: `defaultValue` when absent or not a whole decimal int.
int getSideInt(SettingsStore& store, const std::string& table, const std::string& key, int defaultValue);
void setSideInt(SettingsStore& store, const std::string& table, const std::string& key, int value);

}  // namespace engine
