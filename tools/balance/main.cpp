// Balance runs: the autoplayer (the solver's search) plays the levels and a Markdown report says, per
// map and per level, how often they were passed and, for the levels lost, which mission failed and
// the best the player reached towards it.
//
//   lakeshine_balance --skills L [--maps A-B] [--levels A-B] [--seeds N] [--jobs N] [--search WxN]
//       every level on its own, from a store in which it has just been opened, all five colour skills
//       at level L (0-6), N seeds each
//   lakeshine_balance --campaign [--seeds N] [--jobs N] [--search WxN] [--maps A-B]
//       N whole campaigns from a new store, as a player: levels in order, --tries T failures in a row
//       at a level (default 3) before the campaign stops there (a lost level pays a fifth of its gold), gold
//       spent on skills by the player's policy (on every visit to the map selection, the cheapest upgrade
//       step the gold covers, again and again; ties go to the colour with the lowest index: yellow, red,
//       blue, green, white)
//   --seed-from K     seeds K .. K + N - 1 instead of 1 .. N (to add seeds to an earlier run)
//   --cap S   simulated seconds one level may take before it is given up (default 2400)
//   --rows FILE       also write every result line to FILE as it arrives (a run stopped early keeps them)
//   --from-rows FILE  no play: the report of the lines in FILE (with --skills or --campaign as they ran)
//
// Runs go to worker processes (one engine per process; at most --jobs at once); each prints one line
// per level played on a pipe, and the parent gathers them. Progress goes to standard error.
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "headless.h"
#include "player.h"
#include "state/GameConfig.h"

