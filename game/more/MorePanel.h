// The map screen's More panel (daily lake, statistics, the hints switch) and its statistics view.
// Both sit over the map screen and take every touch while shown; closing them leaves the map screen
// as it was.
#pragma once

#include "engine/core/sprite.h"
#include "engine/input/menu.h"

class MorePanel : public engine::Node {
  public:
    /// Added to `scene` hidden, above everything the map screen shows.
    static MorePanel* createIn(engine::Node* scene);

    void open();
    void close();
    bool isOpen() const;
    bool statsShown() const;

    void menuCallbackDaily(engine::MenuItem* item);
    void menuCallbackStatistics(engine::MenuItem* item);
    void menuCallbackHints(engine::MenuItem* item);
    void menuCallbackClose(engine::MenuItem* item);
    void menuCallbackCloseStatistics(engine::MenuItem* item);

    /// Redraws today's figures and the statistics from the store.
    void refresh();

    engine::Sprite* panel = nullptr;
    engine::Sprite* statsPanel = nullptr;
    engine::Menu* hintsOff = nullptr;
    engine::Menu* hintsOn = nullptr;
    engine::Node* bestHolder = nullptr;
    engine::Node* streakHolder = nullptr;
    engine::Node* searchHolder = nullptr;
    engine::Node* dateHolder = nullptr;

  private:
    void buildPanel();
    void buildStats();
    // Statistics figures, redrawn by refresh().
    engine::Node* bigFigures_[4] = {};
    engine::Sprite* largestColour_[5] = {};
    engine::Node* mapRows_[5][3] = {};
    engine::Node* colourRows_[5][2] = {};
    engine::Node* otherRows_[5] = {};
};
