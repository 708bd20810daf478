/*
 * Plays the game by recognising the running scene and tapping its buttons through a Driver. run()
 * loops: it picks a handler by scene type, the handler taps and waits until another scene has
 * settled, and the loop looks again. The handlers pass work on through shared members: onLevels
 * sets playing_, onGameplay fills current_ from it, and onSummary completes and reports the result
 * and then moves target_. Once the driver returns false, stopped_ is set and no more frames are
 * run; the first failure is kept in error_ and ends the loop.
 */
#include "player.h"

#include <cxxabi.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <typeinfo>

#include "app/HelloWorld.h"
#include "board/BoardRules.h"
#include "engine/director/render_view.h"
#include "engine/director/scene_manager.h"
#include "engine/input/menu.h"
#include "gameplay/FizzwingScene.h"
#include "hint/Hint.h"
#include "progress.h"
#include "scenes/AttributeRules.h"
#include "scenes/AttributeScene.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/SelectMapScene.h"
#include "scenes/StateLevelScene.h"
#include "scenes/SummaryScene.h"
#include "solver/hint_provider.h"
#include "state/GameConfig.h"

namespace autoplay {

namespace {

using solver::countOf;
constexpr int kColours = solver::kColours;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Where the screens put their buttons (design points, centres).
constexpr engine::Vec2 kTitleStart{320, 200};
constexpr engine::Vec2 kMapButtons[5] = {{156, 396}, {478, 412}, {322, 600}, {158, 776}, {458, 834}};
constexpr engine::Vec2 kMapAttributes{90, 84};
constexpr engine::Vec2 kLevelsBack{320, 182};
constexpr engine::Vec2 kBriefingStart{320, 332};
constexpr engine::Vec2 kSummaryContinue{320, 324};
// Attribute rows in the order of the game's colour indices: yellow, red, blue, green, white.
constexpr float kAttributeRowY[5] = {452, 722, 316, 180, 588};
constexpr float kAttributeButtonX = 552;
// The upgrade panel (768 x 1136, centred at (320, 568)) and the short-gold panel (640 x 376 at
// (320, 580)) place their buttons from their bottom-left corners.
constexpr engine::Vec2 kUpgradeOk{-64 + 268, 380};
// The panel's left edge is 320 - 768 / 2 = -64 and its bottom is 568 - 1136 / 2 = 0, which puts
// this centre at (436, 380).
constexpr engine::Vec2 kUpgradeCancel{-64 + 500, 380};
// Here the left edge is 320 - 640 / 2 = 0 and the bottom 580 - 376 / 2 = 392, hence the 392 in y
// and no offset in x.
constexpr engine::Vec2 kNoGoldClose{438, 392 + 86};
constexpr engine::Vec2 kAttributesBack{590, 982};

// Levels count from 1, four to a row, with rows going down the screen: level 1 is at (140, 830),
// and level 6 has r = 1, c = 1 and so (260, 708).
engine::Vec2 levelButton(int n) {
    const int r = (n - 1) / 4, c = (n - 1) % 4;
    return {140.f + 120.f * c, 830.f - 122.f * r};
}

// A duck's centre on screen: twice its board position (board units), row 0 at the bottom.
engine::Vec2 cellCentre(int row, int column) {
    const GameConfig* cfg = GameConfig::getSingletonPtr();
    const float offset = cfg ? cfg->boardOffsetY : 0.f;
    const auto [x, y] = board::cellOnScreen(row, column, offset);
    return {x, y};
}

// Every shown, enabled button below node, as its box in design points.
void collectButtons(engine::Node* node, std::vector<engine::Rect>& out) {
    for (engine::Node* child : node->getChildren()) {
        // A hidden node hides its whole subtree, so its children are not visited either.
        if (!child->isVisible()) continue;
        if (auto* item = dynamic_cast<engine::MenuItem*>(child);
            item && item->isEnabled() && item->getParent()) {
            // The item's box is in its parent's coordinates, so both corners are converted through
            // the parent, not through the item itself.
            const engine::Rect r = item->rect();
            const engine::Vec2 a = item->getParent()->convertToWorldSpace(r.origin);
            const engine::Vec2 b = item->getParent()->convertToWorldSpace(
                {r.origin.x + r.size.width, r.origin.y + r.size.height});
            // Sorting the converted corners keeps width and height positive even if a transform
            // above the item mirrors it.
            const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
            const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
            // Boxes of one point or less in either direction are dropped, as there is nothing to
            // tap.
            if (x1 - x0 > 1 && y1 - y0 > 1) out.push_back(engine::Rect(x0, y0, x1 - x0, y1 - y0));
        }
        // The search goes on below buttons and disabled items too, since either may have children.
        collectButtons(child, out);
    }
}

std::vector<engine::Rect> buttonBoxes() {
    std::vector<engine::Rect> out;
    if (engine::Scene* scene = engine::SceneManager::instance().getRunningScene()) collectButtons(scene, out);
    return out;
}

// Whether the running screen shows a button under the point.
bool buttonAt(engine::Vec2 p) {
    // Points on a box's edge count as inside. The boxes are collected afresh on each call, so the
    // answer fits the current frame.
    for (const engine::Rect& r : buttonBoxes())
        if (p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
            p.y <= r.origin.y + r.size.height)
            return true;
    return false;
}

// The scene must not be null. __cxa_demangle allocates its result with malloc, so it is copied and
// then freed; if demangling fails, the raw type name is used and free gets a null pointer, which
// is allowed.
std::string screenName(const engine::Scene* scene) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*scene).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(*scene).name();
    std::free(name);
    return out;
}

