#include "tour.h"

#include "app/DumpViews.h"
#include "board/BoardRules.h"
#include "engine/director/scene_manager.h"
#include "search.h"  // the daily round is played by the plain search, as the pictures show it
#include "state/GameConfig.h"

namespace autoplay {

namespace {

class Tour {
  public:
    Tour(Driver& d, const std::function<void(const TourStop&)>& atStop) : d_(d), atStop_(atStop) {}

    bool wait(double seconds) {
        if (!d_.frames(int(seconds * 60 + 0.5))) stopped_ = true;
        return !stopped_;
    }
    // Runs until no transition is in progress (at most 2 s), then a few frames for pop-ins.
    void settle(double extra = 0.5) {
        auto& sm = engine::SceneManager::instance();
        for (int i = 0; i < 120 && !stopped_ && sm.isInTransition(); ++i) wait(1.0 / 60);
        wait(extra);
    }
    void tap(float x, float y, double then = 0.5) {
        if (stopped_) return;
        if (!tapAt(d_, x, y)) stopped_ = true;
        settle(then);
    }
    void stop(const std::string& name, const std::string& expected) {
        if (stopped_) return;
        TourStop s{name, expected, runningScreen(), false};
        s.ok = s.shown == expected;
        if (atStop_) atStop_(s);
        stops_.push_back(s);
    }

    // The More panel over the map, its statistics, and a daily lake played to its summary by
    // popping the largest group each time.
    void more() {
        if (stopped_) return;
        if (runningScreen() == "SelectLevelScene") tap(320, 182, 1.0);  // back to the maps
        tap(548, 84);
        stop("more-panel", "SelectMapScene");
        tap(320, 470);
        stop("more-statistics", "SelectMapScene");
        tap(320, 128);       // back to the panel
        tap(320, 800, 1.0);  // Daily lake
        auto& sm = engine::SceneManager::instance();
        const void* scene = sm.getRunningScene();
        for (int guard = 0; guard < 60 * 60 * 20 && !stopped_ && sm.getRunningScene() == scene; ++guard) {
            const nlohmann::json b = inspect::board();
            if (b.is_null() || !b.contains("grid") || !b.value("active", false) || b.value("busy", false) ||
                b.value("ending", false)) {
                wait(1.0 / 60);
                continue;
            }
            Board board;
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c) board[r][c] = int8_t(b["grid"].at(r).at(c).get<int>());
            // The largest group: a player's plain choice, and cheap in a sanitizer build.
            Group choice;
            for (const Group& g : findGroups(board))
                if (g.size > choice.size) choice = g;
            if (choice.row < 0) {
                wait(1.0 / 60);
                continue;
            }
            const GameConfig* cfg = GameConfig::getSingletonPtr();
            const auto [x, y] = board::cellOnScreen(choice.row, choice.column, cfg ? cfg->boardOffsetY : 0.f);
            if (!tapAt(d_, x, y)) stopped_ = true;
            if (!tapAt(d_, x, y)) stopped_ = true;
            wait(0.5);
        }
        settle(2.0);
        stop("daily-summary", "DailySummaryScene");
        tap(320, 324, 1.0);
    }

    Driver& d_;
    const std::function<void(const TourStop&)>& atStop_;
    std::vector<TourStop> stops_;
    bool stopped_ = false;
};

}  // namespace

