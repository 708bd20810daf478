// One engine frame of a busy screen: 1 000 sprites, 300 of them looping moves and fades, 110 moved by
// a per-frame function, drawn on the null renderer. Reported as time per SceneManager::runFrame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/actions/actions.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/director/scene_manager.h"
#include "engine/render/null_renderer.h"

namespace {

using namespace engine;

// Sprite indexes split in this order: 0 to 299 run actions, 300 to 409 are moved by the scheduled
// function, and 410 to 999 stand still.
constexpr int kSprites = 1000, kAnimated = 300, kScripted = 110;

void BM_EngineFrame(benchmark::State& state) {
    SceneManager& sm = SceneManager::instance();
    sm.reset();
    NullRenderer renderer;
    sm.setRenderer(&renderer);
    Scene* scene = Scene::create();
    sm.runWithScene(scene);
    sm.runFrame(1.0 / 60);

    // A few sheets, as a board screen has, so texture switches happen.
    std::vector<Ptr<Texture>> sheets;
    // All four textures share one path but are separate objects. Sprites take them by i % 4 and
    // their order by i % 3, so even within one order value the sheet changes from sprite to
    // sprite: 0, 3, 6, 9 use sheets 0, 3, 2, 1.
    for (int t = 0; t < 4; ++t)
        sheets.emplace_back(
            Texture::createWithPixels("bench/sheet.png", 64, 64, std::vector<uint8_t>(64 * 64 * 4)));
    std::vector<Sprite*> scripted;
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s =
            Sprite::createWithTexture(sheets[size_t(i % 4)].get(), Rect(float(i % 2) * 32, 0, 32, 32));
        s->setPosition(float(i % 20) * 32 + 16, float(i / 20) * 22 + 16);
        scene->addChild(s, i % 3);
        if (i < kAnimated) {
            // The two moves cancel out and FadeIn undoes the fade to 80, so a sprite does not
            // drift however many iterations run. One round lasts 1.4 s.
            s->runAction(RepeatForever::create(Sequence::create({
                MoveBy::create(0.4, {12, 0}),
                FadeTo::create(0.3, 80),
                MoveBy::create(0.4, {-12, 0}),
                FadeIn::create(0.3),
            })));
        } else if (i < kAnimated + kScripted) {
            scripted.push_back(s);
        }
    }
    int frame = 0;
    scene->schedule(
        [&](float) {
            // Each scripted sprite climbs one unit a frame and wraps from 1099 to 0; neighbours in
            // the list start 7 apart. The function holds frame and scripted by reference, so it
            // must not run once this benchmark has returned.
            ++frame;
            for (size_t k = 0; k < scripted.size(); ++k) {
                Sprite* s = scripted[k];
                s->setPosition(s->getPositionX(), float((frame + int(k) * 7) % 1100));
            }
        },
        "updateGame");
    // 120 frames are 2 s, more than one 1.4 s round, so every step of the looping sequence has run
    // before timing starts.
    for (int warm = 0; warm < 120; ++warm) sm.runFrame(1.0 / 60);

    for (auto _ : state) sm.runFrame(1.0 / 60);

    state.counters["quads"] = double(renderer.quadsLastFrame());
    state.counters["switches"] = double(renderer.textureSwitchesLastFrame());
    state.counters["actions"] = double(ActionManager::instance().runningCount());
    sm.reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
