// Balance runs: the autoplayer plays every level of every map (or a part of them) with several seeds,
// each from a store that has just opened that level, and prints a Markdown report: pass rate, mean
// score over the last round's target, and mission completion by map and by mission kind.
//
//   lakeshine_balance [--maps A-B] [--levels A-B] [--seeds N] [--skills L] [--search DxW] [--jobs N]
//
// Levels run in worker processes (the engine is one per process); each worker prints one result line
// per level on a pipe, and the parent gathers them.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "headless.h"
#include "player.h"
#include "state/GameConfig.h"

namespace {

struct Task {
    int map, level, seed;
};

struct Row {
    int map = 0, level = 0, seed = 0, rounds = 0, score = 0, target = 0, missions = 0, passed = 0;
    int kind2 = -1, done2 = 0, kind3 = -1, done3 = 0;
    int ok = 0;  // the player got through the level
};

const char* kPassKeys[5] = {"curr_pass_count_one", "curr_pass_count_two", "curr_pass_count_three",
                            "curr_pass_count_four", "curr_pass_count_five"};
const char* kSkillKeys[5] = {"yellow_level_count", "red_level_count", "blue_level_count", "green_level_count",
                             "white_level_count"};

// A store in which the level has just been opened: every map before it done, its map passed up to the
// level before.
std::map<std::string, int> storeFor(int map, int level, int skills) {
    std::map<std::string, int> s{{"is_existed", 1}, {"the_big_level_pass_count", map}, {"money", 0}};
    for (int m = 1; m <= 5; ++m) s[kPassKeys[m - 1]] = m < map ? 20 : m == map ? level - 1 : 0;
    for (const char* k : kSkillKeys) s[k] = skills;
    return s;
}

Row play(const Task& t, int skills, const solver::SearchOptions& search) {
    Row row;
    row.map = t.map, row.level = t.level, row.seed = t.seed;
    autoplay::HeadlessGame game({.store = storeFor(t.map, t.level, skills), .seed = uint32_t(t.seed)});
    if (!game.launch()) return row;
    autoplay::PlayerOptions o;
    o.from = o.to = {t.map, t.level};
    o.maxLevels = 1;
    o.buySkills = false;
    o.search = search;
    autoplay::Player player(game, o);
    player.run([&](const autoplay::LevelResult& r) {
        row.rounds = r.rounds, row.score = r.score, row.target = r.target, row.missions = r.missionsComplete;
        row.passed = r.passed;
        row.kind2 = r.missionKind[0], row.kind3 = r.missionKind[1];
        row.done2 = r.missionDone[0], row.done3 = r.missionDone[1];
        row.ok = r.map == t.map && r.level == t.level;
    });
    if (!row.ok)
        std::fprintf(stderr, "balance: map %d level %d seed %d: %s\n", t.map, t.level, t.seed,
                     player.error().c_str());
    return row;
}

bool range(const char* text, int lo, int hi, int& a, int& b) {
    if (std::sscanf(text, "%d-%d", &a, &b) == 2 || (std::sscanf(text, "%d", &a) == 1 && (b = a, true)))
        return a >= lo && b <= hi && a <= b;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int map0 = 1, map1 = 5, level0 = 1, level1 = 20, seeds = 3, skills = 0, jobs = 4;
    solver::SearchOptions search;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        bool ok = true;
        if (a == "--maps")
            ok = range(v, 1, 5, map0, map1), ++i;
        else if (a == "--levels")
            ok = range(v, 1, 20, level0, level1), ++i;
        else if (a == "--seeds")
            ok = (seeds = std::atoi(v)) >= 1, ++i;
        else if (a == "--skills")
            ok = (skills = std::atoi(v)) >= 0 && skills <= 6, ++i;
        else if (a == "--jobs")
            ok = (jobs = std::atoi(v)) >= 1 && jobs <= 64, ++i;
        else if (a == "--search")
            ok = std::sscanf(v, "%dx%ld", &search.width, &search.nodeLimit) == 2 && search.width >= 1 &&
                 search.nodeLimit >= 1,
            ++i;
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr,
                         "usage: lakeshine_balance [--maps A-B] [--levels A-B] [--seeds N] [--skills 0-6] "
                         "[--search DxW] [--jobs N]\n");
            return 2;
        }
    }
    std::vector<Task> tasks;
    for (int m = map0; m <= map1; ++m)
        for (int l = level0; l <= level1; ++l)
            for (int s = 1; s <= seeds; ++s) tasks.push_back({m, l, 1000 * m + 37 * l + s});

    std::vector<Row> rows;
    std::vector<std::pair<pid_t, FILE*>> workers;
    for (int k = 0; k < jobs; ++k) {
        int fd[2];
        if (pipe(fd) != 0) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            FILE* out = fdopen(fd[1], "w");
            for (size_t i = size_t(k); i < tasks.size(); i += size_t(jobs)) {
                const Row r = play(tasks[i], skills, search);
                std::fprintf(out, "%d %d %d %d %d %d %d %d %d %d %d %d %d\n", r.map, r.level, r.seed,
                             r.rounds, r.score, r.target, r.missions, r.passed, r.kind2, r.done2, r.kind3,
                             r.done3, r.ok);
                std::fflush(out);
            }
            std::fclose(out);
            _exit(0);
        }
        close(fd[1]);
        workers.push_back({pid, fdopen(fd[0], "r")});
    }
    for (auto& [pid, in] : workers) {
        Row r;
        while (std::fscanf(in, "%d %d %d %d %d %d %d %d %d %d %d %d %d", &r.map, &r.level, &r.seed, &r.rounds,
                           &r.score, &r.target, &r.missions, &r.passed, &r.kind2, &r.done2, &r.kind3,
                           &r.done3, &r.ok) == 13)
            rows.push_back(r);
        std::fclose(in);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.map, a.level, a.seed) < std::tie(b.map, b.level, b.seed);
    });

    std::printf("| map | levels | runs | passed | pass rate | mean score / target | mean missions |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (int m = map0; m <= map1; ++m) {
        int runs = 0, passed = 0, missions = 0;
        double ratio = 0;
        for (const Row& r : rows) {
            if (r.map != m || !r.ok) continue;
            ++runs, passed += r.passed, missions += r.missions;
            ratio += r.target > 0 ? double(r.score) / r.target : 0;
        }
        if (runs == 0) continue;
        std::printf("| %d | %d-%d | %d | %d | %.0f %% | %.2f | %.2f / 3 |\n", m, level0, level1, runs, passed,
                    100.0 * passed / runs, ratio / runs, double(missions) / runs);
    }
    std::printf("\n| mission kind | levels x seeds | completed | rate |\n|---|---|---|---|\n");
    std::map<int, std::pair<int, int>> byKind;
    for (const Row& r : rows) {
        if (!r.ok) continue;
        byKind[r.kind2].first++, byKind[r.kind2].second += r.done2;
        byKind[r.kind3].first++, byKind[r.kind3].second += r.done3;
    }
    for (const auto& [kind, c] : byKind)
        std::printf("| %d | %d | %d | %.0f %% |\n", kind, c.first, c.second, 100.0 * c.second / c.first);
    std::printf(
        "\n| map | level | rounds | passed | mean score / target | missions two, three (kind: done) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int m = map0; m <= map1; ++m)
        for (int l = level0; l <= level1; ++l) {
            int runs = 0, passed = 0, rounds = 0, d2 = 0, d3 = 0, k2 = -1, k3 = -1;
            double ratio = 0;
            for (const Row& r : rows) {
                if (r.map != m || r.level != l || !r.ok) continue;
                ++runs, passed += r.passed, rounds = std::max(rounds, r.rounds), d2 += r.done2, d3 += r.done3;
                k2 = r.kind2, k3 = r.kind3;
                ratio += r.target > 0 ? double(r.score) / r.target : 0;
            }
            if (runs == 0) continue;
            std::printf("| %d | %d | %d | %d/%d | %.2f | %d: %d/%d, %d: %d/%d |\n", m, l, rounds, passed,
                        runs, ratio / runs, k2, d2, runs, k3, d3, runs);
        }
    int failed = 0;
    for (const Row& r : rows) failed += !r.ok;
    if (failed)
        std::printf("\n%d of %zu runs did not get through their level (see standard error).\n", failed,
                    rows.size());
    return rows.size() == tasks.size() && failed == 0 ? 0 : 1;
}
