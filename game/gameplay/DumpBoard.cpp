// The board view of the host's dump while a gameplay scene is on the scene stack.
#include <algorithm>

#include "app/DumpViews.h"
#include "engine/director/scene_manager.h"
#include "gameplay/DumpMissions.h"
#include "gameplay/FizzwingScene.h"
#include "state/GameConfig.h"

nlohmann::json inspect::board() {
    const FizzwingScene* scene = FizzwingScene::instance();
    if (!scene) return nullptr;
    auto stack = engine::SceneManager::instance().sceneStack();
    // An instance can exist without being on the stack; it then counts as no board, and the view
    // is null.
    if (std::find(stack.begin(), stack.end(), scene) == stack.end()) return nullptr;

    nlohmann::json grid = nlohmann::json::array();
    // Row 0 is the bottom of the board, so the dump lists rows from the bottom up, with -1 for an
    // empty cell.
    for (int r = 0; r < FizzwingScene::kRows; ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int c = 0; c < FizzwingScene::kColumns; ++c) row.push_back(scene->colourAt(r, c));
        grid.push_back(std::move(row));
    }
    const GameConfig* cfg = GameConfig::getSingletonPtr();
    nlohmann::json view = {
        {"grid", std::move(grid)},
        {"ducks", scene->liveDucks().size()},
        {"score", cfg ? cfg->curTotalScore : 0},
        {"round", cfg ? cfg->smallLevel : 0},
        {"target", scene->round().currentTarget},
        {"selection", scene->round().selectionCount},
        {"active", scene->round().boardActive},
        {"busy", scene->isBoardBusy()},
        {"ending", scene->round().roundEnding()},
    };
    // Stays null while no hint is shown; otherwise it is a list of [row, column] pairs.
    nlohmann::json hint = nullptr;
    if (!scene->shownHint().empty()) {
        hint = nlohmann::json::array();
        for (auto [r, c] : scene->shownHint()) hint.push_back({r, c});
    }
    view["hint"] = std::move(hint);
    // Merged into the top level, where an equal key would replace one above, so the names on both
    // sides must stay different.
    view.update(inspectMissionsAndRolling());
    return view;
}
