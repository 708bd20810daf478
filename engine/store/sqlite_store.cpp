#include "engine/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/time_stamp.h"

namespace engine {

namespace {

void reportToStderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void (*reporter)(const std::string&) = reportToStderr;

// Result codes that mean "this file is not a database we can trust", as opposed to "we may not write".
bool isNotADatabase(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string message(sqlite3* db, int rc) {
    const char* m = db ? sqlite3_errmsg(db) : nullptr;
    return m && *m ? std::string(m) : std::string(sqlite3_errstr(rc));
}

// Runs a statement with no parameters and hands each row's first column (as text) to onRow.
template <class OnRow>
int query(sqlite3* db, const char* sql, OnRow&& onRow) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) onRow(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? reinterpret_cast<const char*>(t) : "";
}

int clampToInt(sqlite3_int64 v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

// "" for a missing path or a regular file (symbolic links followed), else what the path is. Only
// stat(): opening a FIFO to look at it would block.
std::string notARegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "";
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "not a regular file";
}

// True for a missing or empty file (a new store) and for one that starts like an SQLite database.
// Opened without blocking, and read only when it is still a regular file once open: the path may
// have been swapped for a FIFO since it was looked at.
bool hasDatabaseHeader(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return true;  // missing, or unreadable: SQLite reports which
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char head[16] = {};
    ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n == 0 || (n == ssize_t(sizeof head) && std::memcmp(head, "SQLite format 3", 16) == 0);
}

// A file: URI for a path. SQLite decodes %HH in the path and ends it at '?' or '#', so those three
// are escaped; an absolute path gets the empty authority so a leading "//" stays part of the path.
std::string fileUri(const std::string& path) {
    std::string out = path.rfind('/', 0) == 0 ? "file://" : "file:";
    for (char c : path) {
        if (c == '%')
            out += "%25";
        else if (c == '?')
            out += "%3f";
        else if (c == '#')
            out += "%23";
        else
            out += c;
    }
    return out;
}

// Runs only what this file asks for: no triggers or views stored in the file, no writes to the
// schema through the back door, and functions in the schema treated as untrusted.
void harden(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
}

std::string columnBytes(sqlite3_stmt* st, int col) {
    const void* t = sqlite3_column_blob(st, col);
    int n = sqlite3_column_bytes(st, col);
    return t && n > 0 ? std::string(static_cast<const char*>(t), size_t(n)) : std::string();
}

// Table names come only from isValidSideTable(), so quoting them is enough to keep them names.
std::string sideTableName(const std::string& table) {
    return "\"side_" + table + "\"";
}

}  // namespace

// Every few seconds copies what the log holds into the file. PASSIVE never waits for the main
// thread's connection and never makes it wait beyond the moment the log is rewound.
class SqliteStore::Checkpointer {
  public:
    static constexpr auto kPeriod = std::chrono::seconds(2);

    explicit Checkpointer(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return;
        }
        harden(db_);
        sqlite3_busy_timeout(db_, 100);
        thread_ = std::thread([this] { loop(); });
    }
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
        if (db_) sqlite3_close_v2(db_);
    }
    bool running() const { return db_ != nullptr; }

  private:
    void loop() {
        std::unique_lock<std::mutex> lock(m_);
        while (!stop_) {
            cv_.wait_for(lock, kPeriod, [this] { return stop_; });
            if (stop_) break;
            lock.unlock();
            // A connection that has read nothing yet does not know the file is in WAL mode, and its
            // checkpoint would do nothing.
            sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    }
    sqlite3* db_ = nullptr;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
};

struct SqliteStore::SideStatements {
    sqlite3_stmt* create = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* clear = nullptr;
    ~SideStatements() {
        for (sqlite3_stmt* st : {create, upsert, erase, clear}) sqlite3_finalize(st);
    }
};

void SqliteStore::setReporter(void (*report)(const std::string& line)) {
    reporter = report ? report : reportToStderr;
}

