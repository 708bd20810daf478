/*
 * Runs a daily level planned from the date's seed, records its touches and keeps the streak, the
 * reward and the best scores. start() copies GameConfig, puts a ShadowStore in front of the real
 * store and opens the gameplay scene; onGameplayFrame() then fixes the frame from which touches
 * are counted. finish() and abandon() both go through restore(), but only finish() books the day
 * and hands the record to the host. toText() and parseRecord() are the two halves of the record's
 * text format. A single State is shared by the functions of the run, so only one run exists at a
 * time.
 */
#include "more/DailyLake.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string_view>

#include "engine/core/decimal.h"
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
    // These keys pair with the fields restore() copies back: the keys keep a run out of the stored
    // game, the fields keep it out of the game in memory. A new level-progress value needs an
    // entry in both places, or the daily run would leak into the player's normal progress.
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

// A layer over the real store. Writes to a shadowed key stay in values, and reads of it fall
// through to inner until the run has written it, so the run starts from the player's own values.
// Other keys and the side tables pass straight through and are kept even if the run is abandoned.
class ShadowStore : public engine::SettingsStore {
  public:
    // Not owned. start() sets it before the shadow is installed, since nearly every call here goes
    // through it.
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
    // A shadowed key that the run has not written still counts as present when the real store has
    // it, in line with the fall-through of the getters.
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
    // Flushes only what was passed on to the real store; the shadowed values stay in memory and
    // are dropped by restore().
    void commitWrites() override { inner->flush(); }

  private:
    static bool shadowed(const std::string& key) { return shadowedKeys().count(key) > 0; }
};

// Everything the daily level keeps between calls. record, plan and result outlive the run, because
// finish() and the code after it read them when active is already false; fixedDay and the two host
// functions stay until they are set again.
struct State {
    bool active = false;
    Plan plan;
    Record record;
    // The scene manager's frame count at the first gameplay frame, or -1 while that frame has not
    // come. Touches are recorded only once it is set.
    long startFrame = -1;
    std::unique_ptr<GameConfig> saved;  // the game state as the run found it
    ShadowStore shadow;
    std::optional<Result> result;
    std::optional<Day> fixedDay;
    std::function<void(const Record&, const std::string&)> sink;
    std::function<std::optional<int>(const Plan&)> search;
};

// Built on first use and never moved, which matters because the platform holds a pointer to the
// shadow store inside it while a run is active.
State& state() {
    static State s;
    return s;
}

// Adds in 64 bits and clamps, so that INT_MAX plus 1 stays INT_MAX instead of overflowing a
// counter or the money.
int saturatingAdd(int a, int b) {
    const long long s = (long long)a + (long long)b;
    return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : int(s);
}

// Puts back the level-progress fields, the map and level being played and the real store.
void restore() {
    State& st = state();
    // The store is put back only if the shadow is still the installed one; a store installed by
    // someone else in the meantime is left alone. The rest of the platform is copied unchanged.
    if (engine::platform().store == &st.shadow) {
        engine::Platform p = engine::platform();
        p.store = st.shadow.inner;
        engine::install(p);
    }
    st.shadow.values.clear();
    engine::SceneManager::instance().setInputObserver(nullptr);
    GameConfig* cfg = GameConfig::getSingletonPtr();
    // Only the fields listed here go back. Anything else the run changed in GameConfig, such as
    // the money, keeps its new value, so assigning the whole saved copy would undo more than the
    // level.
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
    // The record and the plan are left as they are: finish() reads the record after this call.
    st.active = false;
}

// One side-table entry per day and purpose: the prefix, an underscore and the day number, so day
// 20000 gives best_20000.
std::string key(const char* what, const Day& d) {
    return std::string(what) + "_" + std::to_string(dayNumber(d));
}

}  // namespace

// ---- records ------------------------------------------------------------------------------------

// The file is lines of words: a header line, one line per field, then one line per touch. It is
// read word by word with every number checked against its range, so a hostile file can only be
// refused.
namespace {

// parseRecord() compares these four words one by one rather than with this constant, so a change
// of name or version has to be made there too.
constexpr const char* kHeader = "lakeshine daily record 1";

std::string floatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));  // enough digits to read back the same float
    return buf;
}

