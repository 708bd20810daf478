#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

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

// UTC, sortable and free of characters that need quoting in a file name.
std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// True for a missing or empty file (a new store) and for one that starts like an SQLite database.
bool hasDatabaseHeader(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;  // missing, or unreadable: SQLite reports which
    char head[16] = {};
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == 0 || (n == sizeof head && std::memcmp(head, "SQLite format 3", 16) == 0);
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

void SqliteStore::setReporter(void (*report)(const std::string& line)) {
    reporter = report ? report : reportToStderr;
}

SqliteStore::SqliteStore(const std::string& dataDir)
    : dir_(dataDir), path_((std::filesystem::path(dataDir) / kFileName).string()) {
    std::string why;
    OpenResult r = open(why);
    if (r == OpenResult::NotAStore) {
        closeDb();
        std::string moveWhy;
        if (moveAside(moveWhy)) {
            std::string line = "settings: " + path_ + " is not a valid settings store (" + why +
                               "); moved it to " + movedAside_ + " and started a fresh one";
            values_.clear();
            r = open(why);
            if (r != OpenResult::Ok) {
                closeDb();
                line += "; progress cannot be saved (" + why + ")";
            }
            report(line);
        } else {
            values_.clear();
            report("settings: " + path_ + " is not a valid settings store (" + why +
                   ") and cannot be moved aside (" + moveWhy + "); progress cannot be saved");
        }
    } else if (r == OpenResult::CannotWrite) {
        closeDb();
        loadReadOnly();
        report("settings: progress cannot be saved in " + dir_ + " (" + why + ")");
    }
#ifndef __EMSCRIPTEN__
    if (db_) {
        checkpointer_ = std::make_unique<Checkpointer>(path_);
        // Without the thread the main connection keeps SQLite's own automatic checkpoints.
        if (checkpointer_->running())
            sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    }
#else
    // A browser page has no threads: the main connection keeps SQLite's own automatic checkpoints.
#endif
}

SqliteStore::~SqliteStore() {
    flush();
    checkpointer_.reset();
    closeDb();  // the last connection to close copies the log into the file and removes it
}

SqliteStore::OpenResult SqliteStore::open(std::string& why) {
    // Told apart before SQLite sees the file: closing a connection to a file it cannot read may
    // delete the log beside it, which belongs with the broken file.
    if (!hasDatabaseHeader(path_)) {
        why = "not an SQLite file";
        return OpenResult::NotAStore;
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = message(db_, rc);
        return isNotADatabase(rc) ? OpenResult::NotAStore : OpenResult::CannotWrite;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 200);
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

    // An existing table must have exactly our two columns; anything else belongs to someone else.
    struct Column {
        std::string name, type;
        bool notNull, key;
    };
    std::vector<Column> cols;
    rc = query(db_, "PRAGMA table_info(settings)", [&](sqlite3_stmt* st) {
        cols.push_back({columnText(st, 1), columnText(st, 2), sqlite3_column_int(st, 3) != 0,
                        sqlite3_column_int(st, 5) != 0});
    });
    if (rc != SQLITE_OK) {
        why = message(db_, rc);
        return isNotADatabase(rc) ? OpenResult::NotAStore : OpenResult::CannotWrite;
    }
    if (!cols.empty()) {
        bool ok = cols.size() == 2 && cols[0].name == "key" && cols[0].type == "TEXT" && cols[0].key &&
                  cols[1].name == "value" && cols[1].type == "INTEGER" && cols[1].notNull;
        if (!ok) {
            why = "unexpected columns in table settings";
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
    if (cols.empty()) {
        rc = sqlite3_exec(db_, "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr,
                          nullptr, nullptr);
        if (rc != SQLITE_OK) {
            why = message(db_, rc);
            return OpenResult::CannotWrite;
        }
    }

    values_.clear();
    rc = query(db_, "SELECT key, value FROM settings", [&](sqlite3_stmt* st) {
        values_[columnText(st, 0)] = clampToInt(sqlite3_column_int64(st, 1));
    });
    if (rc != SQLITE_OK) {
        why = message(db_, rc);
        return isNotADatabase(rc) ? OpenResult::NotAStore : OpenResult::CannotWrite;
    }

    // Taking the write lock once now tells a read-only file or folder apart before the first flush.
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
    return OpenResult::Ok;
}

void SqliteStore::closeDb() {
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
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    for (const char* flags : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        std::string uri = "file:" + path_ + flags;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            rc = query(db, "SELECT key, value FROM settings", [&](sqlite3_stmt* st) {
                values_[columnText(st, 0)] = clampToInt(sqlite3_column_int64(st, 1));
            });
        }
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK) return;
        values_.clear();
    }
}

bool SqliteStore::moveAside(std::string& why) {
    namespace fs = std::filesystem;
    std::string base = path_ + ".corrupt-" + timeStamp();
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

void SqliteStore::flush() {
    if (staged_.empty()) return;
    if (!db_) {
        staged_.clear();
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
    if (rc == SQLITE_DONE) {
        rc = sqlite3_step(commit_);
        sqlite3_reset(commit_);
    }
    if (rc == SQLITE_DONE) {
        staged_.clear();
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