SqliteStore::SqliteStore(const std::string& dataDir, int openWaitMs)
    : dir_(dataDir), path_((std::filesystem::path(dataDir) / kFileName).string()) {
    std::string why;
    lastOpenAttempt_ = std::chrono::steady_clock::now();
    OpenResult r = open(openWaitMs, why);
    if (r == OpenResult::NotAStore) {
        closeDb();
        std::string moveWhy;
        if (moveAside(moveWhy)) {
            std::string line = "settings: " + path_ + " is not a valid settings store (" + why +
                               "); moved it to " + movedAside_ + " and started a fresh one";
            values_.clear();
            sides_.clear();
            r = open(openWaitMs, why);
            if (r != OpenResult::Ok) {
                closeDb();
                reopen_ = r == OpenResult::CannotWrite;
                line += "; progress cannot be saved (" + why + ")";
            }
            report(line);
        } else {
            values_.clear();
            sides_.clear();
            report("settings: " + path_ + " is not a valid settings store (" + why +
                   ") and cannot be moved aside (" + moveWhy + "); progress cannot be saved");
        }
    } else if (r == OpenResult::NotAFile) {
        closeDb();
        report("settings: " + why + "; progress cannot be saved");
    } else if (r == OpenResult::CannotWrite) {
        closeDb();
        loadReadOnly();
        reopen_ = true;
        report("settings: progress cannot be saved in " + dir_ + " (" + why + ")");
    }
    if (db_) startCheckpointer();
}

SqliteStore::~SqliteStore() {
    commitWrites();  // a batch never outlives its store, so nothing is deferred here
    checkpointer_.reset();
    closeDb();  // the last connection to close copies the log into the file and removes it
}

namespace {
#ifdef __EMSCRIPTEN__
bool smallLogOn = true;
#else
bool smallLogOn = false;
#endif
}  // namespace

void SqliteStore::setSmallLog(bool on) {
    smallLogOn = on;
}

bool SqliteStore::smallLog() {
    return smallLogOn;
}

void SqliteStore::startCheckpointer() {
    if (smallLogOn) {
        // The main connection checkpoints inside the flush that fills the log; with one connection
        // nothing holds the log, so that checkpoint copies all of it and the next write starts it over.
        sqlite3_exec(db_, ("PRAGMA wal_autocheckpoint=" + std::to_string(kSmallLogPages)).c_str(), nullptr,
                     nullptr, nullptr);
        sqlite3_exec(db_, ("PRAGMA journal_size_limit=" + std::to_string(kSmallLogBytes)).c_str(), nullptr,
                     nullptr, nullptr);
        return;
    }
#ifndef __EMSCRIPTEN__
    checkpointer_ = std::make_unique<Checkpointer>(path_);
    // Without the thread the main connection keeps SQLite's own automatic checkpoints.
    if (checkpointer_->running()) sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
#endif
}

SqliteStore::OpenResult SqliteStore::open(int busyMs, std::string& why) {
    // The store and its log must be plain files: SQLite would block reading a FIFO, for good.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string kind = notARegularFile(path_ + suffix);
        if (!kind.empty()) {
            why = path_ + suffix + " is " + kind + ", not a file";
            return OpenResult::NotAFile;
        }
    }
    // Told apart before SQLite sees the file: closing a connection to a file it cannot read may
    // delete the log beside it, which belongs with the broken file.
    if (!hasDatabaseHeader(path_)) {
        if (!notARegularFile(path_).empty()) {
            why = path_ + " is " + notARegularFile(path_) + ", not a file";
            return OpenResult::NotAFile;
        }
        why = "not an SQLite file";
        return OpenResult::NotAStore;
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = message(db_, rc);
        return isNotADatabase(rc) ? OpenResult::NotAStore : OpenResult::CannotWrite;
    }
    sqlite3_extended_result_codes(db_, 1);
    harden(db_);
    // Another program holding the file for a moment at start-up is waited for; a flush waits less.
    sqlite3_busy_timeout(db_, busyMs);
#ifdef __EMSCRIPTEN__
    // A browser page has one connection and no shared memory: under an exclusive lock, set before
    // the first read, the log's index lives in the heap instead of a mapped file.
    query(db_, "PRAGMA locking_mode=EXCLUSIVE", [](sqlite3_stmt*) {});