std::vector<TourStop> tour(Driver& driver, const std::function<void(const TourStop&)>& atStop,
                           std::string* error) {
    Tour t(driver, atStop);
    t.settle(1.0);
    t.stop("title", "HelloWorld");

    t.tap(578, 60);  // settings
    t.stop("settings", "SystemSettingScene");
    t.tap(394, 616);  // music off and on again, sound off and on again
    t.tap(394, 616);
    t.tap(394, 486);
    t.tap(394, 486);
    t.tap(320, 214);  // return

    t.tap(320, 200, 1.0);  // start
    t.stop("map", "SelectMapScene");
    if (buttonShownAt(478, 412)) {
        t.tap(478, 412, 1.0);  // map 2: its levels when open, else the lock message
        if (runningScreen() == "SelectLevelScene") {
            t.stop("levels-map-2", "SelectLevelScene");
            t.tap(320, 182, 1.0);
        } else {
            t.stop("map-locked", "SelectMapScene");
            if (buttonShownAt(320, 456)) t.tap(320, 456);
        }
    }

    t.tap(90, 84, 1.0);  // attributes
    t.stop("attributes", "AttributeScene");
    // Upgrade red until the gold runs short: the upgrade panel, then the short-gold panel over it.
    bool shortOfGold = false;
    for (int i = 0; i < 7 && !shortOfGold && buttonShownAt(552, 722); ++i) {
        t.tap(552, 722);
        if (i == 0) t.stop("attribute-upgrade", "AttributeScene");
        t.tap(204, 380);  // OK
        shortOfGold = buttonShownAt(438, 478);
    }
    if (shortOfGold) {
        t.stop("attribute-short-of-gold", "AttributeScene");
        t.tap(202, 478);  // the coin shop over the attributes
        t.stop("coin-shop", "ShopScene");
        t.tap(474, 180);  // on to the item shop
        t.stop("item-shop", "FizzwingShopScene");
        t.tap(86, 218);  // close
        if (buttonShownAt(438, 478)) t.tap(438, 478);
        if (buttonShownAt(436, 380)) t.tap(436, 380);
    } else if (buttonShownAt(436, 380)) {
        t.tap(436, 380);
    }
    t.tap(590, 982, 1.0);  // back to the maps
    t.stop("map-again", "SelectMapScene");

    t.tap(244, 84, 1.0);  // item shop from the map
    t.stop("item-shop-from-map", "FizzwingShopScene");
    t.tap(522, 566);  // one item
    t.tap(86, 218, 1.0);
    t.tap(396, 84);  // leaderboard: the plug-in's own board over the map, where it has one
    t.stop("leaderboard", "SelectMapScene");
    t.tap(330, 1010);  // a tap on no button closes it

    t.tap(156, 396, 1.0);  // map 1
    t.stop("levels", "SelectLevelScene");
    // The newest level on offer while it is one of the first five (short, and it pays rewards), else
    // the first one on offer.
    auto levelShown = [](int n) {
        return buttonShownAt(140.f + 120.f * ((n - 1) % 4), 830.f - 122.f * ((n - 1) / 4));
    };
    int level = 5;
    while (level > 1 && !levelShown(level)) --level;
    if (level == 5 && levelShown(6)) level = 1;
    while (level < 20 && !levelShown(level)) ++level;
    t.tap(140.f + 120.f * ((level - 1) % 4), 830.f - 122.f * ((level - 1) / 4), 1.0);
    t.stop("briefing", "StateLevelScene");
    t.tap(320, 332, 4.0);  // start; the stage text and the ducks arriving
    t.stop("round", "FizzwingScene");

    t.tap(578, 1088, 0.5);  // item button: the item panel, or the item shop when no item is left
    if (runningScreen() == "FizzwingShopScene") {
        t.stop("item-shop-from-level", "FizzwingShopScene");
        t.tap(86, 218, 0.5);
    } else {
        t.stop("item-panel", "FizzwingScene");
        t.tap(570, 1106, 0.5);  // its close button
    }
    t.tap(62, 1088, 0.5);  // home button: the home menu
    t.stop("home-menu", "FizzwingScene");
    // The home menu (768 x 1136 at (320, 568)) places its buttons from x = -64.
    t.tap(320, 482);  // settings over the level
    t.stop("settings-from-level", "SystemSettingScene");
    t.tap(320, 214);
    t.tap(554, 960);  // close the home menu

    if (!t.stopped_) {
        // The level to its summary and back, with the Player's own stops.
        PlayerOptions o;
        const GameConfig* cfg = GameConfig::getSingletonPtr();
        o.from = o.to = {cfg ? cfg->currBigLevel : 1, level};
        o.maxLevels = 1;
        o.buySkills = false;
        const std::string screens[] = {"FizzwingScene", "SummaryScene"};
        o.onStop = [&](const std::string& name) {
            if (name == "round-end") return;  // the bonus stop follows
            t.stop(name, name.rfind("summary", 0) == 0 ? screens[1] : screens[0]);
        };
        Player player(driver, o);
        const int status = player.run(nullptr);
        if (status != 0 && error) *error = player.error();
        t.settle(0.5);
        t.stop("after-level", "SelectLevelScene");
    }
    t.more();
    return t.stops_;
}

}  // namespace autoplay