template <class T>
T* runningAs() {
    return dynamic_cast<T*>(engine::SceneManager::instance().getRunningScene());
}

std::array<int, 5> skillLevels() {
    const GameConfig& cfg = GameConfig::getSingleton();
    std::array<int, 5> levels{};
    for (int c = 0; c < board::kColours; ++c) levels[size_t(c)] = cfg.attributeLevelOf(c);
    return levels;
}

std::string levelName(LevelRef l) {
    return "map " + std::to_string(l.map) + " level " + std::to_string(l.level);
}

}  // namespace

// "1:1-1:3" gives from = 1:1 and to = 1:3; "2:5" has no dash, so both ends become 2:5. On failure
// error is set, and from and to may already have been overwritten.
bool parseLevelRange(const std::string& text, LevelRef& from, LevelRef& to, std::string& error) {
    auto one = [&](const std::string& s, LevelRef& out) {
        int m = 0, l = 0;
        char colon = 0;
        int used = 0;
        // %n stores how many characters were read and does not count towards sscanf's result, so 3
        // means all three values were found. Comparing used with the length rejects trailing text
        // such as "1:3x".
        if (std::sscanf(s.c_str(), "%d%c%d%n", &m, &colon, &l, &used) != 3 || colon != ':' ||
            used != int(s.size()))
            return false;
        out = {m, l};
        return m >= 1 && m <= GameConfig::kMaps && l >= 1 && l <= GameConfig::kLevelsPerMap;
    };
    const size_t dash = text.find('-');
    const std::string a = text.substr(0, dash), b = dash == std::string::npos ? a : text.substr(dash + 1);
    if (!one(a, from) || !one(b, to)) {
        error = "expected MAP:LEVEL-MAP:LEVEL with maps 1-5 and levels 1-20, got '" + text + "'";
        return false;
    }
    // Map * 100 + level sorts by map first, because levels stay below 100: 1:20 is 120 and 2:1 is
    // 201.
    if (to.map * 100 + to.level < from.map * 100 + from.level) {
        error = "the range '" + text + "' ends before it starts";
        return false;
    }
    return true;
}

std::string formatResult(const LevelResult& r) {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "map=%d level=%d rounds=%d score=%d target=%d missions=%d/3 passed=%s gold=%d exp=%d role=%d", r.map,
        r.level, r.rounds, r.score, r.target, r.missionsComplete, r.passed ? "yes" : "no", r.gold, r.exp,
        r.roleLevel);
    return line;
}

