// Golden traces: seeded scripted sessions through the real lakeshine binary whose every dump line is
// kept, so that a reshaping of the game can be checked against what the game did before it.
//
//   golden_traces record --binary B --assets A --dir D [SESSION...]
//       plays each session on the binary (a player reads the board from each dump: the largest group
//       first, or for the skill sessions the pop that grows a group of ten),
//       writes D/SESSION.script (the commands, replayable) and D/SESSION.dumps.gz (the dump lines),
//       then replays the script once and fails if the replay differs (a session must be deterministic).
//   golden_traces check --binary B --assets A --dir D [SESSION...]
//       replays D/SESSION.script and compares every dump line with the recording, field by field.
//       Only fields present in the recording are compared: fields added to the dump later are ignored.
//       On a mismatch prints the dump's number, the script line, the first differing field path and
//       both values, and exits 1.
//   golden_traces selftest
//       the comparison on a table of small cases.
//
// A script's first lines carry the run's set-up as comments the game ignores:
//   #! args --seed 11 --start-level 1 5      extra command-line arguments
//   #! store yellow_level_count 6            a settings value written before the run
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/sqlite_store.h"
#include "host/binary_runner.h"

using nlohmann::json;

namespace {

constexpr int kRows = 11;
constexpr int kColumns = 10;

struct Setup {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, int>> store;
};

// ---------------------------------------------------------------- files

bool writeGzip(const std::string& path, const std::string& bytes) {
    gzFile f = gzopen(path.c_str(), "wb9");
    if (!f) return false;
    const bool ok = bytes.empty() || gzwrite(f, bytes.data(), unsigned(bytes.size())) == int(bytes.size());
    return gzclose(f) == Z_OK && ok;
}

std::optional<std::string> readGzip(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[65536];
    int n = 0;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    const bool ok = n == 0;
    gzclose(f);
    if (!ok) return std::nullopt;
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool parseSetup(const std::string& script, Setup& setup, std::string& error) {
    int number = 0;
    for (const std::string& line : lines(script)) {
        ++number;
        if (line.rfind("#!", 0) != 0) continue;
        std::vector<std::string> w = words(line.substr(2));
        if (w.empty()) continue;
        if (w[0] == "args") {
            setup.args.insert(setup.args.end(), w.begin() + 1, w.end());
        } else if (w[0] == "store" && w.size() == 3) {
            char* end = nullptr;
            const long v = std::strtol(w[2].c_str(), &end, 10);
            if (*end != '\0') {
                error = "line " + std::to_string(number) + ": store value is not a number";
                return false;
            }
            setup.store.emplace_back(w[1], int(v));
        } else {
            error = "line " + std::to_string(number) + ": unknown set-up '" + line + "'";
            return false;
        }
    }
    return true;
}

std::string setupLines(const Setup& setup) {
    std::string out;
    if (!setup.args.empty()) {
        out += "#! args";
        for (const auto& a : setup.args) out += " " + a;
        out += "\n";
    }
    for (const auto& [k, v] : setup.store) out += "#! store " + k + " " + std::to_string(v) + "\n";
    return out;
}

/// A fresh data folder holding the set-up's store values.
void prepareData(const std::string& dataDir, const Setup& setup) {
    std::filesystem::create_directories(dataDir);
    if (setup.store.empty()) return;
    engine::SqliteStore store(dataDir);
    for (const auto& [k, v] : setup.store) store.setInt(k, v);
    store.flush();
}

std::vector<std::string> baseArgs(const std::string& dataDir, const std::string& assets, const Setup& setup) {
    std::vector<std::string> args{"--headless", "--data-dir", dataDir, "--assets", assets};
    args.insert(args.end(), setup.args.begin(), setup.args.end());
    return args;
}

// ---------------------------------------------------------------- comparison

std::string shortText(const json& v) {
    std::string s = v.dump();
    if (s.size() > 200) s = s.substr(0, 200) + "...";
    return s;
}

/// The first field of `recorded` that `now` lacks or holds differently, as a path, or "".
/// Keys only `now` has are ignored; arrays must match in length and element by element.
std::string firstDifference(const json& recorded, const json& now, const std::string& path,
                            std::string& detail) {
    if (recorded.is_object()) {
        if (!now.is_object()) {
            detail = "recorded an object, now " + shortText(now);
            return path.empty() ? "(root)" : path;
        }
        for (auto it = recorded.begin(); it != recorded.end(); ++it) {
            const std::string p = path.empty() ? it.key() : path + "." + it.key();
            auto found = now.find(it.key());
            if (found == now.end()) {
                detail = "recorded " + shortText(it.value()) + ", now missing";
                return p;
            }
            std::string d = firstDifference(it.value(), *found, p, detail);
            if (!d.empty()) return d;
        }
        return "";
    }
    if (recorded.is_array()) {
        if (!now.is_array()) {
            detail = "recorded an array, now " + shortText(now);
            return path;
        }
        const size_t n = std::min(recorded.size(), now.size());
        for (size_t i = 0; i < n; ++i) {
            std::string d =
                firstDifference(recorded[i], now[i], path + "[" + std::to_string(i) + "]", detail);
            if (!d.empty()) return d;
        }
        if (recorded.size() != now.size()) {
            detail = "recorded " + std::to_string(recorded.size()) + " elements, now " +
                     std::to_string(now.size());
            const size_t i = n;
            if (i < recorded.size()) detail += "; first missing " + shortText(recorded[i]);
            if (i < now.size()) detail += "; first extra " + shortText(now[i]);
            return path + ".length";
        }
        return "";
    }
    // 1 and 1.0 compare equal as numbers but print differently: a change of kind is a change.
    if (recorded != now || recorded.is_number_float() != now.is_number_float()) {
        detail = "recorded " + shortText(recorded) + ", now " + shortText(now);
        return path;
    }
    return "";
}

/// Script line numbers (1-based) of the dump commands, in order.
std::vector<int> dumpLineNumbers(const std::string& script) {
    std::vector<int> out;
    int number = 0;
    for (const std::string& line : lines(script)) {
        ++number;
        const std::vector<std::string> w = words(line);
        if (!w.empty() && w[0] == "dump") out.push_back(number);
    }
    return out;
}

struct Replay {
    bool ok = false;
    std::string error;
    std::vector<std::string> dumps;
};

Replay replay(const std::string& binary, const std::string& assets, const std::string& scriptPath) {
    Replay r;
    const std::string script = hosttest::readFile(scriptPath);
    Setup setup;
    if (!parseSetup(script, setup, r.error)) return r;
    hosttest::TempDir dir;
    prepareData(dir / "data", setup);
    std::vector<std::string> args = baseArgs(dir / "data", assets, setup);
    args.insert(args.end(), {"--script", scriptPath});
    hosttest::RunOptions opts;
    opts.timeoutSeconds = 300;
    const hosttest::Outcome o = hosttest::run(binary, args, opts);
    if (o.status != 0) {
        r.error = "the binary exited with status " + std::to_string(o.status) + ": " + o.err;
        return r;
    }
    for (const std::string& l : o.outLines())
        if (!l.empty() && l[0] == '{') r.dumps.push_back(l);
    r.ok = true;
    return r;
}

/// Compares a replay with recorded dump lines; prints the first difference. True when they match.
bool compare(const std::string& name, const std::string& script, const std::vector<std::string>& recorded,
             const std::vector<std::string>& now) {
    const std::vector<int> at = dumpLineNumbers(script);
    const size_t n = std::min(recorded.size(), now.size());
    for (size_t i = 0; i < n; ++i) {
        if (recorded[i] == now[i]) continue;
        const json a = json::parse(recorded[i], nullptr, false);
        const json b = json::parse(now[i], nullptr, false);
        if (a.is_discarded() || b.is_discarded()) {
            std::fprintf(stderr, "%s: dump %zu is not JSON\n", name.c_str(), i + 1);
            return false;
        }
        std::string detail;
        const std::string path = firstDifference(a, b, "", detail);
        if (path.empty()) continue;  // only fields added since the recording differ
        std::fprintf(stderr, "%s: dump %zu (script line %d) differs at %s: %s\n", name.c_str(), i + 1,
                     i < at.size() ? at[i] : -1, path.c_str(), detail.c_str());
        return false;
    }
    if (recorded.size() != now.size()) {
        std::fprintf(stderr, "%s: %zu dumps recorded, %zu now\n", name.c_str(), recorded.size(), now.size());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- recording

/// Drives the binary line by line and writes down every command, so the session can be replayed.
class Recorder {
  public:
    Recorder(const std::string& binary, const std::string& assets, const Setup& setup,
             const std::string& dataDir)
        : setup_(setup), child_(binary, [&] {
              std::vector<std::string> a = baseArgs(dataDir, assets, setup);
              a.insert(a.end(), {"--script", "-"});
              return a;
          }()) {}
    ~Recorder() {
        child_.closeInput();
        child_.wait(20000);
    }

    void send(const std::string& command) {
        script_ += command + "\n";
        child_.send(command + "\n");
    }
    void note(const std::string& comment) { script_ += "# " + comment + "\n"; }
    void wait(double seconds) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "wait %g", seconds);
        send(buf);
    }
    void frames(int n) { send("frames " + std::to_string(n)); }
    void tap(double x, double y) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "tap %g %g", x, y);
        send(buf);
    }
    json dump(bool sprites = false) {
        send(sprites ? "dump sprites" : "dump");
        std::string line;
        while (child_.readLine(line, 60000))
            if (!line.empty() && line[0] == '{') {
                dumps_.push_back(line);
                return json::parse(line, nullptr, false);
            }
        failed_ = true;
        return nullptr;
    }
    bool failed() const { return failed_; }
    std::string script() const { return setupLines(setup_) + script_; }
    const std::vector<std::string>& dumps() const { return dumps_; }