#endif

    // Reading the header and every page's structure: a file of garbage or a torn page shows here.
    std::string check;
    rc = query(db_, "PRAGMA quick_check", [&](sqlite3_stmt* st) {
        if (check.empty()) check = columnText(st, 0);
    });
    if (rc != SQLITE_OK) {
        why = message(db_, rc);
        return isNotADatabase(rc) ? OpenResult::NotAStore : OpenResult::CannotWrite;
    }
    if (check != "ok") {
        why = "integrity check: " + check;
        return OpenResult::NotAStore;
    }

    // Our names must be tables: a view of that name is someone else's file.
    bool haveSettings = false;
    std::vector<std::string> sideTables;
    std::string foreign;
    rc = query(db_,
               "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') AND "
               "(name = 'settings' OR name LIKE 'side\\_%' ESCAPE '\\')",
               [&](sqlite3_stmt* st) {
                   std::string type = columnText(st, 0), name = columnText(st, 1);
                   bool ours = name == "settings" || isValidSideTable(name.substr(5));
                   if (!ours) return;
                   if (type != "table") {
                       foreign = name;
                   } else if (name == "settings") {
                       haveSettings = true;
                   } else {
                       sideTables.push_back(name.substr(5));
                   }
               });
    if (rc != SQLITE_OK) {
        why = message(db_, rc);
        return isNotADatabase(rc) ? OpenResult::NotAStore : OpenResult::CannotWrite;
    }
    if (!foreign.empty()) {
        why = foreign + " is not a table";
        return OpenResult::NotAStore;
    }

    // An existing table must have exactly our two columns; anything else belongs to someone else.
    struct Column {
        std::string name, type;
        bool notNull, key;
    };
    auto columnsOf = [&](const std::string& table, std::vector<Column>& cols) {
        std::string sql = "PRAGMA table_info(" + table + ")";
        return query(db_, sql.c_str(), [&](sqlite3_stmt* st) {
            cols.push_back({columnText(st, 1), columnText(st, 2), sqlite3_column_int(st, 3) != 0,
                            sqlite3_column_int(st, 5) != 0});
        });
    };
    if (haveSettings) {
        std::vector<Column> cols;
        rc = columnsOf("settings", cols);
        if (rc != SQLITE_OK) {
            why = message(db_, rc);
            return isNotADatabase(rc) ? OpenResult::NotAStore : OpenResult::CannotWrite;
        }
        bool ok = cols.size() == 2 && cols[0].name == "key" && cols[0].type == "TEXT" && cols[0].key &&
                  cols[1].name == "value" && cols[1].type == "INTEGER" && cols[1].notNull;
        if (!ok) {
            why = "unexpected columns in table settings";
            return OpenResult::NotAStore;
        }
    }
    for (const std::string& t : sideTables) {
        std::vector<Column> cols;
        rc = columnsOf(sideTableName(t), cols);
        if (rc != SQLITE_OK) {
            why = message(db_, rc);
            return isNotADatabase(rc) ? OpenResult::NotAStore : OpenResult::CannotWrite;
        }
        bool ok = cols.size() == 2 && cols[0].name == "key" && cols[0].type == "TEXT" && cols[0].key &&
                  cols[1].name == "value" && cols[1].type == "TEXT";
        if (!ok) {
            why = "unexpected columns in table side_" + t;
            return OpenResult::NotAStore;
        }
    }

    std::string mode;
    rc = query(db_, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* st) { mode = columnText(st, 0); });
    if (rc != SQLITE_OK || mode != "wal") {
        why = rc != SQLITE_OK ? message(db_, rc) : "cannot use a write-ahead log";
        return OpenResult::CannotWrite;
    }
    // Commits append to the log without waiting for the disk; only checkpoints sync.
    query(db_, "PRAGMA synchronous=NORMAL", [](sqlite3_stmt*) {});
    if (!haveSettings) {
        rc = sqlite3_exec(db_,
                          "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            why = message(db_, rc);
            return OpenResult::CannotWrite;
        }
    }

    // Loaded aside and taken only when the whole open succeeds: a failed attempt keeps what is shown.
    std::map<std::string, int> values;
    rc = query(db_, "SELECT key, value FROM settings", [&](sqlite3_stmt* st) {
        values[columnText(st, 0)] = clampToInt(sqlite3_column_int64(st, 1));
    });
    SideTables sides;
    for (size_t i = 0; rc == SQLITE_OK && i < sideTables.size(); ++i) {
        std::string sql = "SELECT key, value FROM " + sideTableName(sideTables[i]);
        auto& table = sides[sideTables[i]];
        rc = query(db_, sql.c_str(),
                   [&](sqlite3_stmt* st) { table[columnBytes(st, 0)] = columnBytes(st, 1); });
        if (table.empty()) sides.erase(sideTables[i]);
    }
    if (rc != SQLITE_OK) {
        why = message(db_, rc);
        return isNotADatabase(rc) ? OpenResult::NotAStore : OpenResult::CannotWrite;
    }

    // A file we may not write is opened read-only without an error, and in WAL mode even takes the
    // write lock below: ask.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return OpenResult::CannotWrite;
    }
    // Taking the write lock once now tells a read-only folder apart before the first flush.
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        why = message(db_, rc);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return OpenResult::CannotWrite;
    }

    const char* upsert =
        "INSERT INTO settings(key, value) VALUES(?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    if ((rc = sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) !=
            SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, "BEGIN", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr)) !=
            SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr)) !=
            SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &rollback_, nullptr)) !=
            SQLITE_OK) {
        why = message(db_, rc);
        return OpenResult::CannotWrite;
    }
    sqlite3_busy_timeout(db_, kFlushBusyMs);
    values_ = std::move(values);
    sides_ = std::move(sides);
    return OpenResult::Ok;
}

