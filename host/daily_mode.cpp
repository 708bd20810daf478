#include "daily_mode.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "engine/platform.h"
#include "engine/resources/assets.h"
#include "engine/resources/texture_cache.h"
#include "more/DailyReplay.h"
#include "options.h"
#include "solver/search.h"

extern char** environ;

namespace fs = std::filesystem;

namespace host {

int verifyDailyRecord(const std::string& path) {
    std::string text;
    const size_t limit = daily::kMaxRecordBytes + 1;  // one byte more tells "too large" apart
    if (path == "-") {
        char buf[65536];
        while (text.size() < limit && std::cin.read(buf, sizeof buf).gcount() > 0)
            text.append(buf, size_t(std::cin.gcount()));
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            complain("cannot read daily record " + path + ": " + std::strerror(errno));
            return 2;
        }
        char buf[65536];
        while (text.size() < limit && in.read(buf, sizeof buf).gcount() > 0)
            text.append(buf, size_t(in.gcount()));
    }
    std::string why;
    std::optional<daily::Record> record = daily::parseRecord(text, why);
    if (!record) {
        complain("unreadable daily record: " + why);
        return 2;
    }
    engine::TextureCache::instance().setRetainPixels(false);
    daily::Verdict v = daily::replay(*record);
    if (v.verified) {
        std::printf("verified: %s scores %d\n", daily::formatDay(record->day).c_str(), v.replayedScore);
        return 0;
    }
    std::printf("refused: %s\n", v.why.c_str());
    return 1;
}

int searchDailyBoards(const daily::Plan& plan) {
    long long total = 0;
    for (const daily::Board& b : plan.boards) {
        solver::Grid grid{};
        for (int r = 0; r < solver::kRows; ++r)
            for (int c = 0; c < solver::kColumns; ++c)
                grid[size_t(r)][size_t(c)] = int8_t(b[size_t(r)][size_t(c)]);
        // No skills and no missions: the figure is what the boards themselves allow, the same for every
        // player of the day. The search's default budget is a fixed count of model pops, so the figure is
        // the same on any machine (about 50 ms of CPU a board; on 2026-12-24 the three boards give 18430,
        // where the old two-pop look-ahead found 16845 and the hint's smaller budget 13860).
        const solver::Rules rules;
        const solver::Counters start;
        const solver::SearchOptions options;
        const solver::Round round(grid);
        const solver::Line line = solver::bestLine(round, rules, start, options);
        // Played out again so a board with no group left still counts its end bonus.
        total += solver::playLine(round, rules, start, line.moves, options.seed).score;
    }
    return int(std::min<long long>(total, INT32_MAX));
}

DailyRecords::DailyRecords(std::string dataDir, std::string assets, bool background, bool replay)
    : dataDir_(std::move(dataDir)), assets_(std::move(assets)), background_(background), replay_(replay) {}

DailyRecords::~DailyRecords() {
    daily::setRecordSink(nullptr);
    daily::setSearch(nullptr);
    // A replay still running when the game closes is waited for (a few seconds at most), so a best
    // just played is not lost; past that its record stays in the folder and the child is stopped.
    for (int waited = 0; !pending_.empty() && waited < 1500; ++waited) {
        poll();
        if (!pending_.empty()) usleep(10000);
    }
    for (const Pending& p : pending_) {
        kill(p.pid, SIGTERM);
        waitpid(p.pid, nullptr, 0);
    }
    if (searcher_.joinable()) searcher_.join();
}

void DailyRecords::install() {
    daily::setRecordSink([this](const daily::Record& r, const std::string& text) { keep(r, text); });
    daily::setSearch([this](const daily::Plan& plan) { return search(plan); });
}

std::optional<int> DailyRecords::search(const daily::Plan& plan) {
    if (!background_) return searchDailyBoards(plan);
    std::lock_guard<std::mutex> lock(searchMutex_);
    if (auto it = found_.find(plan.seed); it != found_.end()) return it->second;
    if (!searching_) {
        if (searcher_.joinable()) searcher_.join();
        searching_ = true;
        // The search reads only its copy of the plan.
        searcher_ = std::thread([this, plan] {
            const int total = searchDailyBoards(plan);
            std::lock_guard<std::mutex> done(searchMutex_);
            found_[plan.seed] = total;
            searching_ = false;
        });
    }
    return std::nullopt;
}

void DailyRecords::keep(const daily::Record& r, const std::string& text) {
    std::error_code ec;
    const fs::path folder = fs::path(dataDir_) / "daily";
    fs::create_directories(folder, ec);
    // One file a run: the day, then a number that makes the name new.
    fs::path file;
    for (int i = 1; i < 100000; ++i) {
        file = folder / (daily::formatDay(r.day) + "-" + std::to_string(i) + ".txt");
        if (!fs::exists(file, ec)) break;
    }
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            complain("cannot save the daily record " + file.string());
            return;
        }
    }
    if (!replay_) return;
    // The replay runs in a child of this very program, so a frame is never held up by it. The
    // arguments go to the program as they are (no shell).
    std::string exe = "/proc/self/exe", flag = "--verify-daily", assetsFlag = "--assets",
                dataFlag = "--data-dir";
    std::string fileName = file.string();
    char* argv[] = {exe.data(),     flag.data(),     fileName.data(), assetsFlag.data(),
                    assets_.data(), dataFlag.data(), dataDir_.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        complain(std::string("cannot replay the daily record: ") + std::strerror(rc));
        return;
    }
    pending_.push_back({pid, r});
}

void DailyRecords::poll() {
    for (size_t i = 0; i < pending_.size();) {
        int status = 0;
        const pid_t done = waitpid(pending_[i].pid, &status, WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        if (done == pending_[i].pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            daily::acceptVerified(daily::durableStore(), pending_[i].record);
        else if (done == pending_[i].pid)
            complain("the daily record of " + daily::formatDay(pending_[i].record.day) +
                     " did not replay to its score; its best is not kept");
        pending_.erase(pending_.begin() + long(i));
    }
}

}  // namespace host
