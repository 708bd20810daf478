/*
 * Holds the one installed hint provider and keeps the idle hint switch in the settings side table.
 */
#include "hint/Hint.h"

#include "engine/store/settings_store.h"

namespace hint {

namespace {
std::shared_ptr<Provider>& installed() {
    static std::shared_ptr<Provider> p;
    return p;
}
}  // namespace

void setProvider(std::shared_ptr<Provider> provider) {
    installed() = std::move(provider);
}

// The pointer is borrowed: it stays valid only while this provider is installed or the host keeps
// its own share.
Provider* provider() {
    return installed().get();
}

}  // namespace hint

namespace hint {

namespace {
constexpr const char* kTable = "hints";
constexpr const char* kIdleKey = "idle";
}  // namespace

bool idleHintOn(engine::SettingsStore& store) {
    return engine::getSideInt(store, kTable, kIdleKey, 0) != 0;
}

void setIdleHintOn(engine::SettingsStore& store, bool on) {
    engine::setSideInt(store, kTable, kIdleKey, on ? 1 : 0);
    store.flush();
}

}  // namespace hint