void SqliteStore::closeDb() {
    sideStatements_.clear();
    for (sqlite3_stmt** st : {&upsert_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// A folder we may not write can still hold progress saved earlier: show it, keep changes in memory.
void SqliteStore::loadReadOnly() {
    values_.clear();
    sides_.clear();
    if (!notARegularFile(path_).empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    for (const char* flags : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        std::string uri = fileUri(path_) + flags;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::vector<std::string> tables;
        if (rc == SQLITE_OK) {
            harden(db);
            rc = query(db, "SELECT key, value FROM settings", [&](sqlite3_stmt* st) {
                values_[columnText(st, 0)] = clampToInt(sqlite3_column_int64(st, 1));
            });
        }
        if (rc == SQLITE_OK) {
            rc = query(
                db,
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'side\\_%' ESCAPE '\\'",
                [&](sqlite3_stmt* st) {
                    std::string name = columnText(st, 0);
                    if (isValidSideTable(name.substr(5))) tables.push_back(name.substr(5));
                });
        }
        for (const std::string& t : tables) {
            std::string sql = "SELECT key, value FROM " + sideTableName(t);
            auto& table = sides_[t];
            query(db, sql.c_str(), [&](sqlite3_stmt* st) { table[columnBytes(st, 0)] = columnBytes(st, 1); });
            if (table.empty()) sides_.erase(t);
        }
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK) return;
        values_.clear();
        sides_.clear();
    }
}

bool SqliteStore::moveAside(std::string& why) {
    namespace fs = std::filesystem;
    std::string base = path_ + ".corrupt-" + utcFileTime();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // A log left beside the broken file would be replayed into the fresh one: it goes with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, target + suffix, ec);
    }
    movedAside_ = target;
    return true;
}

void SqliteStore::report(const std::string& line) {
    notice_ = line;
    reporter(line);
}

bool SqliteStore::getBool(const std::string& key, bool defaultValue) {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second != 0;
}

int SqliteStore::getInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SqliteStore::setBool(const std::string& key, bool value) {
    setInt(key, value ? 1 : 0);
}

void SqliteStore::setInt(const std::string& key, int value) {
    values_[key] = value;
    staged_[key] = value;
}

bool SqliteStore::contains(const std::string& key) {
    return values_.count(key) != 0;
}

std::optional<std::string> SqliteStore::getSide(const std::string& table, const std::string& key) {
    auto t = sides_.find(table);
    if (t == sides_.end()) return std::nullopt;
    auto it = t->second.find(key);
    if (it == t->second.end()) return std::nullopt;
    return it->second;
}

void SqliteStore::setSide(const std::string& table, const std::string& key, const std::string& value) {
    if (!isValidSideTable(table)) return;
    sides_[table][key] = value;
    sideStaged_[table][key] = value;
}

void SqliteStore::eraseSide(const std::string& table, const std::string& key) {
    if (!isValidSideTable(table)) return;
    auto t = sides_.find(table);
    if (t != sides_.end()) {
        t->second.erase(key);
        if (t->second.empty()) sides_.erase(t);
    }
    sideStaged_[table][key] = std::nullopt;
}

std::map<std::string, std::string> SqliteStore::sideEntries(const std::string& table) {
    auto t = sides_.find(table);
    return t == sides_.end() ? std::map<std::string, std::string>{} : t->second;
}

void SqliteStore::clearSide(const std::string& table) {
    if (!isValidSideTable(table)) return;
    sides_.erase(table);
    sideStaged_.erase(table);
    sideCleared_.insert(table);
}

bool SqliteStore::hasStagedWrites() const {
    return !staged_.empty() || !sideStaged_.empty() || !sideCleared_.empty();
}

// The statements of one side table, prepared once per connection. The table is created (if new)
// before the statements that name it are prepared, and inside the flush's transaction.
SqliteStore::SideStatements* SqliteStore::sideStatements(const std::string& table, int& rc) {
    auto& slot = sideStatements_[table];
    if (!slot) slot = std::make_unique<SideStatements>();
    SideStatements& s = *slot;
    const std::string name = sideTableName(table);
    auto prepare = [&](sqlite3_stmt*& st, const std::string& sql) {
        if (st) return SQLITE_OK;
        return sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    };
    rc = prepare(s.create, "CREATE TABLE IF NOT EXISTS " + name + "(key TEXT PRIMARY KEY, value TEXT)");
    if (rc != SQLITE_OK) return nullptr;
    rc = sqlite3_step(s.create);
    sqlite3_reset(s.create);
    if (rc != SQLITE_DONE) return nullptr;
    if ((rc = prepare(s.upsert, "INSERT INTO " + name +
                                    "(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                                    "excluded.value")) != SQLITE_OK ||
        (rc = prepare(s.erase, "DELETE FROM " + name + " WHERE key = ?1")) != SQLITE_OK ||
        (rc = prepare(s.clear, "DELETE FROM " + name)) != SQLITE_OK)
        return nullptr;
    rc = SQLITE_DONE;
    return &s;
}

// Runs at a flush while the store is in memory only for a reason that may pass.
void SqliteStore::tryReopen() {
    auto now = std::chrono::steady_clock::now();
    if (now - lastOpenAttempt_ < kReopenPeriod) return;
    lastOpenAttempt_ = now;
    std::string why;
    if (open(kFlushBusyMs, why) != OpenResult::Ok) {
        closeDb();
        return;
    }
    reopen_ = false;
    // What the file holds, with this session's changes over it: those are what the game shows.
    for (const auto& [k, v] : staged_) values_[k] = v;
    for (const std::string& t : sideCleared_) sides_.erase(t);
    for (const auto& [t, entries] : sideStaged_)
        for (const auto& [k, v] : entries) {
            if (v)
                sides_[t][k] = *v;
            else if (auto it = sides_.find(t); it != sides_.end()) {
                it->second.erase(k);
                if (it->second.empty()) sides_.erase(it);
            }
        }
    startCheckpointer();
    reporter("settings: saving resumes in " + dir_);
}

void SqliteStore::commitWrites() {
    if (!hasStagedWrites()) return;
    if (!db_ && reopen_) tryReopen();
    if (!db_) {
        // Kept for a later attempt when one will come; otherwise memory is all there is.
        if (!reopen_) {
            staged_.clear();
            sideStaged_.clear();
            sideCleared_.clear();
        }
        return;
    }
    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    for (auto it = staged_.begin(); rc == SQLITE_DONE && it != staged_.end(); ++it) {
        sqlite3_bind_text(upsert_, 1, it->first.data(), int(it->first.size()), SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 2, it->second);
        rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    // A cleared table is emptied before the writes staged after the clear.
    std::set<std::string> tables = sideCleared_;
    for (const auto& entry : sideStaged_) tables.insert(entry.first);
    for (auto t = tables.begin(); rc == SQLITE_DONE && t != tables.end(); ++t) {
        SideStatements* s = sideStatements(*t, rc);
        if (!s) break;
        if (sideCleared_.count(*t)) {
            rc = sqlite3_step(s->clear);
            sqlite3_reset(s->clear);
        }
        auto staged = sideStaged_.find(*t);
        if (staged == sideStaged_.end()) continue;
        for (auto it = staged->second.begin(); rc == SQLITE_DONE && it != staged->second.end(); ++it) {
            sqlite3_stmt* st = it->second ? s->upsert : s->erase;
            sqlite3_bind_text(st, 1, it->first.data(), int(it->first.size()), SQLITE_STATIC);
            if (it->second)
                sqlite3_bind_text(st, 2, it->second->data(), int(it->second->size()), SQLITE_STATIC);
            rc = sqlite3_step(st);
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    }
    if (rc == SQLITE_DONE) {
        rc = sqlite3_step(commit_);
        sqlite3_reset(commit_);
    }
    if (rc == SQLITE_DONE) {
        staged_.clear();
        sideStaged_.clear();
        sideCleared_.clear();
        return;
    }
    // Kept staged: the next flush tries again, so a passing failure (disk full) loses nothing.
    std::string why = message(db_, rc);
    if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    if (!writeFailureReported_) {
        writeFailureReported_ = true;
        reporter("settings: progress could not be saved (" + why + ")");
    }
}

}  // namespace engine
