// The on-disk settings store: staging and flush, durability across a killed process, broken files
// moved aside, and a folder that cannot be written.
#include "engine/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "binary_runner.h"

using engine::SqliteStore;
using hosttest::TempDir;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> reported;
void capture(const std::string& line) {
    reported.push_back(line);
}

struct CaptureReports {
    CaptureReports() {
        reported.clear();
        SqliteStore::setReporter(capture);
    }
    ~CaptureReports() { SqliteStore::setReporter(nullptr); }
};

// Reads a key straight from the file through a second connection (what another process would see).
// With immutable, the log beside the file is ignored: only what reached the file itself is seen.
std::optional<long> onDisk(const std::string& file, const std::string& key, bool immutable = false) {
    sqlite3* db = nullptr;
    std::optional<long> out;
    std::string uri = "file:" + file + (immutable ? "?immutable=1" : "");
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

}  // namespace

TEST(SqliteStore, WritesAreStagedUntilFlushAndSurviveReopening) {
    CaptureReports quiet;
    TempDir dir;
    std::string file = dir / "settings.sqlite3";
    {
        SqliteStore s(dir.path());
        ASSERT_TRUE(s.persistent()) << s.notice();
        EXPECT_EQ(s.getInt("money", 8000), 8000);
        EXPECT_FALSE(s.contains("money"));
        s.setInt("money", 2500);
        s.setBool("is_existed", true);
        s.setInt("exp", -7);
        // Readable at once in the process, but not in the file before the flush.
        EXPECT_EQ(s.getInt("money", 0), 2500);
        EXPECT_FALSE(onDisk(file, "money"));
        s.flush();
        EXPECT_EQ(onDisk(file, "money"), 2500);
        EXPECT_EQ(onDisk(file, "is_existed"), 1);
        s.setInt("money", 2400);
        s.flush();
        EXPECT_EQ(onDisk(file, "money"), 2400);
        s.setBool("is_existed", false);  // staged, flushed by the destructor
    }
    SqliteStore again(dir.path());
    EXPECT_EQ(again.getInt("money", 0), 2400);
    EXPECT_EQ(again.getInt("exp", 0), -7);
    EXPECT_FALSE(again.getBool("is_existed", true));
    EXPECT_TRUE(again.contains("is_existed"));
    EXPECT_EQ(again.values().size(), 3u);
    EXPECT_TRUE(reported.empty());
}

