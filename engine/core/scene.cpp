/*
 * Creates autoreleased scenes whose content size is the window size, read once at init.
 */
#include "engine/core/scene.h"

#include "engine/director/scene_manager.h"

namespace engine {

Scene* Scene::create() {
    return makeAutoreleased<Scene>([](Scene* s) { return s->init(); });
}

bool Scene::init() {
    setContentSize(SceneManager::instance().getWinSize());
    return true;
}

}  // namespace engine