  private:
    Setup setup_;
    hosttest::Child child_;
    std::string script_;
    std::vector<std::string> dumps_;
    bool failed_ = false;
};

struct Cell {
    int row = -1, column = -1, size = 0;
};

using Grid = std::array<std::array<int, kColumns>, kRows>;

Grid gridOf(const json& g) {
    Grid out{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) out[r][c] = g[r][c];
    return out;
}

/// Every group of two or more, as its cells.
std::vector<std::vector<std::pair<int, int>>> groupsOf(const Grid& g) {
    std::vector<std::vector<std::pair<int, int>>> out;
    bool seen[kRows][kColumns] = {};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            if (g[r][c] < 0 || seen[r][c]) continue;
            std::vector<std::pair<int, int>> cells, stack{{r, c}};
            while (!stack.empty()) {
                auto [y, x] = stack.back();
                stack.pop_back();
                if (y < 0 || y >= kRows || x < 0 || x >= kColumns || seen[y][x] || g[y][x] != g[r][c])
                    continue;
                seen[y][x] = true;
                cells.emplace_back(y, x);
                stack.insert(stack.end(), {{y + 1, x}, {y - 1, x}, {y, x - 1}, {y, x + 1}});
            }
            if (cells.size() >= 2) out.push_back(std::move(cells));
        }
    return out;
}

