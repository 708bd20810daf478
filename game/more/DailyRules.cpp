#include "more/DailyRules.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "board/BoardRules.h"
#include "gameplay/MissionRules.h"
#include "state/GameConfig.h"

namespace daily {

namespace {

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

// A small generator of our own for the boards: they must not depend on the engine's shared random
// source, whose state depends on whatever ran before.
struct SplitMix {
    uint64_t s;
    uint64_t next() {
        uint64_t z = (s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % uint64_t(n)); }
};

}  // namespace

std::optional<Day> parseDay(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](size_t from, size_t len, int& out) {
        const char* b = text.data() + from;
        for (size_t i = 0; i < len; ++i)
            if (b[i] < '0' || b[i] > '9') return false;
        return std::from_chars(b, b + len, out).ec == std::errc();
    };
    Day d;
    if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day)) return std::nullopt;
    if (d.year < 2000 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

std::string formatDay(const Day& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

// Civil-from-days and days-from-civil on the proleptic Gregorian calendar, in 400-year eras.
long dayNumber(const Day& d) {
    const long y = d.month <= 2 ? d.year - 1 : d.year;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Day dayFromNumber(long n) {
    n += 719468;
    const long era = (n >= 0 ? n : n - 146096) / 146097;
    const long doe = n - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    Day d;
    d.day = int(doy - (153 * mp + 2) / 5 + 1);
    d.month = int(mp < 10 ? mp + 3 : mp - 9);
    d.year = int(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

Day todayUtc() {
    return dayFromNumber(long(std::time(nullptr) / 86400));
}

uint32_t seedOf(const Day& d) {
    return uint32_t(d.year) * 10000u + uint32_t(d.month) * 100u + uint32_t(d.day);
}

bool missionFitsThreeRounds(int kind, int number) {
    if (missions::momentOf(kind) == missions::Moment::Never) return false;
    if (kind == missions::kind::ClearThree) return kRounds >= 3;
    if (kind == missions::kind::ClearRounds) return number <= kRounds;
    return true;
}

Plan planFor(uint32_t seed, const GameConfig& cfg) {
    Plan plan;
    plan.seed = seed;
    SplitMix rng{uint64_t(seed) * 0x2545f4914f6cdd1dull + 1};

    // One of the 40 levels of maps 1-2; levels whose missions cannot be done in three rounds are
    // passed over in order (some level always fits: map 1 level 1 asks for little).
    const int first = rng.below(40);
    plan.map = 1, plan.level = 1;
    for (int i = 0; i < 40; ++i) {
        const int k = (first + i) % 40;
        const int map = 1 + k / 20, level = 1 + k % 20;
        if (missionFitsThreeRounds(cfg.missionTwoTypeOf(map, level), cfg.missionTwoNumberOf(map, level)) &&
            missionFitsThreeRounds(cfg.missionThreeTypeOf(map, level),
                                   cfg.missionThreeNumberOf(map, level))) {
            plan.map = map, plan.level = level;
            break;
        }
    }

    for (int r = 0; r < kRounds; ++r) {
        plan.targets[size_t(r)] = board::roundTarget(r + 1);
        // As the round builder does: a share of one colour from the level tables, the rest in turn,
        // then shuffled.
        std::array<int, kRows * kColumns> colours{};
        const int n = std::clamp(cfg.sameColorCountOf(plan.map, r + 1), 0, kRows * kColumns);
        const int same = rng.below(kColours);
        for (int i = 0; i < kRows * kColumns; ++i) colours[size_t(i)] = i < n ? same : i % kColours;
        for (int i = kRows * kColumns - 1; i > 0; --i)
            std::swap(colours[size_t(i)], colours[size_t(rng.below(i + 1))]);
        for (int row = 0; row < kRows; ++row)
            for (int c = 0; c < kColumns; ++c)
                plan.boards[size_t(r)][size_t(row)][size_t(c)] = colours[size_t(row * kColumns + c)];
    }
    return plan;
}

}  // namespace daily
