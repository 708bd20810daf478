// The title screen drawn by the SDL software renderer into an offscreen surface of a window's size
// (default 519 x 921, the window on a 1024-pixel-high display), frame after frame as its rays turn:
// the median, minimum and maximum time of a drawn frame. The window's own figure (with presenting)
// comes from `lakeshine --window --stats`; this one isolates the drawing.
//   bench_title_frame [WIDTH HEIGHT [FRAMES]]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/director/scene_manager.h"
#include "engine/render/sdl_renderer.h"
#include "headless.h"

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 519, height = argc > 2 ? std::atoi(argv[2]) : 921;
    const int count = argc > 3 ? std::max(10, std::atoi(argv[3])) : 300;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "title_frame: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<double> ms;
    unsigned long long quads = 0, culled = 0, calls = 0;
    {
        autoplay::HeadlessGame game({.seed = 1});
        if (!game.launch()) return 1;
        auto& sm = engine::SceneManager::instance();
        auto sdl = engine::SdlRenderer::createOffscreen(width, height);
        if (!sdl) {
            std::fprintf(stderr, "title_frame: no offscreen surface of %dx%d\n", width, height);
            return 1;
        }
        sdl->setView(sm.getView());
        for (int i = 0; i <= count; ++i) {
            game.frames(1);
            auto t = std::chrono::steady_clock::now();
            sdl->beginFrame();
            if (engine::Scene* scene = sm.getRunningScene()) scene->visit(*sdl, engine::Affine{});
            sdl->endFrame();
            // The first frame decodes and uploads the pictures: start-up, not a frame's cost.
            if (i > 0)
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
        }
        quads = sdl->lastFrame().quads;
        culled = sdl->lastFrame().culled;
        calls = sdl->lastFrame().batches;
    }
    SDL_Quit();
    std::sort(ms.begin(), ms.end());
    std::printf(
        "title, SDL software renderer, %dx%d offscreen, %zu frames: median %.2f ms, min %.2f, max %.2f "
        "(%llu quads, %llu cover nothing, %llu draw calls)\n",
        width, height, ms.size(), ms[ms.size() / 2], ms.front(), ms.back(), quads, culled, calls);
    return 0;
}