/// The grid after a pop: columns fall, empty columns close to the left.
Grid popped(Grid g, const std::vector<std::pair<int, int>>& cells) {
    for (auto [r, c] : cells) g[r][c] = -1;
    Grid out;
    for (auto& row : out) row.fill(-1);
    int to = 0;
    for (int c = 0; c < kColumns; ++c) {
        int h = 0;
        for (int r = 0; r < kRows; ++r)
            if (g[r][c] >= 0) out[h++][to] = g[r][c];
        if (h > 0) ++to;
    }
    return out;
}

size_t largestSize(const Grid& g) {
    size_t best = 0;
    for (const auto& cells : groupsOf(g)) best = std::max(best, cells.size());
    return best;
}

/// The largest group of two or more (ties: the first found, rows from the bottom), or row -1.
Cell largestGroup(const json& grid) {
    Cell best;
    for (const auto& cells : groupsOf(gridOf(grid)))
        if (int(cells.size()) > best.size) best = {cells[0].first, cells[0].second, int(cells.size())};
    return best;
}

/// A pop that grows big groups, so that colour skills (which need ten or more ducks at level 6) fire:
/// a group of ten or more at once, preferring a colour not yet seen firing; else the pop after which,
/// two pops ahead, the largest group is largest (ties: the smaller pop).
Cell growingChoice(const json& grid, std::array<int, 5>& fired) {
    const Grid g = gridOf(grid);
    const auto groups = groupsOf(g);
    Cell best;
    int bestFired = 1 << 30;
    for (const auto& cells : groups) {
        const int colour = g[cells[0].first][cells[0].second];
        if (cells.size() >= 10 && (fired[size_t(colour)] < bestFired ||
                                   (fired[size_t(colour)] == bestFired && int(cells.size()) > best.size))) {
            best = {cells[0].first, cells[0].second, int(cells.size())};
            bestFired = fired[size_t(colour)];
        }
    }
    if (best.row >= 0) {
        ++fired[size_t(g[best.row][best.column])];
        return best;
    }
    size_t bestScore = 0;
    for (const auto& cells : groups) {
        const Grid once = popped(g, cells);
        size_t score = largestSize(once);
        for (const auto& next : groupsOf(once)) score = std::max(score, largestSize(popped(once, next)));
        if (best.row < 0 || score > bestScore || (score == bestScore && int(cells.size()) < best.size)) {
            bestScore = score;
            best = {cells[0].first, cells[0].second, int(cells.size())};
        }
    }
    return best;
}