// Cuts the text into lines and words without copying. The words are views into the text, which
// must therefore outlive both the reader and the words.
class Reader {
  public:
    explicit Reader(const std::string& text) : text_(text) {}
    /// The next line's words (nothing at the end).
    bool line(std::vector<std::string_view>& words) {
        words.clear();
        // A final newline leaves pos_ at the end of the text and a missing one leaves it one past,
        // so the test is >= and neither gives an extra line.
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string::npos) end = text_.size();
        std::string_view l(text_.data() + pos_, end - pos_);
        pos_ = end + 1;
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        size_t at = 0;
        while (at < l.size()) {
            while (at < l.size() && l[at] == ' ') ++at;
            size_t from = at;
            while (at < l.size() && l[at] != ' ') ++at;
            if (at > from) words.push_back(l.substr(from, at - from));
        }
        // A blank line returns true with no words. Fields and touches then fail their word count,
        // while the check after the last touch skips it.
        return true;
    }

  private:
    const std::string& text_;
    size_t pos_ = 0;
};

// The whole word must be the number: 12x stops early and is refused, and so is a leading plus
// sign. out may already hold the number when the range check fails, so it is to be used only after
// true.
bool wholeNumber(std::string_view w, long long low, long long high, long long& out) {
    if (w.empty() || w.size() > 20) return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && out >= low && out <= high;
}

bool decimal(std::string_view w, float& out) {
    if (w.empty() || w.size() > 32) return false;
    return engine::parseDecimal(w, out);
}

}  // namespace

// Writes the fields in exactly the order parseRecord() reads them, each as its name and values on
// one line, for example "skills 3 0 1 0 6". The touch count comes before the touches so that the
// reader knows how many lines to expect.
std::string toText(const Record& r) {
    std::string out = std::string(kHeader) + "\n";
    out += "date " + formatDay(r.day) + "\n";
    out += "seed " + std::to_string(r.seed) + "\n";
    out += "skills";
    for (int v : r.skills) out += " " + std::to_string(v);
    out += "\nitems " + std::to_string(r.items) + "\n";
    out += "money " + std::to_string(r.money) + "\n";
    out += "frame " + std::to_string(r.frameWidth) + " " + std::to_string(r.frameHeight) + "\n";
    out += "score " + std::to_string(r.score) + "\n";
    out += "touches " + std::to_string(r.touches.size()) + "\n";
    for (const Touch& t : r.touches)
        out += std::to_string(t.frame) + " " + std::to_string(t.phase) + " " + std::to_string(t.id) + " " +
               floatText(t.x) + " " + floatText(t.y) + "\n";
    return out;
}

// Reads the format of toText() and stops at the first thing that does not fit, with the reason in
// why. On success why is left untouched.
std::optional<Record> parseRecord(const std::string& text, std::string& why) {
    if (text.size() > kMaxRecordBytes) {
        why = "the record is larger than " + std::to_string(kMaxRecordBytes) + " bytes";
        return std::nullopt;
    }
    Reader in(text);
    std::vector<std::string_view> w;
    auto refuse = [&](const std::string& reason) {
        why = reason;
        return std::nullopt;
    };
    if (!in.line(w) || w.size() != 4 || w[0] != "lakeshine" || w[1] != "daily" || w[2] != "record")
        return refuse("not a daily record");
    if (w[3] != "1")
        return refuse("a record of version " + std::string(w[3]) + " (this game reads version 1)");

    // The fields in their order, each "name value...".
    auto field = [&](const char* name, size_t values) {
        // Each call consumes a line and overwrites w, so the order of the calls below is the order
        // of the file. The value words may be read only after it returned true.
        return in.line(w) && w.size() == values + 1 && w[0] == name;
    };
    Record r;
    long long v = 0;
    std::optional<Day> day;
    if (!field("date", 1) || !(day = parseDay(std::string(w[1]))))
        return refuse("date is not a YYYY-MM-DD day");
    r.day = *day;
    if (!field("seed", 1) || !wholeNumber(w[1], 0, UINT32_MAX, v))
        return refuse("seed is not a whole number");
    r.seed = uint32_t(v);
    // The seed follows from the date, so a record whose two lines disagree cannot name a board of
    // its own.
    if (r.seed != seedOf(r.day)) return refuse("seed is not the date's");
    if (!field("skills", 5)) return refuse("skills must list five levels");
    for (size_t c = 0; c < 5; ++c) {
        if (!wholeNumber(w[c + 1], 0, 6, v)) return refuse("a skill level is not 0-6");
        r.skills[c] = int(v);
    }
    if (!field("items", 1) || !wholeNumber(w[1], 0, INT_MAX, v)) return refuse("items is out of range");
    r.items = int(v);
    if (!field("money", 1) || !wholeNumber(w[1], 0, INT_MAX, v)) return refuse("money is out of range");
    r.money = int(v);
    if (!field("frame", 2)) return refuse("frame must be a width and a height");
    if (!wholeNumber(w[1], 1, kMaxFrameSide, v)) return refuse("frame width is out of range");
    r.frameWidth = int(v);
    if (!wholeNumber(w[2], 1, kMaxFrameSide, v)) return refuse("frame height is out of range");
    r.frameHeight = int(v);
    if (!field("score", 1) || !wholeNumber(w[1], 0, INT_MAX, v)) return refuse("score is out of range");
    r.score = int(v);
    if (!field("touches", 1) || !wholeNumber(w[1], 0, kMaxTouches, v))
        return refuse("touches must count at most " + std::to_string(kMaxTouches));
    const size_t count = size_t(v);
    // The count was checked against kMaxTouches above, so a huge number in the text cannot force a
    // huge allocation here.
    r.touches.reserve(count);
    int lastFrame = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!in.line(w) || w.size() != 5) return refuse("a touch must be: frame phase id x y");
        Touch t;
        // The previous touch's frame is the lower bound: after a touch in frame 40 another in
        // frame 40 is accepted, one in frame 39 is refused.
        if (!wholeNumber(w[0], lastFrame, kMaxFrames, v))
            return refuse("a touch's frame is out of order or range");
        t.frame = lastFrame = int(v);
        if (!wholeNumber(w[1], 0, 3, v)) return refuse("a touch's phase is not 0-3");
        t.phase = int(v);
        if (!wholeNumber(w[2], 0, 0xffff, v)) return refuse("a touch's id is out of range");
        t.id = int(v);
        if (!decimal(w[3], t.x) || !decimal(w[4], t.y)) return refuse("a touch must be: frame phase id x y");
        // Inside the frame (a release may end just past its edge).
        if (t.x < -1.f || t.x > float(r.frameWidth) + 1.f || t.y < -1.f || t.y > float(r.frameHeight) + 1.f)
            return refuse("a touch lies outside the frame");
        r.touches.push_back(t);
    }
    // Blank lines after the last touch are accepted, any further word is not.
    while (in.line(w))
        if (!w.empty()) return refuse("more touches than the record counts");
    return r;
}

