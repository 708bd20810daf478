// The durable settings store: one SQLite file, settings.sqlite3, in the data folder.
//
// Values are read from memory (loaded once at open); writes are staged until flush(), which commits
// them in one transaction. The file runs in WAL mode with synchronous=NORMAL: a commit appends to the
// log without an fsync, so a flush costs a write() and no disk wait, and a crash at any moment leaves
// the state of the last finished flush. Copying the log back into the file (a checkpoint, which does
// sync) runs on a background thread with its own connection, never inside a flush; where the files are
// copied whole after each flush, as in the browser, it runs inside the flush that fills a small log
// instead (see `setSmallLog`). A file that is not a valid store is renamed aside and a fresh one
// started; a store file or log that is not a regular file (a FIFO, a device, a folder) is left alone
// and the store kept in memory. A store that cannot be opened for writing (read-only folder, a lock held
// by another program, an I/O error) keeps its writes staged and is opened again at later flushes, so a
// passing condition loses nothing.
//
// Side tables live beside the settings as side_<table>(key TEXT PRIMARY KEY, value TEXT) and are
// committed by the same flush. The connection runs in defensive mode with triggers and views from
// the file disabled: only the statements written here run.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
    /// `openWaitMs`: how long opening waits on a store another program holds locked.
    explicit SqliteStore(const std::string& dataDir, int openWaitMs = kOpenBusyMs);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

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

    /// How long opening waits at start-up on a store another program holds locked, and how long a
    /// flush or a later attempt to open waits (short: it runs inside a frame), in milliseconds.
    static constexpr int kOpenBusyMs = 5000;
    static constexpr int kFlushBusyMs = 200;
    /// The least time between two attempts to open a store that could not be opened for writing.
    static constexpr std::chrono::milliseconds kReopenPeriod{2000};
    /// Whether a store that could not be opened will be tried again at a later flush.
    bool reopening() const { return reopen_; }

    /// A host that copies the store's files whole after every flush (the browser page copies them to
    /// IndexedDB, and has no threads) keeps the log small: no checkpoint thread; the flush that brings
    /// the log to kSmallLogPages pages copies it into the file, and the log is cut back to
    /// kSmallLogBytes when it starts over. Otherwise the log grows to SQLite's 1 000 pages (4 MB), every
    /// byte of it copied at every flush. On in the browser build; for stores opened after the call.
    static void setSmallLog(bool on);
    static bool smallLog();
    static constexpr int kSmallLogPages = 16;
    static constexpr int kSmallLogBytes = 64 * 1024;

  protected:
    /// Commits the staged writes in one transaction (nothing when none are staged).
    void commitWrites() override;

  private:
    enum class OpenResult { Ok, NotAStore, NotAFile, CannotWrite };
    using SideTables = std::map<std::string, std::map<std::string, std::string>>;
    struct SideStatements;
    class Checkpointer;
    OpenResult open(int busyMs, std::string& why);
    void closeDb();
    bool moveAside(std::string& why);
    void loadReadOnly();
    void report(const std::string& line);
    void startCheckpointer();
    void tryReopen();
    bool hasStagedWrites() const;
    SideStatements* sideStatements(const std::string& table, int& rc);

    std::string dir_, path_;
    sqlite3* db_ = nullptr;
    // Prepared once: a flush binds parameters and steps, it never builds SQL text.
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::map<std::string, int> values_;
    std::map<std::string, int> staged_;
    SideTables sides_;
    // Per table: key -> value to write, or nullopt to delete. A cleared table is emptied first.
    std::map<std::string, std::map<std::string, std::optional<std::string>>> sideStaged_;
    std::set<std::string> sideCleared_;
    std::map<std::string, std::unique_ptr<SideStatements>> sideStatements_;
    std::string movedAside_, notice_;
    bool writeFailureReported_ = false;
    bool reopen_ = false;
    std::chrono::steady_clock::time_point lastOpenAttempt_{};
    std::unique_ptr<Checkpointer> checkpointer_;
};

}  // namespace engine