// A duck's centre on screen in design points: twice its board position.
std::pair<double, double> cellCentre(const json& d, int row, int column) {
    const double offset = d["config"].value("boardOffsetY", 0.0);
    return {2.0 * (32.0 * column + 16.0), 2.0 * ((row + 0.5) * 32.0 + 55.0 - offset)};
}

/// Plays the level on screen with the largest-group player until the gameplay scene leaves the top of
/// the stack. Every `spriteEvery`-th pop is dumped with sprites between its two taps, and the first
/// dump of each round's end too.
bool playLevel(Recorder& rec, int spriteEvery, bool growGroups, int maxSteps = 6000) {
    int pops = 0, endedRound = 0;
    std::array<int, 5> fired{};
    bool entered = false;
    for (int step = 0; step < maxSteps; ++step) {
        json d = rec.dump();
        if (rec.failed()) return false;
        if (d["scene"] != "FizzwingScene") {
            if (entered && growGroups)
                std::fprintf(stderr,
                             "groups of ten or more popped: yellow %d, red %d, blue %d, green %d, white %d\n",
                             fired[0], fired[1], fired[2], fired[3], fired[4]);
            if (entered) return true;
            rec.frames(10);  // still opening
            continue;
        }
        entered = true;
        const json& b = d["board"];
        if (!b.is_object()) {
            rec.frames(10);
            continue;
        }
        if (b.value("ending", false)) {
            if (b.value("round", 0) != endedRound) {
                endedRound = b.value("round", 0);
                rec.dump(true);
            }
            rec.frames(20);
            continue;
        }
        if (!b.value("active", false) || b.value("busy", false)) {
            rec.frames(10);
            continue;
        }
        const Cell g = growGroups ? growingChoice(b["grid"], fired) : largestGroup(b["grid"]);
        if (g.row < 0) {
            rec.frames(10);
            continue;
        }
        const auto [x, y] = cellCentre(d, g.row, g.column);
        rec.tap(x, y);  // selects the group
        rec.frames(6);
        if (spriteEvery > 0 && ++pops % spriteEvery == 1)
            rec.dump(true);
        else
            rec.dump();
        rec.tap(x, y);  // pops it
        rec.frames(3);
    }
    std::fprintf(stderr, "the level did not end within %d steps; the last dump: %s\n", maxSteps,
                 rec.dumps().empty() ? "none" : rec.dumps().back().substr(0, 600).c_str());
    return false;
}

