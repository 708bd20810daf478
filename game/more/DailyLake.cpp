#include "more/DailyLake.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/director/scene_manager.h"
#include "engine/platform.h"
#include "engine/store/settings_store.h"
#include "gameplay/FizzwingScene.h"
#include "more/DailySummaryScene.h"
#include "more/Stats.h"
#include "state/GameConfig.h"

namespace daily {

namespace {

// The keys of a level in progress. During a run they are kept here instead of the real store.
const std::set<std::string>& shadowedKeys() {
    static const std::set<std::string> keys = {"is_missiontwo_c",
                                               "is_missionthree_c",
                                               "un_lock_level",
                                               "last_level",
                                               "is_continue",
                                               "cur_small_level",
                                               "curr_pass_count_one",
                                               "curr_pass_count_two",
                                               "curr_pass_count_three",
                                               "curr_pass_count_four",
                                               "curr_pass_count_five",
                                               "the_big_level_pass_count",
                                               "high_level_count",
                                               "cur_total_score",
                                               "xml_level",
                                               "xml_curscore",
                                               "xml_cur_level",
                                               "xml_continue_count",
                                               "xml_num1",
                                               "xml_num2",
                                               "xml_num3"};
    return keys;
}

class ShadowStore : public engine::SettingsStore {
  public:
    engine::SettingsStore* inner = nullptr;
    std::map<std::string, int> values;

    bool getBool(const std::string& key, bool def) override {
        if (shadowed(key)) return values.count(key) ? values[key] != 0 : inner->getBool(key, def);
        return inner->getBool(key, def);
    }
    int getInt(const std::string& key, int def) override {
        if (shadowed(key)) return values.count(key) ? values[key] : inner->getInt(key, def);
        return inner->getInt(key, def);
    }
    void setBool(const std::string& key, bool v) override {
        if (shadowed(key))
            values[key] = v ? 1 : 0;
        else
            inner->setBool(key, v);
    }
    void setInt(const std::string& key, int v) override {
        if (shadowed(key))
            values[key] = v;
        else
            inner->setInt(key, v);
    }
    bool contains(const std::string& key) override {
        return (shadowed(key) && values.count(key)) || inner->contains(key);
    }
    std::optional<std::string> getSide(const std::string& t, const std::string& k) override {
        return inner->getSide(t, k);
    }
    void setSide(const std::string& t, const std::string& k, const std::string& v) override {
        inner->setSide(t, k, v);
    }
    void eraseSide(const std::string& t, const std::string& k) override { inner->eraseSide(t, k); }
    std::map<std::string, std::string> sideEntries(const std::string& t) override {
        return inner->sideEntries(t);
    }
    void clearSide(const std::string& t) override { inner->clearSide(t); }

  protected:
    void commitWrites() override { inner->flush(); }