TEST(SqliteStore, TheFileHasTheDocumentedTableAndRunsInWalMode) {
    CaptureReports quiet;
    TempDir dir;
    {
        SqliteStore s(dir.path());
        s.setInt("k", 1);
        s.flush();
        sqlite3* db = s.connection();
        ASSERT_NE(db, nullptr);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
        sqlite3_finalize(st);
        ASSERT_EQ(
            sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'settings'", -1, &st, nullptr),
            SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                     "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
        sqlite3_finalize(st);
    }
}

// Flushes only append to the log; the log reaches the database file itself in the background, so the
// log does not grow for the whole session and no flush waits for a disk sync.
TEST(SqliteStore, TheLogIsCopiedIntoTheFileInTheBackground) {
    CaptureReports quiet;
    TempDir dir;
    SqliteStore s(dir.path());
    for (int i = 1; i <= 50; ++i) {
        s.setInt("money", i);
        s.flush();
    }
    auto inFileOnly = [&] { return onDisk(dir / "settings.sqlite3", "money", true); };
    EXPECT_NE(inFileOnly(), 50) << "checkpointed during the flushes";
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (inFileOnly() != 50 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(inFileOnly(), 50);
}

// The browser page copies the store and its log whole after every flush. Its log stays a few pages
// long however long the player plays, and a copy of the two files taken after any flush (the page's
// copy) opens as that flush's state.
TEST(SqliteStore, AStoreCopiedWholeAfterEachFlushKeepsItsLogSmallAndEveryCopyWhole) {
    CaptureReports quiet;
    struct SmallLog {
        SmallLog() { SqliteStore::setSmallLog(true); }
        ~SmallLog() { SqliteStore::setSmallLog(false); }
    } on;
    TempDir dir;
    const fs::path log = dir / "settings.sqlite3-wal";
    // One transaction's pages past the bound: the flush that fills the log copies it in afterwards.
    const std::uintmax_t bound = SqliteStore::kSmallLogBytes + 8 * (4096 + 24);
    std::uintmax_t largest = 0;
    int copies = 0;
    {
        SqliteStore s(dir.path());
        ASSERT_TRUE(s.persistent()) << s.notice();
        for (int i = 1; i <= 400; ++i) {
            s.setInt("money", i);
            s.setSide("stats", "day" + std::to_string(i % 60), std::string(300, char('a' + i % 26)));
            s.flush();
            std::error_code ec;
            largest = std::max(largest, fs::file_size(log, ec));
            if (i % 37 == 0 || i == 400) {
                TempDir copy;
                fs::copy_file(dir / "settings.sqlite3", copy / "settings.sqlite3");
                if (fs::exists(log)) fs::copy_file(log, copy / "settings.sqlite3-wal");
                SqliteStore c(copy.path());
                ASSERT_TRUE(c.persistent()) << c.notice();
                EXPECT_EQ(c.getInt("money", -1), i);
                EXPECT_EQ(c.getSide("stats", "day" + std::to_string(i % 60)),
                          std::string(300, char('a' + i % 26)));
                ++copies;
            }
        }
        EXPECT_EQ(s.getInt("money", -1), 400);
    }
    EXPECT_GT(largest, 0u) << "the store never wrote a log";
    EXPECT_LE(largest, bound) << "the log grew to " << largest << " bytes";
    EXPECT_EQ(copies, 11);
    SqliteStore reopened(dir.path());
    EXPECT_EQ(reopened.getInt("money", -1), 400);
    EXPECT_EQ(reopened.sideEntries("stats").size(), 60u);
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST(SqliteStore, KeysAreDataNeverSql) {
    CaptureReports quiet;
    TempDir dir;
    const std::string nasty = "x'); DROP TABLE settings; --";
    {
        SqliteStore s(dir.path());
        s.setInt(nasty, 5);
        s.setInt("plain", 6);
        s.flush();
    }
    SqliteStore again(dir.path());
    EXPECT_EQ(again.getInt(nasty, 0), 5);
    EXPECT_EQ(again.getInt("plain", 0), 6);
}

namespace {

// Runs one statement on the file through a second connection; returns the first column of each row.
std::vector<std::string> sqlOn(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                rows.push_back(t ? reinterpret_cast<const char*>(t) : "NULL");
            }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

}  // namespace

TEST(SqliteStore, SideTablesAreStagedCommittedWithTheSettingsAndKeptAsDocumented) {
    CaptureReports quiet;
    TempDir dir;
    const std::string file = dir / "settings.sqlite3";
    const std::string binary("a\0b'\"; DROP TABLE settings; --", 30);
    {
        SqliteStore s(dir.path());
        s.setSide("stats", "pops", "12");
        s.setSide("stats", binary, binary);
        s.setSide("level_run", "seed", "77");
        s.setInt("money", 10);
        EXPECT_TRUE(sqlOn(file, "SELECT name FROM sqlite_master WHERE name LIKE 'side%'").empty())
            << "nothing reaches the file before the flush";
        s.flush();
        EXPECT_EQ(sqlOn(file, "SELECT sql FROM sqlite_master WHERE name = 'side_stats'"),
                  std::vector<std::string>{"CREATE TABLE \"side_stats\"(key TEXT PRIMARY KEY, value TEXT)"});
        EXPECT_EQ(sqlOn(file, "SELECT value FROM side_stats WHERE key = 'pops'"),
                  std::vector<std::string>{"12"});
        s.eraseSide("stats", "pops");
        s.clearSide("level_run");
        s.setSide("hints", "idle", "0");
        s.flush();
    }
    SqliteStore again(dir.path());
    EXPECT_EQ(again.sideEntries("stats"), (std::map<std::string, std::string>{{binary, binary}}));
    EXPECT_TRUE(again.sideEntries("level_run").empty());
    EXPECT_EQ(again.getSide("hints", "idle"), "0");
    EXPECT_EQ(again.getInt("money", 0), 10);
}

// Under a batch nothing reaches the file until the batch ends, and then everything does at once.
TEST(SqliteStore, ABatchCommitsItsWritesInOneTransactionAtItsEnd) {
    CaptureReports quiet;
    TempDir dir;
    const std::string file = dir / "settings.sqlite3";
    SqliteStore s(dir.path());
    {
        engine::SettingsBatch batch(s);
        s.setInt("money", 7500);
        s.flush();
        s.setInt("fizzwing_count", 15);
        s.setSide("stats", "bought", "1");
        s.flush();
        EXPECT_FALSE(onDisk(file, "money")) << "a flush inside the batch reached the file";
    }
    EXPECT_EQ(onDisk(file, "money"), 7500);
    EXPECT_EQ(onDisk(file, "fizzwing_count"), 15);
    EXPECT_EQ(sqlOn(file, "SELECT value FROM side_stats"), std::vector<std::string>{"1"});
}

// The game's connection runs only its own statements: a trigger or a view stored in a file by
// someone else never runs.
TEST(SqliteStore, TriggersInTheFileDoNotRun) {
    CaptureReports capture;
    TempDir dir;
    const std::string file = dir / "settings.sqlite3";
    {
        SqliteStore s(dir.path());
        s.setInt("money", 9000);
        s.setSide("stats", "pops", "1");
        s.flush();
    }
    sqlOn(file,
          "CREATE TRIGGER eat AFTER UPDATE ON settings BEGIN DELETE FROM settings WHERE key = 'money'; END");
    sqlOn(file, "CREATE TRIGGER eat_side AFTER INSERT ON side_stats BEGIN DELETE FROM side_stats; END");
    ASSERT_EQ(sqlOn(file, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"),
              std::vector<std::string>{"2"});
    {
        SqliteStore s(dir.path());
        ASSERT_TRUE(s.persistent()) << s.notice();
        s.setInt("money", 8500);
        s.setSide("stats", "best", "40");
        s.flush();
    }
    EXPECT_EQ(onDisk(file, "money"), 8500);
    EXPECT_EQ(sqlOn(file, "SELECT count(*) FROM side_stats"), std::vector<std::string>{"2"});
    EXPECT_TRUE(reported.empty()) << reported.front();
}

// A store file, or its log, that is not a regular file is refused with one line at once, and the
// game runs with its progress in memory. The store is opened in a child so that a hang ends the
// test instead of the suite.
TEST(SqliteStore, AFifoFolderOrDeviceInPlaceOfTheStoreIsRefusedWithoutHanging) {
    struct Case {
        const char* name;
        const char* path;
        const char* kind;
    } cases[] = {{"fifo", "settings.sqlite3", "FIFO"},
                 {"folder", "settings.sqlite3", "folder"},
                 {"device", "settings.sqlite3", "device"},
                 {"fifo_log", "settings.sqlite3-wal", "FIFO"},
                 {"fifo_shm", "settings.sqlite3-shm", "FIFO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / c.path;
        if (std::string(c.kind) == "FIFO") {
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        } else if (std::string(c.kind) == "folder") {
            ASSERT_TRUE(fs::create_directory(path));
        } else {
            ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);  // mknod needs privileges; a link does the same
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            reported.clear();
            SqliteStore::setReporter(capture);
            int code = 0;
            {
                SqliteStore s(dir.path());
                s.setInt("money", 5);
                s.flush();
                if (s.persistent())
                    code = 1;
                else if (s.getInt("money", 0) != 5)
                    code = 2;
            }
            std::string line =
                reported.size() == 1 ? reported[0] : "reports: " + std::to_string(reported.size());
            if (write(fds[1], line.data(), line.size()) < 0) code = 3;
            _exit(code);
        }
        close(fds[1]);
        int raw = 0;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(pid, &raw, WNOHANG) == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (waitpid(pid, &raw, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &raw, 0);
            ADD_FAILURE() << "opening the store hung";
            close(fds[0]);
            continue;
        }
        char buf[512];
        ssize_t n = read(fds[0], buf, sizeof buf);
        close(fds[0]);
        std::string line(buf, n > 0 ? size_t(n) : 0);
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 0) << "expectation " << WEXITSTATUS(raw) << " failed in the child";
        EXPECT_NE(line.find(std::string("is a ") + c.kind), std::string::npos) << line;
        EXPECT_NE(line.find(c.path), std::string::npos) << line;
        EXPECT_NE(line.find("cannot be saved"), std::string::npos) << line;
        EXPECT_TRUE(std::string(c.kind) != "FIFO" || fs::is_fifo(path)) << "the FIFO was moved or replaced";
    }
}

// A child writes several keys with the same counter and flushes, over and over, reporting each
// finished flush through a pipe; it is killed at an arbitrary moment. The reopened store must hold a
// state that was flushed: every key equal (one transaction per flush) and not older than the last
// flush the child reported.
TEST(SqliteStore, AKilledWriterLeavesTheLastFlushedState) {
    CaptureReports quiet;
    TempDir dir;
    const std::vector<std::string> keys = {"money", "exp", "role_level", "cur_total_score"};
    for (int round = 0; round < 4; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SqliteStore s(dir.path());
            int start = s.getInt("money", 0);
            for (int i = start + 1;; ++i) {
                for (const auto& k : keys) s.setInt(k, i);
                s.flush();
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        }
        close(fds[1]);
        // Let it run for a varying while (and at least a few flushes on a busy machine), then kill it
        // without warning.
        int last = 0, value = 0, seen = 0;
        auto start = std::chrono::steady_clock::now();
        auto enough = [&] {
            auto ran = std::chrono::steady_clock::now() - start;
            return (ran > std::chrono::milliseconds(60 + 45 * round) && seen >= 3) ||
                   ran > std::chrono::seconds(20);
        };
        while (!enough() && read(fds[0], &value, sizeof value) == sizeof value) {
            last = value;
            ++seen;
        }
        kill(pid, SIGKILL);
        while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
        close(fds[0]);
        int raw = 0;
        waitpid(pid, &raw, 0);
        ASSERT_TRUE(WIFSIGNALED(raw)) << "the writer stopped on its own, status " << raw;
        ASSERT_GT(seen, 0) << "the writer never flushed";

        SqliteStore reopened(dir.path());
        ASSERT_TRUE(reopened.persistent()) << reopened.notice();
        int money = reopened.getInt("money", -1);
        EXPECT_GE(money, last) << "a flushed value was lost in round " << round;
        EXPECT_LE(money, last + 1) << "round " << round;
        for (const auto& k : keys) EXPECT_EQ(reopened.getInt(k, -1), money) << k << " in round " << round;
    }
    EXPECT_TRUE(reported.empty()) << reported.front();
}

struct BrokenFile {
    const char* name;
    void (*make)(const TempDir& dir);
    friend void PrintTo(const BrokenFile& b, std::ostream* os) { *os << b.name; }
};

class BrokenStoreFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenStoreFile, IsMovedAsideReportedOnceAndAFreshStoreStarts) {
    CaptureReports capture;
    TempDir dir;
    std::string file = dir / "settings.sqlite3";
    GetParam().make(dir);
    std::string before = hosttest::readFile(file);
    {
        SqliteStore s(dir.path());
        EXPECT_TRUE(s.persistent()) << s.notice();
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find("not a valid settings store"), std::string::npos) << reported[0];
        EXPECT_NE(reported[0].find(s.movedAsideTo()), std::string::npos) << reported[0];
        ASSERT_FALSE(s.movedAsideTo().empty());
        EXPECT_EQ(fs::path(s.movedAsideTo()).filename().string().rfind("settings.sqlite3.corrupt-", 0), 0u);
        // Nothing is overwritten: the old bytes are kept as they were.
        EXPECT_TRUE(hosttest::readFile(s.movedAsideTo()) == before) << "the moved file was changed";
        EXPECT_TRUE(s.values().empty());
        s.setInt("money", 8000);
        s.flush();
    }
    reported.clear();
    SqliteStore again(dir.path());
    EXPECT_EQ(again.getInt("money", 0), 8000);
    EXPECT_TRUE(reported.empty()) << "the fresh store was reported again: " << reported.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStoreFile,
    ::testing::Values(BrokenFile{"garbage",
                                 [](const TempDir& d) {
                                     std::string junk;
                                     for (int i = 0; i < 5000; ++i)
                                         junk.push_back(char((i * 37 + 11) & 0xff));
                                     hosttest::writeFile(d / "settings.sqlite3", junk);
                                 }},
                      BrokenFile{"text",
                                 [](const TempDir& d) {
                                     hosttest::writeFile(d / "settings.sqlite3", "money=8000\nexp=3\n");
                                 }},
                      BrokenFile{"foreign_settings_table",
                                 [](const TempDir& d) {
                                     sqlite3* db = nullptr;
                                     sqlite3_open((d / "settings.sqlite3").c_str(), &db);
                                     sqlite3_exec(db, "CREATE TABLE settings(name TEXT, data BLOB)", nullptr,
                                                  nullptr, nullptr);
                                     sqlite3_close(db);
                                 }},
                      BrokenFile{"view_named_settings",
                                 [](const TempDir& d) {
                                     sqlite3* db = nullptr;
                                     sqlite3_open((d / "settings.sqlite3").c_str(), &db);
                                     sqlite3_exec(db,
                                                  "CREATE VIEW settings AS SELECT 'money' AS key, 1 AS value",
                                                  nullptr, nullptr, nullptr);
                                     sqlite3_close(db);
                                 }},
                      BrokenFile{"foreign_side_table",
                                 [](const TempDir& d) {
                                     sqlite3* db = nullptr;
                                     sqlite3_open((d / "settings.sqlite3").c_str(), &db);
                                     sqlite3_exec(db, "CREATE TABLE side_stats(k INTEGER, v BLOB, w)",
                                                  nullptr, nullptr, nullptr);
                                     sqlite3_close(db);
                                 }},
                      BrokenFile{"truncated_store",
                                 [](const TempDir& d) {
                                     {
                                         SqliteStore s(d.path());
                                         for (int i = 0; i < 400; ++i)
                                             s.setInt("key_number_" + std::to_string(i), i);
                                         s.flush();
                                     }
                                     fs::resize_file(d / "settings.sqlite3", 4096 + 100);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, AStaleLogOfAMovedFileDoesNotLeakIntoTheFreshStore) {
    CaptureReports capture;
    TempDir dir;
    hosttest::writeFile(dir / "settings.sqlite3", std::string(3000, 'z'));
    hosttest::writeFile(dir / "settings.sqlite3-wal", std::string(3000, 'w'));
    SqliteStore s(dir.path());
    ASSERT_TRUE(s.persistent()) << s.notice();
    EXPECT_TRUE(fs::exists(s.movedAsideTo() + "-wal"));
    s.setInt("a", 1);
    s.flush();
    EXPECT_EQ(onDisk(dir / "settings.sqlite3", "a"), 1);
}

// Run in a child: permissions are checked against an unprivileged user even when the tests run as
// root. The child exits 0 when every expectation holds, else the number of the failed one. The folder
// names hold the characters a file: address gives meaning to.
TEST(SqliteStore, AReadOnlyFolderKeepsProgressInMemoryAndSaysSoOnce) {
    for (const std::string name : {"plain", "a?b#c%41d%", "q?mode=rw"}) {
        SCOPED_TRACE(name);
        TempDir top;
        ASSERT_EQ(chmod(top.path().c_str(), 0755), 0);
        const std::string folder = top / name;
        ASSERT_TRUE(fs::create_directory(folder));
        {
            CaptureReports quiet;
            SqliteStore s(folder);
            s.setInt("money", 123);
            s.flush();
        }
        std::string file = folder + "/settings.sqlite3";
        std::string before = hosttest::readFile(file);
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
            reported.clear();
            SqliteStore::setReporter(capture);
            SqliteStore s(folder);
            if (s.persistent()) _exit(1);
            if (s.getInt("money", 0) != 123) _exit(2);  // what was saved before is still shown
            if (reported.size() != 1 || reported[0].find("cannot be saved") == std::string::npos) _exit(3);
            s.setInt("money", 99);
            s.flush();
            s.flush();
            if (s.getInt("money", 0) != 99) _exit(4);
            if (reported.size() != 1) _exit(5);
            _exit(0);
        }
        int raw = 0;
        waitpid(pid, &raw, 0);
        chmod(folder.c_str(), 0755);
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 0) << "expectation " << WEXITSTATUS(raw) << " failed in the child";
        EXPECT_TRUE(hosttest::readFile(file) == before) << "the read-only file was changed";
    }
}

// Another program (a backup, a database browser) holding the write lock for a moment at start-up is
// waited for; the session saves as usual.
TEST(SqliteStore, ALockHeldForAMomentAtStartUpIsWaitedFor) {
    CaptureReports capture;
    TempDir dir;
    { SqliteStore s(dir.path()); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.sqlite3").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    {
        SqliteStore s(dir.path());
        release.join();
        EXPECT_TRUE(s.persistent()) << s.notice();
        s.setInt("money", 7500);
        s.flush();
    }
    sqlite3_close(other);
    EXPECT_TRUE(reported.empty()) << reported.front();
    EXPECT_EQ(onDisk(dir / "settings.sqlite3", "money"), 7500);
}

// A store that could not be opened for writing (here: locked by another program for longer than the
// start-up wait) is tried again at later flushes, not more often than every two seconds; once it
// opens, everything changed meanwhile is saved, and that is said once.
TEST(SqliteStore, AStoreThatCouldNotBeOpenedIsOpenedAgainAtALaterFlush) {
    CaptureReports capture;
    TempDir dir;
    const std::string file = dir / "settings.sqlite3";
    {
        SqliteStore s(dir.path());
        s.setInt("money", 9000);
        s.setSide("stats", "pops", "4");
        s.flush();
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        SqliteStore s(dir.path(), 100);
        EXPECT_FALSE(s.persistent());
        EXPECT_TRUE(s.reopening());
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find("cannot be saved"), std::string::npos) << reported[0];
        EXPECT_EQ(s.getInt("money", 0), 9000) << "saved progress is shown meanwhile";
        EXPECT_EQ(s.getSide("stats", "pops"), "4");

        s.setInt("money", 7500);  // a purchase while the store is locked
        s.setInt("red_level_count", 1);
        s.setSide("stats", "pops", "5");
        s.flush();
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        s.setInt("exp", 3);
        s.flush();
        EXPECT_FALSE(s.persistent()) << "tried again sooner than two seconds after the last try";
        std::this_thread::sleep_for(SqliteStore::kReopenPeriod + std::chrono::milliseconds(50));
        s.flush();
        EXPECT_TRUE(s.persistent());
        s.setInt("exp", 4);
        s.flush();
    }
    sqlite3_close(other);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[1].find("saving resumes"), std::string::npos) << reported[1];
    SqliteStore again(dir.path());
    EXPECT_EQ(again.getInt("money", 0), 7500);
    EXPECT_EQ(again.getInt("red_level_count", 0), 1);
    EXPECT_EQ(again.getInt("exp", 0), 4);
    EXPECT_EQ(again.getSide("stats", "pops"), "5");
}