/// The level's result: the score counts up, Continue shows the experience, Continue again leaves.
void leaveSummary(Recorder& rec) {
    rec.wait(4);
    rec.dump(true);
    rec.tap(320, 324);
    rec.wait(5);
    rec.dump();
    rec.tap(320, 324);
    rec.wait(2);
    rec.dump();
}

struct Session {
    std::string name;
    Setup setup;
    std::function<bool(Recorder&)> play;
};

const char* kSkillKeys[5] = {"yellow_level_count", "red_level_count", "blue_level_count", "green_level_count",
                             "white_level_count"};

Setup skilled(int map, int level, int seed) {
    Setup s;
    s.args = {"--seed", std::to_string(seed), "--start-level", std::to_string(map), std::to_string(level)};
    s.store = {{"is_existed", 1}, {"the_big_level_pass_count", map}, {"curr_pass_count_one", level - 1}};
    for (const char* k : kSkillKeys) s.store.emplace_back(k, 6);
    return s;
}

std::vector<Session> sessions() {
    std::vector<Session> out;
    // From the title on a fresh store: start, map 1, level 1, the briefing, the whole level, the result.
    out.push_back(
        {"first_level", {{"--seed", "11"}, {}}, [](Recorder& rec) {
             rec.wait(2);
             rec.dump(true);
             rec.note("start, map 1, level 1, the briefing's start");
             const std::pair<double, double> taps[4] = {{320, 200}, {156, 396}, {140, 830}, {320, 332}};
             for (const auto& [x, y] : taps) {
                 rec.tap(x, y);
                 rec.wait(1.5);
                 rec.dump();
             }
             rec.note("the level, largest group first");
             if (!playLevel(rec, 5, false)) return false;
             leaveSummary(rec);
             return !rec.failed();
         }});
    // Every colour skill at level 6: bombs, recolours, doubled and trebled pops, white's bonus.
    const int levels[2][3] = {{1, 5, 5}, {2, 3, 8}};
    for (const auto& l : levels) {
        std::string name = "skills6_map" + std::to_string(l[0]) + "_level" + std::to_string(l[1]);
        out.push_back({name, skilled(l[0], l[1], l[2]), [](Recorder& rec) {
                           if (!playLevel(rec, 7, true)) return false;
                           leaveSummary(rec);
                           return !rec.failed();
                       }});
    }
    // The item recolours a duck; the home menu with the settings (music off) and the item shop (one item
    // bought); leaving the level through the home menu's pop-up.
    out.push_back({"item_and_home", {{"--seed", "3", "--start-level", "1", "2"}, {}}, [](Recorder& rec) {
                       rec.wait(7);
                       json d = rec.dump();
                       rec.note("the item panel, red, then a duck");
                       rec.tap(578, 1088);
                       rec.wait(0.5);
                       rec.dump(true);
                       rec.tap(562, 1032);
                       rec.frames(10);
                       rec.dump();
                       // A duck that is not red beside a red one, so that the recolour makes a group.
                       Cell target;
                       const json& grid = d["board"]["grid"];
                       for (int r = 0; r < kRows && target.row < 0; ++r)
                           for (int c = 0; c + 1 < kColumns && target.row < 0; ++c)
                               if (grid[r][c] != 1 && grid[r][c + 1] == 1) target = {r, c, 1};
                       if (target.row < 0) return false;
                       const auto [x, y] = cellCentre(d, target.row, target.column);
                       rec.tap(x, y);
                       rec.wait(1);
                       rec.dump(true);
                       rec.note("a pop after the recolour");
                       d = rec.dump();
                       const Cell g = largestGroup(d["board"]["grid"]);
                       if (g.row >= 0) {
                           const auto [gx, gy] = cellCentre(d, g.row, g.column);
                           rec.tap(gx, gy);
                           rec.frames(6);
                           rec.tap(gx, gy);
                           rec.wait(2);
                           rec.dump();
                       }
                       rec.note("the home menu, settings: music off, return");
                       rec.tap(62, 1088);
                       rec.wait(0.5);
                       rec.dump(true);
                       rec.tap(384, 482);
                       rec.wait(1);
                       rec.dump(true);
                       rec.tap(394, 616);
                       rec.frames(10);
                       rec.dump();
                       rec.tap(320, 216);
                       rec.wait(1);
                       rec.dump();
                       rec.note("the item shop: buy one item, close");
                       rec.tap(384, 596);
                       rec.wait(1);
                       rec.dump(true);
                       rec.tap(520, 571);
                       rec.wait(0.5);
                       rec.dump();
                       rec.tap(86, 221);
                       rec.wait(1);
                       rec.dump();
                       rec.note("close the menu, open it again, leave the level");
                       rec.tap(618, 960);
                       rec.wait(0.5);
                       rec.dump();
                       rec.tap(62, 1088);
                       rec.wait(0.5);
                       rec.tap(384, 368);
                       rec.wait(0.5);
                       rec.dump(true);
                       rec.tap(206, 398);
                       rec.wait(2);
                       rec.dump();
                       return !rec.failed();
                   }});
    return out;
}

