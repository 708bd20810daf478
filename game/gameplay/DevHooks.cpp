// Test and playtest hooks: open a level's board directly, lay out a board from a grid.
#include "app/DevHooks.h"

#include "board/WorldElement.h"
#include "engine/director/scene_manager.h"
#include "gameplay/FizzwingScene.h"
#include "state/GameConfig.h"

// Maps and levels count from 1. Both are stored before the scene is made, and stay stored when
// createScene fails and the result is false.
bool devhooks::openLevel(int map, int level) {
    GameConfig* cfg = GameConfig::getSingletonPtr();
    if (!cfg || map < 1 || map > GameConfig::kMaps || level < 1 || level > GameConfig::kLevelsPerMap)
        return false;
    cfg->setCurrBigLevel(map);
    cfg->setCurrLevel(level);
    engine::Scene* scene = FizzwingScene::createScene();
    if (!scene) return false;
    auto& manager = engine::SceneManager::instance();
    // Replacing needs a running scene; the first one has to be started instead.
    if (manager.getRunningScene())
        manager.replaceScene(scene);
    else
        manager.runWithScene(scene);
    return true;
}

bool devhooks::setNextBoard(const Grid& grid) {
    // The layout is kept only while a gameplay scene exists, and takes effect at the next
    // AddTarget.
    if (!FizzwingScene::instance()) return false;
    WorldElement::Layout layout;
    for (size_t r = 0; r < layout.size(); ++r)
        for (size_t c = 0; c < layout[r].size(); ++c) layout[r][c] = grid[r][c];
    WorldElement::setPendingLayout(layout);
    return true;
}