// The second number in statm is the resident size in pages; with 4096-byte pages each one counts
// as 4 KB. Where the file cannot be read the result is 0.
long residentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(in >> pages >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

Player::Player(Driver& driver, PlayerOptions options)
    : d_(driver), o_(std::move(options)), target_(o_.from), playing_(o_.from) {}

// After the driver has once returned false it is not called again from here. The frames are
// counted before they run, so the call that stops the session is included in the statistics.
bool Player::frames(int n) {
    if (stopped_) return false;
    stats_.frames += n;
    stats_.simulatedSeconds += n * kFrameSeconds;
    if (!d_.frames(n)) stopped_ = true;
    return !stopped_;
}

std::vector<std::pair<float, float>> shownButtons() {
    std::vector<std::pair<float, float>> out;
    for (const engine::Rect& r : buttonBoxes())
        out.push_back({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    return out;
}

bool buttonShownAt(float x, float y) {
    return buttonAt({x, y});
}

// The frame between press and release lets the game handle the touch before it ends, and the
// second lets it react. False means the driver stopped, possibly with the finger still down.
bool tapAt(Driver& driver, float x, float y) {
    auto& sm = engine::SceneManager::instance();
    engine::RenderView* view = sm.getView();
    // Without a view the point is only flipped vertically: design y 200 becomes 936.
    const engine::Vec2 p = view ? view->designToView({x, y}) : engine::Vec2{x, 1136.f - y};
    sm.touchBegan(0, p);
    if (!driver.frames(1)) return false;
    sm.touchEnded(0, p);
    return driver.frames(1);
}

// tapAt calls the driver directly instead of Player::frames, so its two frames are added to the
// statistics here.
void Player::tap(float x, float y) {
    if (stopped_) return;
    stats_.frames += 2;
    stats_.simulatedSeconds += 2 * kFrameSeconds;
    if (!tapAt(d_, x, y)) stopped_ = true;
}

// Waits for a different scene and for the transition to end, so the next handler starts on a
// settled screen. The old scene may be destroyed meanwhile; from is only compared as an address
// and never dereferenced. False means either a timeout or a stop, which stopped_ tells apart.
bool Player::waitForChange(const void* from, double seconds) {
    auto& sm = engine::SceneManager::instance();
    for (int i = 0; i < int(seconds / kFrameSeconds); ++i) {
        if (!frames(1)) return false;
        if (sm.getRunningScene() != from && !sm.isInTransition()) return true;
    }
    return false;
}

// Returns false so that handlers can write "waitForChange(...) || fail(...)". The first reason is
// kept, because later ones tend to follow from it. A stopped session can end up here as well, but
// run() tests stopped_ before the error.
bool Player::fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
}

bool Player::onTitle() {
    const void* scene = engine::SceneManager::instance().getRunningScene();
    tap(kTitleStart.x, kTitleStart.y);
    return waitForChange(scene, 3) || fail("the title's start button opened nothing");
}

// boughtSinceLevel_ allows one shopping visit per level played. Without it, a purchase that does
// not go through would send the player back to the attribute scene again and again.
bool Player::wantsToBuy() const {
    if (!o_.buySkills || attributesBroken_ || boughtSinceLevel_) return false;
    return nextPurchase(skillLevels(), GameConfig::getSingleton().money) >= 0;
}

// Either opens the attribute scene or picks a map. After shopping, run() comes back here with
// wantsToBuy() false and the map is chosen then.
bool Player::onMap() {
    const void* scene = engine::SceneManager::instance().getRunningScene();
    if (wantsToBuy()) {
        tap(kMapAttributes.x, kMapAttributes.y);
        if (!waitForChange(scene, 2)) {
            if (stopped_) return false;
            // Not a failure of the run: the flag turns wantsToBuy() off for good and play goes on
            // without skills.
            attributesBroken_ = true;
            notes_.push_back("the attribute scene did not open: no skills were bought");
        }
        return true;
    }
    // The target's map, or the highest open map before it, whose levels open the next one.
    int map = target_.map;
    if (o_.onceEach && !buttonAt(kMapButtons[map - 1]))
        return fail("map " + std::to_string(map) + " is not open (--once plays only open levels)");
    while (map > 1 && !buttonAt(kMapButtons[map - 1])) --map;
    // The search above stops at map 1 without testing it, so the button still has to be checked.
    if (!buttonAt(kMapButtons[map - 1])) return fail("the map selection shows no open map");
    mapChosen_ = map;
    // With target map 3 and only maps 1 and 2 open, map is 2 and this is true: onLevels then plays
    // towards opening map 3 instead of looking for the target level.
    mapIsStepping_ = map != target_.map;
    lastWasLevel_ = false;
    tap(kMapButtons[map - 1].x, kMapButtons[map - 1].y);
    return waitForChange(scene, 3) || fail("map " + std::to_string(map) + " opened no level selection");
}

// Buys one level at a time and asks nextPurchase again after each, since gold and skill levels
// have changed. Trouble with a purchase leaves a note and ends the shopping; only a back button
// that leads nowhere is an error.
bool Player::onAttributes() {
    auto* scene = runningAs<AttributeScene>();
    GameConfig& cfg = GameConfig::getSingleton();
    for (int bought = 0; bought < 40 && !stopped_; ++bought) {
        const int colour = nextPurchase(skillLevels(), cfg.money);
        if (colour < 0) break;
        const engine::Vec2 button{kAttributeButtonX, kAttributeRowY[colour]};
        if (!buttonAt(button)) {
            notes_.push_back("the attribute scene shows no upgrade button for colour " +
                             std::to_string(colour));
            break;
        }
        const int before = cfg.attributeLevelOf(colour);
        tap(button.x, button.y);
        // The panel gets a few frames to appear before its button is looked for.
        frames(6);
        if (!buttonAt(kUpgradeOk)) {
            notes_.push_back("the upgrade panel did not open");
            break;
        }
        tap(kUpgradeOk.x, kUpgradeOk.y);
        frames(6);
        if (buttonAt(kNoGoldClose)) {  // the price was more than the gold after all
            tap(kNoGoldClose.x, kNoGoldClose.y);
            frames(3);
            if (buttonAt(kUpgradeCancel)) tap(kUpgradeCancel.x, kUpgradeCancel.y);
            break;
        }
        // The purchase is judged by the skill level itself, not by the panel having closed.
        if (cfg.attributeLevelOf(colour) != before + 1) {
            notes_.push_back("an upgrade was confirmed but the level did not rise");
            break;
        }
    }
    // Set even when nothing was bought, so that the player does not return before onSummary clears
    // it after the next level.
    boughtSinceLevel_ = true;
    if (stopped_) return false;
    tap(kAttributesBack.x, kAttributesBack.y);
    return waitForChange(scene, 3) || fail("the attribute scene's back button went nowhere");
}

bool Player::onLevels() {
    const void* scene = engine::SceneManager::instance().getRunningScene();
    // After a level of the map before the target's, look at the map selection again: the target's map
    // may have opened.
    // Gold for a skill also sends the player back: the attribute scene is reached from the maps.
    const bool wrongMap = mapChosen_ == 0 || (mapIsStepping_ && lastWasLevel_) ||
                          (!mapIsStepping_ && mapChosen_ != target_.map) || wantsToBuy();
    // Going back is no error: onMap chooses again, with the attribute scene first if there is
    // something to buy. Clearing lastWasLevel_ marks the finished level as dealt with.
    if (wrongMap) {
        lastWasLevel_ = false;
        tap(kLevelsBack.x, kLevelsBack.y);
        return waitForChange(scene, 3) || fail("the level selection's back button went nowhere");
    }
    // The target level, or the highest open level before it (which has to be passed first).
    int level = mapIsStepping_ ? GameConfig::kLevelsPerMap : target_.level;
    // In this mode the player does not fall back to an earlier level, because that would play a
    // level that is not the one due.
    if (o_.onceEach && !buttonAt(levelButton(level)))
        return fail(levelName(target_) + " is not open (--once plays only open levels)");
    while (level > 1 && !buttonAt(levelButton(level))) --level;
    if (!buttonAt(levelButton(level)))
        return fail("the level selection of map " + std::to_string(mapChosen_) + " shows no open level");
    // This may be a level before the target. Results and failures are booked on playing_, while
    // target_ moves only once the target itself has been played.
    playing_ = {mapChosen_, level};
    tap(levelButton(level).x, levelButton(level).y);
    return waitForChange(scene, 3) || fail(levelName(playing_) + " opened no briefing");
}

bool Player::onBriefing() {
    const void* scene = engine::SceneManager::instance().getRunningScene();
    tap(kBriefingStart.x, kBriefingStart.y);
    return waitForChange(scene, 3) || fail("the briefing of " + levelName(playing_) + " started no game");
}

// Plays all rounds of one level, until the gameplay scene is replaced. Each pass of the loop reads
// the board anew and then either waits a frame or makes one move, which takes two taps on the same
// duck: one selects the group, the next pops it.
bool Player::onGameplay() {
    auto& sm = engine::SceneManager::instance();
    const void* scene = sm.getRunningScene();
    const GameConfig& cfg = GameConfig::getSingleton();
    current_ = LevelResult{};
    current_.map = playing_.map;
    current_.level = playing_.level;
    current_.missionKind = {cfg.missionTwoTypeOf(playing_.map, playing_.level),
                            cfg.missionThreeTypeOf(playing_.map, playing_.level)};
    current_.missionNumber = {cfg.missionTwoNumberOf(playing_.map, playing_.level),
                              cfg.missionThreeNumberOf(playing_.map, playing_.level)};
    // A new planner for each level, so no plan or search count carries over from the last one.
    planner_ = solver::Planner(o_.search);
    missionDone_ = {false, false};
    missionProgress_.fill(0);
    largestPop_.fill(0);
    // Starts at the full board size, which no count can exceed, so the first round end always
    // replaces it. Entries 0 to 4 are per colour, entry 5 is for all ducks.
    fewestLeft_.fill(solver::kRows * solver::kColumns);

    const double start = stats_.simulatedSeconds;
    int endedRound = 0, misses = 0, pops = 0;
    bool missionBarShown = false, bonusShown = false;
    hint::RoundView view;
    // The board is read from the scene's own state, as a player reads the screen: no dump is built.
    while (sm.getRunningScene() == scene) {
        if (stopped_) return false;
        // The limit is in simulated seconds, so a slow machine or a deep search does not use it
        // up.
        if (stats_.simulatedSeconds - start > o_.levelTimeLimit) {
            current_.capped = true;
            return fail(levelName(playing_) + " did not end within " +
                        std::to_string(int(o_.levelTimeLimit)) + " s");
        }
        FizzwingScene* game = FizzwingScene::instance();
        if (!game || !hint::viewOfRunningRound(view)) {
            frames(1);
            continue;
        }
        // Mission state is copied on every pass, because onSummary needs it after this scene has
        // been replaced.
        missionDone_ = {game->IsMissionComplete(2), game->IsMissionComplete(3)};
        const LevelState& level = game->level();
        // bestTowards() reads these by position: the first three for kinds 15 to 17, the fourth
        // for kinds 8 to 10.
        missionProgress_ = {level.greatPops, level.doubleStreaks, level.tripleStreaks, level.clearedRounds};
        const int round = cfg.smallLevel;
        current_.rounds = std::max(current_.rounds, round);
        current_.score = cfg.curTotalScore;
        current_.target = game->round().currentTarget;
        const solver::Round board = solver::roundOf(view);
        if (game->round().roundEnding()) {
            // The ending lasts many frames, but the ducks left are counted only on its first pass,
            // before the bonus pops reduce them. The old plan is dropped because the next board is
            // a new one.
            if (endedRound != round) {
                endedRound = round;
                planner_.reset();
                fewestLeft_[5] = std::min(fewestLeft_[5], board.ducksLeft());
                for (int k = 0; k < kColours; ++k)
                    fewestLeft_[size_t(k)] = std::min(fewestLeft_[size_t(k)], countOf(board.colourMask(k)));
                // Only the first round end of a level makes these two stops. The 150 frames
                // between them can change the scene, so the loop then starts over.
                if (o_.onStop && !bonusShown) {
                    bonusShown = true;
                    o_.onStop("round-end");
                    frames(150);  // the ducks left blink and the first ones pop
                    o_.onStop("bonus");
                    continue;
                }
            }
            frames(1);
            continue;
        }
        // Moves are planned only on an active, still board that has a group to pop; otherwise one
        // frame passes and the board is read again.
        if (!game->round().boardActive || game->isBoardBusy() || !board.hasGroup()) {
            frames(1);
            continue;
        }
        const solver::Move move = planner_.next(board, solver::rulesOf(view), solver::countersOf(view));
        // A negative row means the planner has no move to offer.
        if (move.row < 0) {
            frames(1);
            continue;
        }
        const int missionsBefore = 3 - game->level().missionsLeft;
        const engine::Vec2 at = cellCentre(move.row, move.column);
        tap(at.x, at.y);  // selects the group
        // Happens once a level, on the third selection: pops keeps growing and does not equal 3
        // again. The group is selected but not yet popped at this point.
        if (o_.onStop && ++pops == 3) {
            frames(6);  // the lift and the hint fade in
            o_.onStop("round-selection");
        }
        // A big group is still rising for a few frames after its selection, and the board refuses
        // taps meanwhile: a player taps again once it is still.
        for (int i = 0; i < 60 && !stopped_ && FizzwingScene::instance() == game && game->isBoardBusy(); ++i)
            frames(1);
        tap(at.x, at.y);  // pops it
        // The taps ran frames in which the scene may have been replaced, so the pointer is fetched
        // again before it is used.
        game = FizzwingScene::instance();
        // An unchanged board that is not busy means the tap had no effect. The plan is then
        // dropped and the move searched anew; misses counts such taps in a row, and the sixth ends
        // the run.
        if (sm.getRunningScene() == scene && game && hint::viewOfRunningRound(view) &&
            solver::roundOf(view) == board && !game->isBoardBusy()) {
            if (++misses > 5)
                return fail("taps at (" + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) +
                            ") popped nothing in " + levelName(playing_));
            planner_.reset();
            continue;
        }
        misses = 0;
        largestPop_[size_t(move.colour)] = std::max(largestPop_[size_t(move.colour)], move.size);
        // missionsLeft counts down from 3, so a larger difference than before the move means this
        // pop completed a mission.
        if (o_.onStop && !missionBarShown && game && 3 - game->level().missionsLeft > missionsBefore) {
            missionBarShown = true;
            frames(30);  // the bar slides up in 0.25 s
            o_.onStop("mission-bar");
        }
    }
    current_.searches = planner_.searches();
    // Tells onLevels that a level was just played, which sends a stepping player back to see
    // whether the target's map has opened.
    if (!stopped_) lastWasLevel_ = true;
    return !stopped_;
}

// Translates a mission kind into the best value seen in the level. Kinds 0 to 4 give the largest
// group popped of that colour; kind 20 gives kLeftColour[2], the fewest yellow ducks left at a
// round end. Kinds that are not tracked give -1.
int Player::bestTowards(int kind) const {
    // Round-end colour kinds 18..22 name red, white, yellow, blue, green.
    static constexpr int kLeftColour[5] = {board::Red, board::White, board::Yellow, board::Blue,
                                           board::Green};
    if (kind >= 0 && kind < kColours) return largestPop_[size_t(kind)];
    if (kind >= 18 && kind <= 22) return fewestLeft_[size_t(kLeftColour[kind - 18])];
    if (kind == 5 || kind == 7) return fewestLeft_[5];
    if (kind >= 15 && kind <= 17) return missionProgress_[size_t(kind - 15)];
    if (kind >= 8 && kind <= 10) return missionProgress_[3];
    return -1;
}

bool Player::onSummary(const std::function<void(const LevelResult&)>& onLevel) {
    auto& sm = engine::SceneManager::instance();
    const void* scene = sm.getRunningScene();
    const GameConfig& cfg = GameConfig::getSingleton();
    // The outcome is read from the shared config, since the gameplay scene is no longer running.
    current_.passed = cfg.levelPassed;
    current_.missionsComplete = std::clamp(3 - cfg.missionsLeft, 0, 3);
    for (int i = 0; i < 2; ++i) {
        current_.missionDone[size_t(i)] = missionDone_[size_t(i)];
        current_.missionBest[size_t(i)] = bestTowards(current_.missionKind[size_t(i)]);
    }
    // Without a positive target here, the one noted during the last round stays.
    if (cfg.targetScore > 0) current_.target = cfg.targetScore;
    current_.score = cfg.curTotalScore;

    // The score and gold count up first; Continue then shows the experience, Continue again leaves.
    const int roleBefore = cfg.roleLevel;
    // The first press comes after 210 frames (3.5 s). The second comes at least 180 frames after
    // it, or 270 if the role level rose, so that the level-up panel has taken its place before the
    // stop.
    for (int press = 0; press < 2; ++press) {
        if (press == 0) {
            if (!frames(210)) return false;
            if (o_.onStop) o_.onStop("summary-score");
        } else {
            // The experience counts 1 s after the first press and the bar moves at 2.2 s; a level-up
            // panel replaces the experience panel at 3.5 s.
            if (!frames(150)) return false;
            if (o_.onStop) o_.onStop("summary-exp");
            if (!frames(30)) return false;
            if (cfg.roleLevel != roleBefore) {
                if (!frames(90)) return false;
                if (o_.onStop) o_.onStop("summary-levelup");
            }
        }
        // Waits up to 600 frames for the button and then taps anyway; if it never showed, the
        // missing scene change below reports it.
        for (int i = 0; i < 600 && !buttonAt(kSummaryContinue); ++i)
            if (!frames(1)) return false;
        tap(kSummaryContinue.x, kSummaryContinue.y);
    }
    if (!waitForChange(scene, 3)) return fail("the summary's Continue button went nowhere");

    // Read only after the summary has been left, because the role level can still change between
    // the two presses.
    current_.gold = cfg.money;
    current_.exp = cfg.curExp;
    current_.roleLevel = cfg.roleLevel;
    current_.rssKb = residentKb();
    ++stats_.levels;
    if (current_.passed) ++stats_.passed;
    boughtSinceLevel_ = false;
    d_.levelDone();
    if (onLevel) onLevel(current_);

    // A limit of 0 or less means no limit.
    if (o_.maxLevels > 0 && stats_.levels >= o_.maxLevels) {
        finished_ = true;
        return true;
    }
    // Here failed levels also move the target on, and the count of failures in a row is not used.
    if (o_.onceEach) {
        if (playing_ == target_ && !advanceTarget()) finished_ = true;
        return true;
    }
    if (current_.passed) {
        failuresInARow_ = 0;
    } else {
        // Only repeated failures of the same level add up: failing 1:2 twice and then 1:3 gives 1,
        // 2, 1. Any pass sets the count back to 0.
        failuresInARow_ = playing_ == lastFailed_ ? failuresInARow_ + 1 : 1;
        lastFailed_ = playing_;
        if (failuresInARow_ >= o_.triesPerLevel)
            return fail("gave up on " + levelName(playing_) + " after " + std::to_string(failuresInARow_) +
                        " failures in a row");
    }
    // Passing an earlier level leaves the target alone; it only helps to open the way there.
    if (playing_ == target_ && current_.passed && !advanceTarget()) finished_ = true;
    return true;
}

// Steps to the next level, from level 20 of a map to level 1 of the next. After the last level it
// starts the range again until the requested runs are used up, and then returns false with target_
// unchanged.
bool Player::advanceTarget() {
    if (target_ == o_.to) {
        if (run_ >= o_.runs) return false;
        ++run_;
        target_ = o_.from;
    } else if (++target_.level > GameConfig::kLevelsPerMap) {
        target_ = {target_.map + 1, 1};
    }
    return true;
}

namespace {

// CPU time of the whole process, all threads together, so it can exceed the wall time.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

}  // namespace

int Player::run(const std::function<void(const LevelResult&)>& onLevel) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    auto& sm = engine::SceneManager::instance();
    bool ok = true;
    // idle counts frames in a row without a settled scene and goes back to 0 as soon as one is
    // found; after about 10 simulated seconds the run fails.
    for (int idle = 0; ok && !finished_ && !stopped_;) {
        engine::Scene* scene = sm.getRunningScene();
        if (!scene || sm.isInTransition()) {
            ok = frames(1) && ++idle < 600 ? true : fail("no screen is running");
            continue;
        }
        idle = 0;
        if (dynamic_cast<HelloWorld*>(scene))
            ok = onTitle();
        else if (dynamic_cast<SelectMapScene*>(scene))
            ok = onMap();
        else if (dynamic_cast<AttributeScene*>(scene))
            ok = onAttributes();
        else if (dynamic_cast<SelectLevelScene*>(scene))
            ok = onLevels();
        else if (dynamic_cast<StateLevelScene*>(scene))
            ok = onBriefing();
        else if (dynamic_cast<FizzwingScene*>(scene))
            ok = onGameplay();
        else if (dynamic_cast<SummaryScene*>(scene))
            ok = onSummary(onLevel);
        else
            ok = fail("the player does not know the screen " + screenName(scene));
    }
    stats_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    stats_.cpuSeconds = processCpuSeconds() - cpuStart;
    // Tested first, because a stop makes the handlers return false and may leave a message in
    // error_ that is not the real reason.
    if (stopped_) return 130;
    return ok && error_.empty() ? 0 : 1;
}

}  // namespace autoplay

namespace autoplay {

// Gives an empty string when no scene is running, which also keeps screenName() from dereferencing
// null.
std::string runningScreen() {
    engine::Scene* scene = engine::SceneManager::instance().getRunningScene();
    return scene ? screenName(scene) : std::string();
}

}  // namespace autoplay