// The comparison on small cases: what it must report, and what it must let through. A comparison
// that cannot fail would let every reshaping pass.
int selfTest() {
    struct Case {
        const char* recorded;
        const char* now;
        const char* path;  // "" when the two must match
    };
    const Case cases[] = {
        {R"({"a":1,"b":{"c":[1,2]}})", R"({"a":1,"b":{"c":[1,2]}})", ""},
        {R"({"a":1})", R"({"a":1,"added":true})", ""},
        {R"({"b":{"c":[1,2]}})", R"({"b":{"c":[1,2],"d":0}})", ""},
        {R"({"a":1,"b":2})", R"({"a":1,"b":3})", "b"},
        {R"({"a":1,"b":2})", R"({"a":1})", "b"},
        {R"({"b":{"c":[1,2]}})", R"({"b":{"c":[1,3]}})", "b.c[1]"},
        {R"({"b":{"c":[1,2]}})", R"({"b":{"c":[1,2,3]}})", "b.c.length"},
        {R"({"b":{"c":[1,2]}})", R"({"b":{"c":[1]}})", "b.c.length"},
        {R"({"s":[{"pos":[1.5,2]}]})", R"({"s":[{"pos":[1.25,2]}]})", "s[0].pos[0]"},
        {R"({"m":null})", R"({"m":"sounds/bg.mp3"})", "m"},
        {R"({"o":{"k":1}})", R"({"o":[1]})", "o"},
        {R"({"v":1})", R"({"v":1.0})", "v"},
        {R"({"t":true})", R"({"t":1})", "t"},
    };
    int failed = 0;
    for (const Case& c : cases) {
        std::string detail;
        const std::string path = firstDifference(json::parse(c.recorded), json::parse(c.now), "", detail);
        if (path != c.path) {
            std::fprintf(stderr, "recorded %s, now %s: expected \"%s\", got \"%s\"\n", c.recorded, c.now,
                         c.path, path.c_str());
            ++failed;
        }
    }
    // Whole replays: a changed line is found with its dump and script line; a missing dump is reported.
    const std::string script = "#! args --seed 1\nwait 1\ndump\ntap 1 2\ndump sprites\n";
    const std::vector<std::string> two = {R"({"x":1})", R"({"x":2})"};
    if (!compare("selftest", script, two, two)) ++failed;
    if (compare("selftest (expected: differs at x)", script, two, {R"({"x":1})", R"({"x":5})"})) ++failed;
    if (compare("selftest (expected: 2 dumps recorded, 1 now)", script, two, {R"({"x":1})"})) ++failed;
    if (dumpLineNumbers(script) != std::vector<int>{3, 5}) ++failed;
    std::fprintf(stderr, "%s\n", failed == 0 ? "comparison: all cases behave" : "comparison: FAILED");
    return failed == 0 ? 0 : 1;
}