  private:
    static bool shadowed(const std::string& key) { return shadowedKeys().count(key) > 0; }
};

struct State {
    bool active = false;
    Plan plan;
    Record record;
    long startFrame = -1;
    std::unique_ptr<GameConfig> saved;  // the game state as the run found it
    ShadowStore shadow;
    std::optional<Result> result;
    std::optional<Day> fixedDay;
    std::function<void(const Record&, const std::string&)> sink;
    std::function<std::optional<int>(const Plan&)> search;
};

State& state() {
    static State s;
    return s;
}

int saturatingAdd(int a, int b) {
    const long long s = (long long)a + (long long)b;
    return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : int(s);
}

// Puts back the level-progress fields, the map and level being played and the real store.
void restore() {
    State& st = state();
    if (engine::platform().store == &st.shadow) {
        engine::Platform p = engine::platform();
        p.store = st.shadow.inner;
        engine::install(p);
    }
    st.shadow.values.clear();
    engine::SceneManager::instance().setInputObserver(nullptr);
    GameConfig* cfg = GameConfig::getSingletonPtr();
    if (cfg && st.saved) {
        const GameConfig& s = *st.saved;
        cfg->xmlMissionTwoC = s.xmlMissionTwoC;
        cfg->xmlMissionThreeC = s.xmlMissionThreeC;
        cfg->unLockLevel = s.unLockLevel;
        cfg->lastLevel = s.lastLevel;
        cfg->isContinue = s.isContinue;
        cfg->smallLevel = s.smallLevel;
        cfg->currPassCountOne = s.currPassCountOne;
        cfg->currPassCountTwo = s.currPassCountTwo;
        cfg->currPassCountThree = s.currPassCountThree;
        cfg->currPassCountFour = s.currPassCountFour;
        cfg->currPassCountFive = s.currPassCountFive;
        cfg->bigLevelPassCount = s.bigLevelPassCount;
        cfg->highLevel = s.highLevel;
        cfg->curTotalScore = s.curTotalScore;
        cfg->xmlLevel = s.xmlLevel;
        cfg->xmlCurScore = s.xmlCurScore;
        cfg->xmlCurLevel = s.xmlCurLevel;
        cfg->xmlContinueCount = s.xmlContinueCount;
        cfg->xmlNum1 = s.xmlNum1;
        cfg->xmlNum2 = s.xmlNum2;
        cfg->xmlNum3 = s.xmlNum3;
        cfg->currBigLevel = s.currBigLevel;
        cfg->currLevel = s.currLevel;
        cfg->openLevel = s.openLevel;
        cfg->levelPassed = s.levelPassed;
        cfg->targetScore = s.targetScore;
        cfg->missionsLeft = s.missionsLeft;
    }
    st.saved.reset();
    st.active = false;
}

std::string key(const char* what, const Day& d) {
    return std::string(what) + "_" + std::to_string(dayNumber(d));
}

}  // namespace

// ---- records ------------------------------------------------------------------------------------

std::string toText(const Record& r) {
    nlohmann::json j;
    j["kind"] = "lakeshine daily record";
    j["version"] = 1;
    j["date"] = formatDay(r.day);
    j["seed"] = r.seed;
    j["skills"] = r.skills;
    j["items"] = r.items;
    j["money"] = r.money;
    j["frame"] = {r.frameWidth, r.frameHeight};
    j["score"] = r.score;
    nlohmann::json touches = nlohmann::json::array();
    for (const Touch& t : r.touches) touches.push_back({t.frame, t.phase, t.id, t.x, t.y});
    j["touches"] = touches;
    return j.dump() + "\n";
}

std::optional<Record> parseRecord(const std::string& text, std::string& why) {
    if (text.size() > kMaxRecordBytes) {
        why = "the record is larger than " + std::to_string(kMaxRecordBytes) + " bytes";
        return std::nullopt;
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    auto integer = [&](const nlohmann::json& v, long long low, long long high, const char* what,
                       long long& out) {
        if (!v.is_number_integer()) {
            why = std::string(what) + " is not a whole number";
            return false;
        }
        out = v.get<long long>();
        if (out < low || out > high) {
            why = std::string(what) + " is out of range";
            return false;
        }
        return true;
    };
    auto field = [&](const char* name) -> const nlohmann::json& {
        static const nlohmann::json missing;
        auto it = j.find(name);
        return it == j.end() ? missing : *it;
    };
    Record r;
    long long v = 0;
    if (field("kind") != "lakeshine daily record") {
        why = "not a daily record";
        return std::nullopt;
    }
    if (!integer(field("version"), 1, 1, "version", v)) return std::nullopt;
    const nlohmann::json& date = field("date");
    std::optional<Day> day = date.is_string() ? parseDay(date.get<std::string>()) : std::nullopt;
    if (!day) {
        why = "date is not a YYYY-MM-DD day";
        return std::nullopt;
    }
    r.day = *day;
    if (!integer(field("seed"), 0, UINT32_MAX, "seed", v)) return std::nullopt;
    r.seed = uint32_t(v);
    if (r.seed != seedOf(r.day)) {
        why = "seed is not the date's";
        return std::nullopt;
    }
    const nlohmann::json& skills = field("skills");
    if (!skills.is_array() || skills.size() != 5) {
        why = "skills must list five levels";
        return std::nullopt;
    }
    for (size_t c = 0; c < 5; ++c) {
        if (!integer(skills[c], 0, 6, "a skill level", v)) return std::nullopt;
        r.skills[c] = int(v);
    }
    if (!integer(field("items"), 0, INT_MAX, "items", v)) return std::nullopt;
    r.items = int(v);
    if (!integer(field("money"), 0, INT_MAX, "money", v)) return std::nullopt;
    r.money = int(v);
    const nlohmann::json& frame = field("frame");
    if (!frame.is_array() || frame.size() != 2) {
        why = "frame must be [width, height]";
        return std::nullopt;
    }
    if (!integer(frame[0], 1, kMaxFrameSide, "frame width", v)) return std::nullopt;
    r.frameWidth = int(v);
    if (!integer(frame[1], 1, kMaxFrameSide, "frame height", v)) return std::nullopt;
    r.frameHeight = int(v);
    if (!integer(field("score"), 0, INT_MAX, "score", v)) return std::nullopt;
    r.score = int(v);
    const nlohmann::json& touches = field("touches");
    if (!touches.is_array() || touches.size() > size_t(kMaxTouches)) {
        why = "touches must be a list of at most " + std::to_string(kMaxTouches);
        return std::nullopt;
    }
    r.touches.reserve(touches.size());
    int lastFrame = 0;
    for (const nlohmann::json& t : touches) {
        if (!t.is_array() || t.size() != 5 || !t[3].is_number() || !t[4].is_number()) {
            why = "a touch must be [frame, phase, id, x, y]";
            return std::nullopt;
        }
        Touch touch;
        if (!integer(t[0], lastFrame, kMaxFrames, "a touch's frame", v)) return std::nullopt;
        touch.frame = lastFrame = int(v);
        if (!integer(t[1], 0, 3, "a touch's phase", v)) return std::nullopt;
        touch.phase = int(v);
        if (!integer(t[2], 0, 0xffff, "a touch's id", v)) return std::nullopt;
        touch.id = int(v);
        const double x = t[3].get<double>(), y = t[4].get<double>();
        // Inside the frame (a release may end just past its edge).
        if (!(x >= -1.0 && x <= r.frameWidth + 1.0 && y >= -1.0 && y <= r.frameHeight + 1.0)) {
            why = "a touch lies outside the frame";
            return std::nullopt;
        }
        touch.x = float(x), touch.y = float(y);
        r.touches.push_back(touch);
    }
    return r;
}

// ---- the day ------------------------------------------------------------------------------------

void setToday(std::optional<Day> d) {
    state().fixedDay = d;
}

Day today() {
    return state().fixedDay ? *state().fixedDay : todayUtc();
}

// ---- the run ------------------------------------------------------------------------------------

bool start(const Day& d) {
    GameConfig* cfg = GameConfig::getSingletonPtr();
    if (!cfg) return false;
    if (state().active) abandon();
    State& st = state();
    st.plan = planFor(seedOf(d), *cfg);
    st.result.reset();
    st.startFrame = -1;
    st.saved = std::make_unique<GameConfig>(*cfg);

    Record& r = st.record;
    r = Record{};
    r.day = d;
    r.seed = st.plan.seed;
    for (int c = 0; c < 5; ++c) r.skills[size_t(c)] = std::clamp(cfg->attributeLevelOf(c), 0, 6);
    r.items = std::max(0, cfg->fizzwingCount);
    r.money = std::max(0, cfg->money);
    auto& sm = engine::SceneManager::instance();
    if (engine::RenderView* view = sm.getView()) {
        r.frameWidth = int(view->getFrameSize().width);
        r.frameHeight = int(view->getFrameSize().height);
    }

    st.shadow.values.clear();
    st.shadow.inner = &engine::settings();
    engine::Platform p = engine::platform();
    p.store = &st.shadow;
    engine::install(p);

    // The gameplay scene starts a level from round 1 (never from a checkpoint) of the plan's level.
    cfg->isContinue = false;
    cfg->currBigLevel = st.plan.map;
    cfg->currLevel = st.plan.level;
    st.active = true;
    sm.setInputObserver([](int phase, int id, engine::Vec2 view) {
        State& s = state();
        if (!s.active || s.startFrame < 0 || int(s.record.touches.size()) >= kMaxTouches) return;
        const long frame = long(engine::SceneManager::instance().frameCount()) - s.startFrame;
        s.record.touches.push_back({int(std::min<long>(frame, kMaxFrames)), phase, id, view.x, view.y});
    });
    engine::Scene* scene = FizzwingScene::createScene();
    if (!scene) {
        restore();
        return false;
    }
    sm.replaceSceneWithFade(0.2f, scene);
    return true;
}

bool active() {
    return state().active;
}

const Plan* plan() {
    return state().active ? &state().plan : nullptr;
}

uint32_t roundSeed(int round) {
    return state().plan.seed * 31u + uint32_t(std::clamp(round, 0, 99));
}

void onGameplayFrame() {
    State& st = state();
    if (st.active && st.startFrame < 0) st.startFrame = long(engine::SceneManager::instance().frameCount());
}

long framesSinceStart() {
    const State& st = state();
    return st.startFrame < 0 ? -1 : long(engine::SceneManager::instance().frameCount()) - st.startFrame;
}

engine::Scene* finish(int score) {
    State& st = state();
    if (!st.active) return nullptr;
    st.record.score = std::max(0, score);
    restore();

    engine::SettingsStore& store = engine::settings();
    const Day d = st.record.day;
    const long today = dayNumber(d);
    Result res;
    res.day = d;
    res.score = st.record.score;
    {
        engine::SettingsBatch batch(store);
        const int last = engine::getSideInt(store, kTable, "last_day", INT_MIN);
        int streak = engine::getSideInt(store, kTable, "streak", 0);
        if (last == today - 1)
            streak = saturatingAdd(std::max(streak, 0), 1);
        else if (last != today || streak < 1)
            streak = 1;
        const int longest = std::max(engine::getSideInt(store, kTable, "longest", 0), streak);
        engine::setSideInt(store, kTable, "last_day", int(today));
        engine::setSideInt(store, kTable, "streak", streak);
        engine::setSideInt(store, kTable, "longest", longest);
        if (engine::getSideInt(store, kTable, "reward_day", INT_MIN) != today) {
            if (GameConfig* cfg = GameConfig::getSingletonPtr()) {
                cfg->setMoney(saturatingAdd(std::max(cfg->money, 0), kReward));
                cfg->updateMapGold = true;
            }
            engine::setSideInt(store, kTable, "reward_day", int(today));
            res.reward = kReward;
        }
        stats::Stats s = stats::load(store);
        stats::add(s, stats::current());
        stats::current() = stats::Tally{};
        s.dailyPlayed = saturatingAdd(s.dailyPlayed, 1);
        s.longestStreak = std::max(s.longestStreak, longest);
        stats::save(store, s);
        res.streak = streak;
        store.flush();
    }
    res.best = standing(store, d).best;
    st.result = res;
    if (st.sink) st.sink(st.record, toText(st.record));
    return DailySummaryScene::createScene();
}

void abandon() {
    if (state().active) restore();
}

void resetProcessState() {
    State& st = state();
    if (st.active) restore();
    st.record = Record{};
    st.plan = Plan{};
    st.result.reset();
    st.startFrame = -1;
}

std::optional<Result> lastResult() {
    return state().result;
}

const Record& currentRecord() {
    return state().record;
}

// ---- what is kept -------------------------------------------------------------------------------

Standing standing(engine::SettingsStore& store, const Day& d) {
    Standing s;
    s.best = std::max(0, engine::getSideInt(store, kTable, key("best", d), 0));
    const long today = dayNumber(d);
    const long last = engine::getSideInt(store, kTable, "last_day", INT_MIN);
    // A run of days ends once a whole day went by without a daily.
    s.streak = (last == today || last == today - 1)
                   ? std::max(0, engine::getSideInt(store, kTable, "streak", 0))
                   : 0;
    s.longest = std::max(0, engine::getSideInt(store, kTable, "longest", 0));
    return s;
}

void acceptVerified(engine::SettingsStore& store, const Record& r) {
    const std::string k = key("best", r.day);
    if (r.score <= engine::getSideInt(store, kTable, k, 0)) return;
    engine::setSideInt(store, kTable, k, r.score);
    store.flush();
}

// ---- host hooks ---------------------------------------------------------------------------------

void setRecordSink(std::function<void(const Record&, const std::string&)> sink) {
    state().sink = std::move(sink);
}

void setSearch(std::function<std::optional<int>(const Plan&)> search) {
    state().search = std::move(search);
}

std::optional<int> searchBest(engine::SettingsStore& store, const Day& d) {
    const std::string k = key("search", d);
    const int kept = engine::getSideInt(store, kTable, k, -1);
    if (kept >= 0) return kept;
    State& st = state();
    GameConfig* cfg = GameConfig::getSingletonPtr();
    if (!st.search || !cfg) return std::nullopt;
    std::optional<int> found = st.search(planFor(seedOf(d), *cfg));
    if (found && *found >= 0) {
        engine::setSideInt(store, kTable, k, *found);
        store.flush();
    }
    return found;
}

engine::SettingsStore& durableStore() {
    State& st = state();
    return st.active && st.shadow.inner ? *st.shadow.inner : engine::settings();
}

}  // namespace daily
