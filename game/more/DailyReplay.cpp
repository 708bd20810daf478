/*
 * Plays a recorded daily lake through a freshly launched game and compares the final score with
 * the claimed one. It presets the player's skills, items and gold, sizes the view to the record's
 * frame, starts the day's lake, then steps the scene manager frame by frame, feeding in touches at
 * their recorded frames. The loop ends once a result appears or the frame limit runs out. The
 * process-wide default frame is put back before the verdict is returned.
 */
#include "more/DailyReplay.h"

#include <map>

#include "app/AppDelegate.h"
#include "app/NullBackends.h"
#include "engine/director/render_view.h"
#include "engine/director/scene_manager.h"

namespace daily {

namespace {
constexpr double kFrame = 1.0 / 60.0;
// After the last touch the level must end within this many frames (the longest round end with
// its bonus and banner is well under 20 s).
constexpr int kGraceFrames = 60 * 60;
}  // namespace

Verdict replay(const Record& r) {
    Verdict v;
    const std::map<std::string, int> preset = {
        {"is_existed", 1},
        {"yellow_level_count", r.skills[0]},
        {"red_level_count", r.skills[1]},
        {"blue_level_count", r.skills[2]},
        {"green_level_count", r.skills[3]},
        {"white_level_count", r.skills[4]},
        {"fizzwing_count", r.items},
        {"money", r.money},
    };
    NullBackends backends(preset);
    auto& sm = engine::SceneManager::instance();
    const engine::Size frame{float(r.frameWidth), float(r.frameHeight)};
    const engine::Size savedDefault = engine::RenderView::defaultFrame();
    engine::RenderView::setDefaultFrame(frame);
    sm.setView(engine::RenderView::create("lakeshine", frame));
    {
        AppDelegate app;
        (void)app.surfaceAttributes();
        if (!app.didFinishLaunching()) {
            v.why = "the game did not start";
        } else {
            sm.runFrame(kFrame);
            if (!start(r.day)) v.why = "the daily lake did not start";
        }
        if (v.why.empty()) {
            // Touch frames count from the lake's first gameplay frame while n counts from the
            // start of this loop, hence the extra 600. With the last touch at frame 1200 the limit
            // is 1200 + 3600 + 600 = 5400 steps.
            const int lastTouch = r.touches.empty() ? 0 : r.touches.back().frame;
            size_t next = 0;
            for (long n = 0; n < long(lastTouch) + kGraceFrames + 600 && !lastResult(); ++n) {
                // The number of the frame that runFrame is about to run, or -1 before gameplay has
                // begun, which holds every touch back. After frame 41 it is 42, so touches marked
                // 42 go in just before that frame runs.
                const long upcoming = framesSinceStart() >= 0 ? framesSinceStart() + 1 : -1;
                while (upcoming >= 0 && next < r.touches.size() && r.touches[next].frame <= upcoming) {
                    const Touch& t = r.touches[next++];
                    const engine::Vec2 p{t.x, t.y};
                    switch (t.phase) {
                        case 0:
                            sm.touchBegan(t.id, p);
                            break;
                        case 1:
                            sm.touchMoved(t.id, p);
                            break;
                        case 2:
                            sm.touchEnded(t.id, p);
                            break;
                        default:
                            sm.touchCancelled(t.id, p);
                            break;
                    }
                }
                sm.runFrame(kFrame);
            }
            if (std::optional<Result> res = lastResult()) {
                v.replayedScore = res->score;
                // An equal score is not enough: a run that ended before all its touches were used
                // is refused too.
                v.verified = res->score == r.score && next == r.touches.size();
                if (!v.verified)
                    v.why = "the replay scores " + std::to_string(res->score) + ", the record claims " +
                            std::to_string(r.score);
            } else {
                v.why = "the replayed level did not end";
            }
        }
        // Still inside the block, so the scene manager is reset while the app object exists.
        sm.reset();
    }
    engine::RenderView::setDefaultFrame(savedDefault);
    return v;
}

}  // namespace daily