// ---------------------------------------------------------------- main

int usage() {
    std::fprintf(stderr,
                 "usage: golden_traces record|check --binary LAKESHINE --assets DIR --dir RECORDINGS "
                 "[SESSION...]\n       golden_traces selftest\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    if (mode == "-h" || mode == "--help") {
        usage();
        return 0;
    }
    if (mode == "selftest") return selfTest();
    if (mode != "record" && mode != "check") return usage();
    std::string binary, assets, dir;
    std::vector<std::string> only;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--binary" || a == "--assets" || a == "--dir") && i + 1 < argc) {
            (a == "--binary" ? binary : a == "--assets" ? assets : dir) = argv[++i];
        } else if (!a.empty() && a[0] != '-') {
            only.push_back(a);
        } else {
            return usage();
        }
    }
    if (binary.empty() || assets.empty() || dir.empty()) return usage();

    int failures = 0, ran = 0;
    for (const Session& s : sessions()) {
        if (!only.empty() && std::find(only.begin(), only.end(), s.name) == only.end()) continue;
        ++ran;
        const std::string scriptPath = dir + "/" + s.name + ".script";
        const std::string dumpsPath = dir + "/" + s.name + ".dumps.gz";
        if (mode == "record") {
            std::fprintf(stderr, "%s: recording\n", s.name.c_str());
            std::string script;
            std::vector<std::string> dumps;
            {
                hosttest::TempDir tmp;
                prepareData(tmp / "data", s.setup);
                Recorder rec(binary, assets, s.setup, tmp / "data");
                if (!s.play(rec)) {
                    std::fprintf(stderr, "%s: the session did not play through\n", s.name.c_str());
                    ++failures;
                    continue;
                }
                script = rec.script();
                dumps = rec.dumps();
            }
            hosttest::writeFile(scriptPath, script);
            std::string all;
            for (const auto& l : dumps) all += l + "\n";
            if (!writeGzip(dumpsPath, all)) {
                std::fprintf(stderr, "%s: cannot write %s\n", s.name.c_str(), dumpsPath.c_str());
                ++failures;
                continue;
            }
            const Replay r = replay(binary, assets, scriptPath);
            if (!r.ok) {
                std::fprintf(stderr, "%s: replay failed: %s\n", s.name.c_str(), r.error.c_str());
                ++failures;
            } else if (!compare(s.name, script, dumps, r.dumps)) {
                std::fprintf(stderr, "%s: the replay of the script differs from the recorded run\n",
                             s.name.c_str());
                ++failures;
            } else {
                std::fprintf(stderr, "%s: %zu dumps, %zu script lines\n", s.name.c_str(), dumps.size(),
                             lines(script).size());
            }
        } else {
            const std::optional<std::string> recorded = readGzip(dumpsPath);
            if (!recorded) {
                std::fprintf(stderr, "%s: cannot read %s\n", s.name.c_str(), dumpsPath.c_str());
                ++failures;
                continue;
            }
            const Replay r = replay(binary, assets, scriptPath);
            if (!r.ok) {
                std::fprintf(stderr, "%s: %s\n", s.name.c_str(), r.error.c_str());
                ++failures;
                continue;
            }
            std::vector<std::string> want;
            for (const auto& l : lines(*recorded))
                if (!l.empty()) want.push_back(l);
            if (compare(s.name, hosttest::readFile(scriptPath), want, r.dumps))
                std::fprintf(stderr, "%s: %zu dumps match\n", s.name.c_str(), want.size());
            else
                ++failures;
        }
    }
    if (ran == 0) {
        std::fprintf(stderr, "no session by that name\n");
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
