// The busiest frame: the end of a round (ducks blinking and popping for the bonus, their effects and
// popups, the rolling score). Plays map 1 level 1 headless and measures every frame of its first
// round's end: the whole frame on the null renderer (logic, no drawing cost), and the same scene drawn
// by the SDL renderer into a 640 x 1136 offscreen surface (software), with the quads, texture
// switches and draw calls of the frame; and a resting board (a round with a group selected) drawn by
// the same renderer, with its texture switches in drawing order and after batching. The software
// renderer batches cautiously (its copies round to whole pixels, so quads a pixel apart count as
// overlapping); a GPU renderer's figure comes from `lakeshine --window --renderer opengl --stats`.
// Prints one line per figure.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/director/scene_manager.h"
#include "engine/render/sdl_renderer.h"
#include "headless.h"
#include "player.h"

namespace {

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

struct Frame {
    double logicMs = 0, drawMs = 0;
    unsigned long long quads = 0, switches = 0, batches = 0, culled = 0, batchedSwitches = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const int seed = argc > 1 ? std::atoi(argv[1]) : 7;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "busiest_frame: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<Frame> frames;
    Frame resting;
    bool restingSeen = false;
    {
        autoplay::HeadlessGame game({.seed = uint32_t(seed)});
        if (!game.launch()) return 1;
        auto& sm = engine::SceneManager::instance();
        std::unique_ptr<engine::SdlRenderer> sdl = engine::SdlRenderer::createOffscreen(640, 1136);
        if (!sdl) {
            std::fprintf(stderr, "busiest_frame: no offscreen surface: %s\n", SDL_GetError());
            return 1;
        }
        sdl->setView(sm.getView());
        auto draw = [&] {
            sdl->beginFrame();
            if (engine::Scene* scene = sm.getRunningScene()) scene->visit(*sdl, engine::Affine{});
            sdl->endFrame();
        };

        autoplay::PlayerOptions o;
        o.from = o.to = {1, 1};
        o.maxLevels = 1;
        o.buySkills = false;
        o.onStop = [&](const std::string& stop) {
            if (stop == "round-selection" && !restingSeen) {
                restingSeen = true;
                draw();  // uploads
                sm.runFrame(1.0 / 60.0);
                resting.quads = game.renderer().quadsLastFrame();
                resting.switches = game.renderer().textureSwitchesLastFrame();
                draw();
                resting.culled = sdl->lastFrame().culled;
                resting.batchedSwitches = sdl->lastFrame().switches;
                resting.batches = sdl->lastFrame().batches;
                return;
            }
            if (stop != "round-end" || !frames.empty()) return;
            draw();                          // uploads the textures already in use
            for (int i = 0; i < 390; ++i) {  // the 6.5 s until the next round
                Frame f;
                auto t = std::chrono::steady_clock::now();
                sm.runFrame(1.0 / 60.0);
                f.logicMs = msSince(t);
                f.quads = game.renderer().quadsLastFrame();
                f.switches = game.renderer().textureSwitchesLastFrame();
                t = std::chrono::steady_clock::now();
                draw();
                f.drawMs = msSince(t);
                f.batches = sdl->batchesLastFrame();
                f.culled = sdl->lastFrame().culled;
                f.batchedSwitches = sdl->lastFrame().switches;
                frames.push_back(f);
            }
        };
        autoplay::Player player(game, o);
        if (player.run(nullptr) != 0) {
            std::fprintf(stderr, "busiest_frame: %s\n", player.error().c_str());
            return 1;
        }
    }
    SDL_Quit();
    if (frames.empty()) {
        std::fprintf(stderr, "busiest_frame: the round never ended\n");
        return 1;
    }
    const auto logic = std::max_element(frames.begin(), frames.end(),
                                        [](const Frame& a, const Frame& b) { return a.logicMs < b.logicMs; });
    const auto drawn = std::max_element(frames.begin(), frames.end(),
                                        [](const Frame& a, const Frame& b) { return a.drawMs < b.drawMs; });
    const auto busiest = std::max_element(frames.begin(), frames.end(),
                                          [](const Frame& a, const Frame& b) { return a.quads < b.quads; });
    std::vector<double> l, d;
    for (const Frame& f : frames) l.push_back(f.logicMs), d.push_back(f.drawMs);
    std::nth_element(l.begin(), l.begin() + long(l.size() / 2), l.end());
    std::nth_element(d.begin(), d.begin() + long(d.size() / 2), d.end());
    std::printf("round end, %zu frames measured\n", frames.size());
    // The targets are for the slowest frame: that is the one a player would feel as a hitch.
    auto verdict = [](double ms, double target) { return ms <= target ? "within target" : "OVER TARGET"; };
    std::printf(
        "logic on the null renderer: slowest frame %.3f ms (%llu quads), median %.3f ms (target <= 0.5 ms: "
        "%s)\n",
        logic->logicMs, logic->quads, l[l.size() / 2], verdict(logic->logicMs, 0.5));
    std::printf(
        "SDL software renderer, 640x1136 offscreen: slowest frame %.3f ms (%llu quads, %llu draw calls), "
        "median %.3f ms (target <= 8 ms: %s)\n",
        drawn->drawMs, drawn->quads, drawn->batches, d[d.size() / 2], verdict(drawn->drawMs, 8.0));
    std::printf(
        "busiest frame: %llu quads (%llu cover nothing), %llu texture switches in drawing order, %llu "
        "drawn, %llu draw calls; logic %.3f ms, drawn %.3f ms\n",
        busiest->quads, busiest->culled, busiest->switches, busiest->batchedSwitches, busiest->batches,
        busiest->logicMs, busiest->drawMs);
    if (restingSeen)
        std::printf(
            "resting board with a selection: %llu quads (%llu cover nothing), %llu texture switches in "
            "drawing "
            "order, %llu drawn (target <= 15), %llu draw calls\n",
            resting.quads, resting.culled, resting.switches, resting.batchedSwitches, resting.batches);
    return 0;
}
