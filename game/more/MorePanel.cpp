/*
 * Shows a panel over the map screen with two faces, one for the daily lake and settings, the other
 * for statistics, of which one is visible at a time. Everything is built once, hidden, with empty
 * holders for the figures. Opening the panel or switching to statistics runs a refresh that reads
 * the stores and fills those holders. A scheduled callback adds the search's figure if it turns up
 * later.
 */
#include "more/MorePanel.h"

#include "engine/input/panel_guard.h"
#include "engine/platform.h"
#include "engine/store/settings_store.h"
#include "hint/Hint.h"
#include "more/DailyLake.h"
#include "more/MoreUi.h"
#include "more/Stats.h"
#include "scenes/ProgressUi.h"

using namespace engine;
using moreui::Digits;
using moreui::Label;

namespace {

constexpr int kZ = 300;  // above the map screen's lock message (102)
constexpr Vec2 kCentre{320, 580};

void click() {
    engine::audio().playEffect("sounds/click2.mp3");
}

// Nothing is cached here: the setting is read from the store on each call.
bool idleHintStored() {
    return hint::idleHintOn(engine::settings());
}
void storeIdleHint(bool on) {
    hint::setIdleHintOn(engine::settings(), on);
}

}  // namespace

// A panel whose init fails is deleted by hand, since it has not yet been handed to the autorelease
// pool. After that the scene holds it as a child, and callers get a plain pointer they do not own.
MorePanel* MorePanel::createIn(Node* scene) {
    auto* p = new MorePanel();
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    scene->addChild(p, kZ);
    // The whole screen is the panel's box: while it is shown, every touch its buttons leave stops here.
    p->setContentSize({640, 1136});
    engine::swallowTouchesWithin(p);
    p->buildPanel();
    p->buildStats();
    p->setVisible(false);
    // The search's figure may be found a while after the panel opened (the host searches aside).
    p->schedule(
        [p](float) {
            // Runs only while the panel is open and its figure is still hidden. Showing the holder
            // ends the lookups until a refresh hides it again.
            if (p->isVisible() && !p->searchHolder->isVisible()) {
                if (std::optional<int> found = daily::searchBest(engine::settings(), daily::today())) {
                    moreui::number(p->searchHolder, *found, Digits::Small);
                    p->searchHolder->setVisible(true);
                }
            }
        },
        "searchFigure");
    return p;
}

void MorePanel::buildPanel() {
    using progressui::addButton;
    panel = progressui::addSprite(this, moreui::kImage, {0, 0, 600, 760}, kCentre, 0);
    addButton(panel, moreui::kImage, {0, 1000, 360, 96}, {360, 1000, 360, 96}, {300, 600}, 1,
              [this](MenuItem* i) { menuCallbackDaily(i); });
    dateHolder = moreui::holder(panel, {300, 530});
    moreui::label(panel, Label::TodaysBest, 50, 470);
    bestHolder = moreui::holder(panel, {470, 470});
    moreui::label(panel, Label::DaysInARow, 50, 420);
    streakHolder = moreui::holder(panel, {470, 420});
    moreui::label(panel, Label::SearchFound, 50, 370);
    searchHolder = moreui::holder(panel, {470, 370});
    addButton(panel, moreui::kImage, {0, 1096, 360, 96}, {360, 1096, 360, 96}, {300, 270}, 1,
              [this](MenuItem* i) { menuCallbackStatistics(i); });
    // The off and on buttons share one spot and one callback. Exactly one may be visible, which
    // refresh and the callback see to.
    hintsOff = addButton(panel, moreui::kImage, {0, 1192, 360, 96}, {360, 1192, 360, 96}, {300, 165}, 1,
                         [this](MenuItem* i) { menuCallbackHints(i); });
    hintsOn = addButton(panel, moreui::kImage, {0, 1288, 360, 96}, {360, 1288, 360, 96}, {300, 165}, 1,
                        [this](MenuItem* i) { menuCallbackHints(i); });
    addButton(panel, moreui::kImage, {720, 1000, 200, 80}, {720, 1080, 200, 80}, {300, 60}, 1,
              [this](MenuItem* i) { menuCallbackClose(i); });
}