namespace {

struct Task {
    int map, level, seed;  // a campaign task has map 0
};

struct Row {
    int map = 0, level = 0, seed = 0, attempt = 0, rounds = 0, score = 0, target = 0, missions = 0,
        passed = 0;
    int kind2 = -1, number2 = 0, done2 = 0, best2 = -1, kind3 = -1, number3 = 0, done3 = 0, best3 = -1;
    int ok = 0, capped = 0, gold = 0;
    int skills[5] = {};
};

constexpr const char* kRowFormat =
    "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d\n";

void writeRow(FILE* out, const Row& r) {
    std::fprintf(out, kRowFormat, r.map, r.level, r.seed, r.attempt, r.rounds, r.score, r.target, r.missions,
                 r.passed, r.kind2, r.number2, r.done2, r.best2, r.kind3, r.number3, r.done3, r.best3, r.ok,
                 r.capped, r.gold, r.skills[0], r.skills[1], r.skills[2], r.skills[3], r.skills[4], 0);
    std::fflush(out);
}

bool readRow(FILE* in, Row& r) {
    int unused = 0;
    return std::fscanf(in, "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d",
                       &r.map, &r.level, &r.seed, &r.attempt, &r.rounds, &r.score, &r.target, &r.missions,
                       &r.passed, &r.kind2, &r.number2, &r.done2, &r.best2, &r.kind3, &r.number3, &r.done3,
                       &r.best3, &r.ok, &r.capped, &r.gold, &r.skills[0], &r.skills[1], &r.skills[2],
                       &r.skills[3], &r.skills[4], &unused) == 26;
}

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

Row rowOf(const autoplay::LevelResult& r, int seed) {
    Row row;
    row.map = r.map, row.level = r.level, row.seed = seed;
    row.rounds = r.rounds, row.score = r.score, row.target = r.target, row.missions = r.missionsComplete;
    row.passed = r.passed;
    row.kind2 = r.missionKind[0], row.kind3 = r.missionKind[1];
    row.number2 = r.missionNumber[0], row.number3 = r.missionNumber[1];
    row.done2 = r.missionDone[0], row.done3 = r.missionDone[1];
    row.best2 = r.missionBest[0], row.best3 = r.missionBest[1];
    row.gold = r.gold;
    row.ok = 1;
    if (const GameConfig* cfg = GameConfig::getSingletonPtr())
        for (int k = 0; k < 5; ++k) row.skills[k] = cfg->attributeLevelOf(k);
    return row;
}

autoplay::PlayerOptions baseOptions(const solver::SearchOptions& search, double cap) {
    autoplay::PlayerOptions o;
    o.search = search;
    o.levelTimeLimit = cap;
    return o;
}

// One level on its own; a level the player could not finish gives a row with ok = 0.
void playLevel(const Task& t, int skills, const solver::SearchOptions& search, double cap, FILE* out) {
    autoplay::HeadlessGame game({.store = storeFor(t.map, t.level, skills), .seed = uint32_t(t.seed)});
    Row row;
    row.map = t.map, row.level = t.level, row.seed = t.seed;
    if (game.launch()) {
        autoplay::PlayerOptions o = baseOptions(search, cap);
        o.from = o.to = {t.map, t.level};
        o.maxLevels = 1;
        o.buySkills = false;
        autoplay::Player player(game, o);
        player.run([&](const autoplay::LevelResult& r) {
            if (r.map == t.map && r.level == t.level) row = rowOf(r, t.seed);
        });
        row.capped = player.error().find("did not end within") != std::string::npos;
        if (!row.ok)
            std::fprintf(stderr, "balance: map %d level %d seed %d: %s\n", t.map, t.level, t.seed,
                         player.error().c_str());
    }
    writeRow(out, row);
}

// A whole campaign from a new store; every level played is a row, the attempts numbered.
void playCampaign(int seed, int map0, int map1, int tries, const solver::SearchOptions& search, double cap,
                  FILE* out) {
    autoplay::HeadlessGame game({.seed = uint32_t(seed)});
    if (!game.launch()) return;
    autoplay::PlayerOptions o = baseOptions(search, cap);
    o.from = {map0, 1};
    o.to = {map1, 20};
    o.buySkills = true;
    o.triesPerLevel = tries;
    std::map<std::pair<int, int>, int> attempts;
    autoplay::Player player(game, o);
    player.run([&](const autoplay::LevelResult& r) {
        Row row = rowOf(r, seed);
        row.attempt = ++attempts[{r.map, r.level}];
        writeRow(out, row);
    });
    if (!player.error().empty()) {
        std::fprintf(stderr, "balance: campaign %d: %s\n", seed, player.error().c_str());
        if (player.error().find("did not end within") != std::string::npos) {
            Row row;
            row.seed = seed, row.capped = 1;
            writeRow(out, row);
        }
    }
}

bool range(const char* text, int lo, int hi, int& a, int& b) {
    if (std::sscanf(text, "%d-%d", &a, &b) == 2 || (std::sscanf(text, "%d", &a) == 1 && (b = a, true)))
        return a >= lo && b <= hi && a <= b;
    return false;
}

const char* kindName(int kind) {
    switch (kind) {
        case 0:
            return "yellow in one tap";
        case 1:
            return "red in one tap";
        case 2:
            return "blue in one tap";
        case 3:
            return "green in one tap";
        case 4:
            return "white in one tap";
        case 5:
            return "at most N left";
        case 7:
            return "a cleared board";
        case 8:
            return "two cleared boards";
        case 9:
            return "three cleared boards";
        case 10:
            return "N cleared boards";
        case 15:
            return "N pops of 7+";
        case 16:
            return "N runs of two 7+ pops";
        case 17:
            return "N runs of three 7+ pops";
        case 18:
            return "at most N red left";
        case 19:
            return "at most N white left";
        case 20:
            return "at most N yellow left";
        case 21:
            return "at most N blue left";
        case 22:
            return "at most N green left";
        default:
            return "no rule";
    }
}

// Whether a higher best is better for the kind (pop sizes and counts), or a lower one (ducks left).
bool higherIsBetter(int kind) {
    return !(kind == 5 || kind == 7 || (kind >= 18 && kind <= 22));
}

void report(const std::vector<Row>& rows, int map0, int map1, int level0, int level1, bool campaign) {
    std::printf("| map | runs | passed | pass rate | mean score / target | mean missions | capped |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (int m = map0; m <= map1; ++m) {
        int runs = 0, passed = 0, missions = 0, capped = 0;
        double ratio = 0;
        for (const Row& r : rows) {
            if (r.map != m) continue;
            if (!r.ok) {
                capped += r.capped;
                continue;
            }
            ++runs, passed += r.passed, missions += r.missions;
            ratio += r.target > 0 ? double(r.score) / r.target : 0;
        }
        if (runs == 0 && capped == 0) {
            std::printf("| %d | 0 | - | not reached | - | - | - |\n", m);
            continue;
        }
        std::printf("| %d | %d | %d | %.0f %% | %.2f | %.2f / 3 | %d |\n", m, runs, passed,
                    runs ? 100.0 * passed / runs : 0.0, runs ? ratio / runs : 0.0,
                    runs ? double(missions) / runs : 0.0, capped);
    }
    std::printf(
        "\nPer level (%s): passes / runs; for each of missions two and three, its kind and number, how "
        "often it was completed, and over the runs that missed it the best the player reached (the "
        "largest group of the colour for a pop mission, the fewest ducks left for a round-end count, "
        "the count reached for praise runs and cleared boards).\n\n",
        campaign ? "every attempt of every campaign" : "every seed");
    std::printf("| map | level | rounds | passed | score / target | mission two | mission three |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (int m = map0; m <= map1; ++m)
        for (int l = level0; l <= level1; ++l) {
            int runs = 0, passed = 0, rounds = 0, capped = 0;
            double ratio = 0;
            struct Mission {
                int kind = -1, number = 0, done = 0, best = -1;
            } ms[2];
            for (const Row& r : rows) {
                if (r.map != m || r.level != l) continue;
                if (!r.ok) {
                    capped += r.capped;
                    continue;
                }
                ++runs, passed += r.passed, rounds = std::max(rounds, r.rounds);
                ratio += r.target > 0 ? double(r.score) / r.target : 0;
                const int kinds[2] = {r.kind2, r.kind3}, numbers[2] = {r.number2, r.number3},
                          done[2] = {r.done2, r.done3}, best[2] = {r.best2, r.best3};
                for (int i = 0; i < 2; ++i) {
                    ms[i].kind = kinds[i], ms[i].number = numbers[i], ms[i].done += done[i];
                    if (done[i] || best[i] < 0) continue;
                    if (ms[i].best < 0 ||
                        (higherIsBetter(kinds[i]) ? best[i] > ms[i].best : best[i] < ms[i].best))
                        ms[i].best = best[i];
                }
            }
            if (runs == 0 && capped == 0) continue;
            std::string cells[2];
            for (int i = 0; i < 2; ++i) {
                char buf[160];
                std::snprintf(buf, sizeof buf, "%d (%s) %d: %d/%d", ms[i].kind, kindName(ms[i].kind),
                              ms[i].number, ms[i].done, runs);
                cells[i] = buf;
                if (ms[i].done < runs && ms[i].best >= 0) cells[i] += ", best " + std::to_string(ms[i].best);
            }
            std::printf("| %d | %d | %d | %d/%d%s | %.2f | %s | %s |\n", m, l, rounds, passed, runs,
                        capped ? (" +" + std::to_string(capped) + " capped").c_str() : "",
                        runs ? ratio / runs : 0.0, cells[0].c_str(), cells[1].c_str());
        }
    if (campaign) {
        std::printf(
            "\nCampaigns: the furthest level passed, the gold left and the skills (Y R B G W) then.\n\n");
        std::printf(
            "| campaign | levels played | passed | furthest passed | gold | skills "
            "|\n|---|---|---|---|---|---|\n");
        std::map<int, std::vector<const Row*>> bySeed;
        for (const Row& r : rows)
            if (r.ok) bySeed[r.seed].push_back(&r);
        for (const auto& [seed, list] : bySeed) {
            int passed = 0;
            const Row* furthest = nullptr;
            for (const Row* r : list)
                if (r->passed) {
                    ++passed;
                    if (!furthest || std::tie(r->map, r->level) > std::tie(furthest->map, furthest->level))
                        furthest = r;
                }
            const Row* last = list.back();
            std::printf("| %d | %zu | %d | %s | %d | %d %d %d %d %d |\n", seed, list.size(), passed,
                        furthest
                            ? (std::to_string(furthest->map) + ":" + std::to_string(furthest->level)).c_str()
                            : "-",
                        last->gold, last->skills[0], last->skills[1], last->skills[2], last->skills[3],
                        last->skills[4]);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int map0 = 1, map1 = 5, level0 = 1, level1 = 20, seeds = 3, seedFrom = 1, skills = -1, jobs = 4,
        tries = 3;
    bool campaign = false;
    double cap = 2400;
    solver::SearchOptions search;
    std::string rowsFile, fromRows;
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
        else if (a == "--tries")
            ok = (tries = std::atoi(v)) >= 1, ++i;
        else if (a == "--seed-from")
            ok = (seedFrom = std::atoi(v)) >= 1, ++i;
        else if (a == "--skills")
            ok = (skills = std::atoi(v)) >= 0 && skills <= 6 && *v, ++i;
        else if (a == "--campaign")
            campaign = true;
        else if (a == "--jobs")
            ok = (jobs = std::atoi(v)) >= 1 && jobs <= 64, ++i;
        else if (a == "--rows")
            ok = *v, rowsFile = v, ++i;
        else if (a == "--from-rows")
            ok = *v, fromRows = v, ++i;
        else if (a == "--cap")
            ok = (cap = std::atof(v)) > 0, ++i;
        else if (a == "--search")
            ok = std::sscanf(v, "%dx%ld", &search.width, &search.nodeLimit) == 2 && search.width >= 1 &&
                 search.nodeLimit >= 1,
            ++i;
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr,
                         "usage: lakeshine_balance (--skills 0-6 | --campaign) [--maps A-B] [--levels A-B] "
                         "[--seeds N] [--seed-from K] [--tries T] [--jobs N] [--cap SECONDS] [--search "
                         "WIDTHxNODES] [--rows FILE] "
                         "[--from-rows FILE]\n");
            return 2;
        }
    }
    if (campaign == (skills >= 0)) {
        std::fprintf(stderr, "lakeshine_balance: give one of --skills L or --campaign\n");
        return 2;
    }
    std::vector<Task> tasks;
    if (campaign)
        for (int s = seedFrom; s < seedFrom + seeds; ++s) tasks.push_back({0, 0, 100 + s});
    else
        for (int m = map0; m <= map1; ++m)
            for (int l = level0; l <= level1; ++l)
                for (int s = seedFrom; s < seedFrom + seeds; ++s)
                    tasks.push_back({m, l, 1000 * m + 37 * l + s});

    const auto start = std::chrono::steady_clock::now();
    std::vector<Row> rows;
    if (!fromRows.empty()) {
        FILE* in = std::fopen(fromRows.c_str(), "r");
        if (!in) {
            std::fprintf(stderr, "lakeshine_balance: cannot read %s\n", fromRows.c_str());
            return 2;
        }
        for (Row r; readRow(in, r); r = Row{}) rows.push_back(r);
        std::fclose(in);
        tasks.clear();
    }
    FILE* rowsOut = rowsFile.empty() ? nullptr : std::fopen(rowsFile.c_str(), "w");
    std::vector<std::pair<pid_t, FILE*>> workers;
    jobs = std::min<int>(jobs, int(tasks.size()));
    for (int k = 0; k < jobs; ++k) {
        int fd[2];
        if (pipe(fd) != 0) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            FILE* out = fdopen(fd[1], "w");
            for (size_t i = size_t(k); i < tasks.size(); i += size_t(jobs)) {
                const Task& t = tasks[i];
                if (t.map == 0)
                    playCampaign(t.seed, map0, map1, tries, search, cap, out);
                else
                    playLevel(t, skills, search, cap, out);
            }
            std::fclose(out);
            _exit(0);
        }
        close(fd[1]);
        workers.push_back({pid, fdopen(fd[0], "r")});
    }
    // Gather line by line from every worker in turn so progress shows while they run.
    std::vector<bool> open(workers.size(), true);
    for (size_t left = workers.size(); left > 0;) {
        fd_set set;
        FD_ZERO(&set);
        int top = -1;
        for (size_t w = 0; w < workers.size(); ++w)
            if (open[w])
                FD_SET(fileno(workers[w].second), &set), top = std::max(top, fileno(workers[w].second));
        if (select(top + 1, &set, nullptr, nullptr, nullptr) < 0) break;
        for (size_t w = 0; w < workers.size(); ++w) {
            if (!open[w] || !FD_ISSET(fileno(workers[w].second), &set)) continue;
            Row r;
            if (readRow(workers[w].second, r)) {
                rows.push_back(r);
                if (rowsOut) writeRow(rowsOut, r);
                const double s =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                std::fprintf(stderr, "balance: %zu rows, %.0f s: map %d level %d seed %d %s\n", rows.size(),
                             s, r.map, r.level, r.seed,
                             !r.ok      ? (r.capped ? "capped" : "not finished")
                             : r.passed ? "passed"
                                        : "lost");
            } else {
                open[w] = false;
                --left;
            }
        }
    }
    if (rowsOut) std::fclose(rowsOut);
    for (auto& [pid, in] : workers) {
        std::fclose(in);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.map, a.level, a.seed, a.attempt) < std::tie(b.map, b.level, b.seed, b.attempt);
    });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!fromRows.empty())
        std::printf(
            "The %zu result lines of %s (%s).\n\n", rows.size(), fromRows.c_str(),
            campaign ? "campaigns" : ("every level on its own, skills at " + std::to_string(skills)).c_str());
    else if (campaign)
        std::printf(
            "Campaigns from a new store, %d seeds, search %dx%ld, at most %.0f simulated s a level; %.0f s "
            "of wall time on %d workers.\n\n",
            seeds, search.width, search.nodeLimit, cap, wall, jobs);
    else
        std::printf(
            "Every level on its own with all skills at %d, %d seeds, search %dx%ld, at most %.0f simulated "
            "s a level; %.0f s of wall time on %d workers.\n\n",
            skills, seeds, search.width, search.nodeLimit, cap, wall, jobs);
    report(rows, map0, map1, level0, level1, campaign);
    int failed = 0;
    for (const Row& r : rows) failed += !r.ok && !r.capped;
    if (failed) std::printf("\n%d runs did not get through their level (see standard error).\n", failed);
    return failed == 0 ? 0 : 1;
}
