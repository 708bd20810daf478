// The durable settings store: one SQLite file, settings.sqlite3, in the data folder.
//
// Values are read from memory (loaded once at open); writes are staged until flush(), which commits
// them in one transaction. The file runs in WAL mode with synchronous=NORMAL: a commit appends to the
// log without an fsync, so a flush costs a write() and no disk wait, and a crash at any moment leaves
// the state of the last finished flush. Copying the log back into the file (a checkpoint, which does
// sync) runs on a background thread with its own connection, never inside a flush. A file that is not a valid
// store is renamed aside and a fresh one started; a folder that cannot be written keeps the store in memory
// only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/store/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public SettingsStore {
  public:
    static constexpr const char* kFileName = "settings.sqlite3";

    /// Opens (or creates) dataDir/settings.sqlite3. Never fails: problems are reported once on
    /// standard error (see `notice()`) and the store falls back to memory.
    explicit SqliteStore(const std::string& dataDir);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool getBool(const std::string& key, bool defaultValue) override;
    int getInt(const std::string& key, int defaultValue) override;
    void setBool(const std::string& key, bool value) override;
    void setInt(const std::string& key, int value) override;
    bool contains(const std::string& key) override;
    /// Commits the staged writes in one transaction (nothing when none are staged).
    void flush() override;

    /// Every key and value, staged writes included (booleans as 0 / 1).
    const std::map<std::string, int>& values() const { return values_; }
    /// False when the store lives in memory only (read-only folder, file that cannot be opened).
    bool persistent() const { return db_ != nullptr; }
    /// The open connection (null when not persistent); other tables of the data file share it.
    sqlite3* connection() const { return db_; }
    const std::string& filePath() const { return path_; }
    /// Where a broken file was moved, or "" when none was.
    const std::string& movedAsideTo() const { return movedAside_; }
    /// The one line written to standard error at open, or "" when all went well.
    const std::string& notice() const { return notice_; }
    /// Where to report (standard error by default; tests capture it).
    static void setReporter(void (*report)(const std::string& line));

  private:
    enum class OpenResult { Ok, NotAStore, CannotWrite };
    class Checkpointer;
    OpenResult open(std::string& why);
    void closeDb();
    bool moveAside(std::string& why);
    void loadReadOnly();
    void report(const std::string& line);

    std::string dir_, path_;
    sqlite3* db_ = nullptr;
    // Prepared once: a flush binds parameters and steps, it never builds SQL text.
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::map<std::string, int> values_;
    std::map<std::string, int> staged_;
    std::string movedAside_, notice_;
    bool writeFailureReported_ = false;
    std::unique_ptr<Checkpointer> checkpointer_;
};

}  // namespace engine