void MorePanel::buildStats() {
    // One layer above the main face and hidden at first.
    statsPanel = progressui::addSprite(this, moreui::kImage, {600, 0, 600, 1000}, {320, 568}, 1);
    statsPanel->setVisible(false);
    Node* s = statsPanel;
    // A few big figures...
    moreui::label(s, Label::LevelsPlayed, 40, 880);
    bigFigures_[0] = moreui::holder(s, {150, 834});
    moreui::label(s, Label::BestLevelScore, 330, 880);
    bigFigures_[1] = moreui::holder(s, {440, 834});
    moreui::label(s, Label::LargestGroup, 40, 782);
    bigFigures_[2] = moreui::holder(s, {110, 736});
    for (int c = 0; c < 5; ++c) {
        // Five colour names lie on top of each other, and refresh shows the one that matches the
        // largest group. Label(Label::Yellow + c) relies on the five colour labels being
        // consecutive and in the order of the colour indices.
        largestColour_[c] = moreui::label(s, Label(Label::Yellow + c), 170, 736);
        largestColour_[c]->setVisible(false);
    }
    moreui::label(s, Label::TimePlayed, 330, 782);
    bigFigures_[3] = moreui::holder(s, {440, 736});
    // ...and the rest in rows: per map, per colour, and the counts.
    const float cols[3] = {310, 410, 510};
    moreui::label(s, Label::Map, 40, 676);
    moreui::label(s, Label::Played, cols[0] - 45, 676);
    moreui::label(s, Label::Passed, cols[1] - 45, 676);
    moreui::label(s, Label::Failed, cols[2] - 45, 676);
    for (int m = 0; m < 5; ++m) {
        // Rows go down by 34: map 1 is at y 640 and map 5 at 640 - 4 * 34 = 504, clear of the
        // colour heading at 460.
        const float y = 640.f - 34.f * float(m);
        moreui::label(s, Label::Map, 40, y);
        moreui::number(moreui::holder(s, {130, y}), m + 1, Digits::Small);
        for (int k = 0; k < 3; ++k) mapRows_[m][k] = moreui::holder(s, {cols[k], y});
    }
    moreui::label(s, Label::Colour, 40, 460);
    moreui::label(s, Label::Popped, cols[0] - 45, 460);
    moreui::label(s, Label::Skills, cols[1] - 45, 460);
    for (int c = 0; c < 5; ++c) {
        const float y = 424.f - 34.f * float(c);
        moreui::label(s, Label(Label::Yellow + c), 40, y);
        for (int k = 0; k < 2; ++k) colourRows_[c][k] = moreui::holder(s, {cols[k], y});
    }
    // The order must match the array of values in refresh, because label and figure are paired by
    // index alone.
    const Label others[5] = {Label::Bombs, Label::RecolourItems, Label::ClearBoards, Label::DailyLakes,
                             Label::LongestStreak};
    for (int i = 0; i < 5; ++i) {
        // Two columns, filled left to right: entry 0 is at (40, 236), entry 3 at (310, 196), and
        // entry 4 stands alone at (40, 156).
        const float x = i % 2 == 0 ? 40.f : 310.f, y = 236.f - 40.f * float(i / 2);
        moreui::label(s, others[i], x, y);
        otherRows_[i] = moreui::holder(s, {x + 230.f, y});
    }
    progressui::addButton(s, moreui::kImage, {920, 1000, 200, 80}, {920, 1080, 200, 80}, {300, 60}, 1,
                          [this](MenuItem* i) { menuCallbackCloseStatistics(i); });
}

void MorePanel::refresh() {
    SettingsStore& store = engine::settings();
    const daily::Day today = daily::today();
    moreui::date(dateHolder, today.year, today.month, today.day, Digits::Small);
    const daily::Standing st = daily::standing(store, today);
    moreui::number(bestHolder, st.best, Digits::Small);
    moreui::number(streakHolder, st.streak, Digits::Small);
    const std::optional<int> found = daily::searchBest(store, today);
    // The holder's visibility doubles as the "figure known" flag that the scheduled callback
    // tests, so it must be cleared when there is no figure.
    searchHolder->setVisible(found.has_value());
    if (found) moreui::number(searchHolder, *found, Digits::Small);
    const bool on = idleHintStored();
    hintsOn->setVisible(on);
    hintsOff->setVisible(!on);

    const stats::Stats s = stats::load(store);
    // Summed in a wider type than the per-map counts, so five large counts cannot overflow the
    // total.
    long long played = 0;
    for (int v : s.played) played += v;
    moreui::number(bigFigures_[0], played, Digits::Big);
    moreui::number(bigFigures_[1], s.bestLevelScore, Digits::Big);
    moreui::number(bigFigures_[2], s.largestGroup, Digits::Big);
    // When the stored colour is none of 0 to 4, all five names stay hidden.
    for (int c = 0; c < 5; ++c) largestColour_[c]->setVisible(s.largestGroupColour == c);
    // Whole minutes, rounded down: 3599 seconds shows as 59.
    moreui::number(bigFigures_[3], s.secondsPlayed / 60, Digits::Big);
    for (size_t m = 0; m < 5; ++m) {
        moreui::number(mapRows_[m][0], s.played[m], Digits::Small);
        moreui::number(mapRows_[m][1], s.passed[m], Digits::Small);
        moreui::number(mapRows_[m][2], s.failed[m], Digits::Small);
    }
    for (size_t c = 0; c < 5; ++c) {
        moreui::number(colourRows_[c][0], s.popped[c], Digits::Small);
        moreui::number(colourRows_[c][1], s.skills[c], Digits::Small);
    }
    const int others[5] = {s.bombs, s.itemsUsed, s.clearedRounds, s.dailyPlayed, s.longestStreak};
    for (int i = 0; i < 5; ++i) moreui::number(otherRows_[i], others[i], Digits::Small);
}

void MorePanel::open() {
    refresh();
    // Each opening starts on the main face, even if the panel was last closed from the statistics.
    panel->setVisible(true);
    statsPanel->setVisible(false);
    setVisible(true);
}

void MorePanel::close() {
    setVisible(false);
}

bool MorePanel::isOpen() const {
    return isVisible();
}

bool MorePanel::statsShown() const {
    // Both flags are needed: close hides only the whole panel, so the statistics face can keep its
    // own flag set while nothing is on screen.
    return isVisible() && statsPanel->isVisible();
}

void MorePanel::menuCallbackDaily(MenuItem*) {
    click();
    // The gameplay scene takes the place of the current screen, so the panel is not closed first.
    daily::start(daily::today());
}

void MorePanel::menuCallbackStatistics(MenuItem*) {
    click();
    // Figures are read again here, since the panel may have been open for a while.
    refresh();
    panel->setVisible(false);
    statsPanel->setVisible(true);
}

void MorePanel::menuCallbackHints(MenuItem*) {
    click();
    storeIdleHint(!idleHintStored());
    // Read back from the store instead of assumed, so the visible button reflects what was
    // actually kept.
    const bool on = idleHintStored();
    hintsOn->setVisible(on);
    hintsOff->setVisible(!on);
}

void MorePanel::menuCallbackClose(MenuItem*) {
    click();
    close();
}

void MorePanel::menuCallbackCloseStatistics(MenuItem*) {
    click();
    statsPanel->setVisible(false);
    panel->setVisible(true);
}
