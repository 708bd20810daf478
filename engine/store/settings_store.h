// The key-value settings store: booleans and integers by key. Writes become durable at flush().
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool getBool(const std::string& key, bool defaultValue) = 0;
    virtual int getInt(const std::string& key, int defaultValue) = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual bool contains(const std::string& key) = 0;
    /// Makes every write so far durable. Must not stall a frame.
    virtual void flush() = 0;
};

}  // namespace engine