// ---- the day ------------------------------------------------------------------------------------

void setToday(std::optional<Day> d) {
    state().fixedDay = d;
}

Day today() {
    // A day fixed with setToday() wins over the clock until it is set to nothing again.
    return state().fixedDay ? *state().fixedDay : todayUtc();
}

// ---- the run ------------------------------------------------------------------------------------

bool start(const Day& d) {
    GameConfig* cfg = GameConfig::getSingletonPtr();
    if (!cfg) return false;
    // An older run has to end before anything is copied. Otherwise saved would hold the run's
    // level fields instead of the player's, and the shadow could end up as its own inner store and
    // call itself without end.
    if (state().active) abandon();
    State& st = state();
    st.plan = planFor(seedOf(d), *cfg);
    st.result.reset();
    st.startFrame = -1;
    // Copied before the map, the level and isContinue are changed below, as restore() takes the
    // old values from here.
    st.saved = std::make_unique<GameConfig>(*cfg);

    Record& r = st.record;
    r = Record{};
    r.day = d;
    r.seed = st.plan.seed;
    // The levels, items and money are recorded as the run begins, clamped to the ranges
    // parseRecord() accepts.
    for (int c = 0; c < 5; ++c) r.skills[size_t(c)] = std::clamp(cfg->attributeLevelOf(c), 0, 6);
    r.items = std::max(0, cfg->fizzwingCount);
    r.money = std::max(0, cfg->money);
    auto& sm = engine::SceneManager::instance();
    if (engine::RenderView* view = sm.getView()) {
        r.frameWidth = int(view->getFrameSize().width);
        r.frameHeight = int(view->getFrameSize().height);
    }

    st.shadow.values.clear();
    // inner is taken while the real store is still the installed one, so this has to come before
    // install().
    st.shadow.inner = &engine::settings();
    engine::Platform p = engine::platform();
    p.store = &st.shadow;
    engine::install(p);

    // The gameplay scene starts a level from round 1 (never from a checkpoint) of the plan's level.
    cfg->isContinue = false;
    cfg->currBigLevel = st.plan.map;
    cfg->currLevel = st.plan.level;
    st.active = true;
    // Touches before the first gameplay frame, such as those during the fade, are dropped, and so
    // are those beyond kMaxTouches. A frame past kMaxFrames is stored as kMaxFrames, which keeps
    // the record within the limits of parseRecord().
    sm.setInputObserver([](int phase, int id, engine::Vec2 view) {
        State& s = state();
        if (!s.active || s.startFrame < 0 || int(s.record.touches.size()) >= kMaxTouches) return;
        const long frame = long(engine::SceneManager::instance().frameCount()) - s.startFrame;
        s.record.touches.push_back({int(std::min<long>(frame, kMaxFrames)), phase, id, view.x, view.y});
    });
    engine::Scene* scene = FizzwingScene::createScene();
    // Without a scene there is no run: the store, the config and the observer go back at once, and
    // the caller stays in its present scene.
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

// Gives each round from 0 to 99 its own seed on a given day: plan seed 100 gives 3100 for round 0
// and 3102 for round 2. The unsigned arithmetic wraps around, which is well defined; rounds
// outside the range use the nearest end.
uint32_t roundSeed(int round) {
    return state().plan.seed * 31u + uint32_t(std::clamp(round, 0, 99));
}

// Only the first call of a run has an effect, so the scene can call it every frame. Touch frames
// count from that frame as 0.
void onGameplayFrame() {
    State& st = state();
    if (st.active && st.startFrame < 0) st.startFrame = long(engine::SceneManager::instance().frameCount());
}

// Gives -1 until the first gameplay frame. The start frame is not cleared by restore(), so the
// count goes on after the run until start() or resetProcessState().
long framesSinceStart() {
    const State& st = state();
    return st.startFrame < 0 ? -1 : long(engine::SceneManager::instance().frameCount()) - st.startFrame;
}

// Returns null when no run is active, so a second call cannot book the same run twice.
engine::Scene* finish(int score) {
    State& st = state();
    if (!st.active) return nullptr;
    st.record.score = std::max(0, score);
    // Must come before engine::settings() is read, so that the streak, reward and statistics below
    // go to the real store and not through the shadow.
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
        // A daily on the day after the last one extends the streak, say from 4 to 5; another run
        // on the same day leaves it at 5; after a gap it starts again at 1. With nothing stored
        // last is INT_MIN, which counts as a gap.
        if (last == today - 1)
            streak = saturatingAdd(std::max(streak, 0), 1);
        else if (last != today || streak < 1)
            streak = 1;
        const int longest = std::max(engine::getSideInt(store, kTable, "longest", 0), streak);
        engine::setSideInt(store, kTable, "last_day", int(today));
        engine::setSideInt(store, kTable, "streak", streak);
        engine::setSideInt(store, kTable, "longest", longest);
        // The reward is paid once per day: reward_day remembers the day, so a replay on it adds no
        // money and leaves res.reward at its default.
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
        // The running tally is emptied once it has been added, or the next save would count the
        // same play again.
        stats::current() = stats::Tally{};
        s.dailyPlayed = saturatingAdd(s.dailyPlayed, 1);
        s.longestStreak = std::max(s.longestStreak, longest);
        stats::save(store, s);
        res.streak = streak;
        store.flush();
    }
    // Read before the sink runs, so this is the best from before this run even if the host accepts
    // the new record inside the sink. The result is stored first too, so that lastResult() already
    // works there.
    res.best = standing(store, d).best;
    st.result = res;
    if (st.sink) st.sink(st.record, toText(st.record));
    return DailySummaryScene::createScene();
}

// Ends the run without a result: no streak, reward or statistics are booked. It does nothing when
// no run is active.
void abandon() {
    if (state().active) restore();
}

// Clears the run and its results but keeps the fixed day, the sink and the search, which belong to
// the host.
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

// Refers to the one shared record, which the next start() overwrites; copy it to keep it.
const Record& currentRecord() {
    return state().record;
}

// ---- what is kept -------------------------------------------------------------------------------

Standing standing(engine::SettingsStore& store, const Day& d) {
    Standing s;
    // A missing or negative stored value reads as 0, here and for the two numbers below. Nothing
    // is written: a lapsed streak only shows as 0 until finish() stores 1.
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

// Keeps the score only when it beats the stored best, so an equal score writes nothing and neither
// does 0. The record itself is not checked here; the caller has to do that first.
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

// Searches at most once per day when a result can be kept: later calls return the stored number.
// -1 stands for not searched yet, so an empty or negative result is not stored and the next call
// searches again.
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

// The store for values that must outlast a run: the real one behind the shadow while a run is
// active, otherwise simply the installed one.
engine::SettingsStore& durableStore() {
    State& st = state();
    return st.active && st.shadow.inner ? *st.shadow.inner : engine::settings();
}

}  // namespace daily
