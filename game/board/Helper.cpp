/*
 * Asks the scene manager for the window size at each call and keeps no copy.
 */
#include "board/Helper.h"

#include "engine/director/scene_manager.h"

engine::Size Helper::screenSize() {
    return engine::SceneManager::instance().getWinSize();
}
