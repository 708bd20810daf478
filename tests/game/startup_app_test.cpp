// Start-up, the screen profile and the title scene, through the real application object.
#include <gtest/gtest.h>

#include <set>

#include "app/AppDelegate.h"
#include "app/HelloWorld.h"
#include "engine/input/menu.h"
#include "harness.h"
#include "scenes/SelectMapScene.h"
#include "scenes/SystemSettingScene.h"

namespace {

// The engine's single scene manager, reached directly and not through the harness. A view set on
// it before h.launch() is the one the application finds when it starts.
engine::SceneManager& director() {
    return engine::SceneManager::instance();
}

// Adds one for each PlayMusic entry in the audio log since it was last cleared. A launch that
// starts the title music counts too, so tests either clear the log first or compare two counts.
int musicStarts(GameHarness& h) {
    int n = 0;
    for (const auto& c : h.audio().calls()) n += c.kind == engine::AudioCall::PlayMusic;
    return n;
}

// Finds the turning rays by picture and cell. Callers index the result as ray k with a start angle
// of 15 * k degrees, so they depend on the order in which the sprites come back; the layout test
// checks that order.
std::vector<engine::Sprite*> rays(engine::Node* scene) {
    return harness::spritesOf(scene, "image/login2.png", {0, 0, 54, 640});
}

}  // namespace

// The ratio has to match exactly, with no tolerance and no swapping of sides. 1080 x 2340, 720 x
// 1560 and 360 x 780 all reduce to 6:13 and give 2, while a height of 2339 or 2341 gives 1, the
// result when no row matches. 2340 x 1080 gives 1 as well.
TEST(StartupProfile, FramesAreClassifiedByExactAspectInTableOrder) {
    struct Case {
        float w, h;
        int profile;
    };
    const Case cases[] = {
        // One frame per row of the table, in its order.
        {1176, 2400, 3},
        {1080, 2220, 3},
        {1080, 2340, 2},
        {1080, 2316, 4},
        {1080, 2310, 4},
        {1080, 2440, 5},
        {1080, 2400, 5},
        {1080, 2280, 6},
        {1080, 2256, 6},
        {1080, 2248, 6},
        {1080, 2244, 6},
        {1080, 2520, 7},
        // Scaled frames of the same ratios.
        {720, 1560, 2},
        {540, 1170, 2},
        {360, 780, 2},
        {588, 1200, 3},
        {720, 1600, 5},
        {1440, 3200, 5},
        {1440, 3120, 2},
        {720, 1680, 7},
        // No exact ratio, 16:9 and 4:3, landscape, the design size itself.
        {1080, 2339, 1},
        {1080, 2341, 1},
        {1080, 1920, 1},
        {720, 1280, 1},
        {1536, 2048, 1},
        {2340, 1080, 1},
        {2400, 1080, 1},
        {640, 1136, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppDelegate::classifyScreenProfile(c.w, c.h), c.profile) << c.w << " x " << c.h;
}

TEST(StartupLaunch, FreshStoreOpensTheTitleSceneWithItsMusicAndTheFirstRunState) {
    // With default options the constructor launches the game, so the title is already running here
    // and no explicit launch is needed.
    GameHarness h;
    ASSERT_NE(h.runningAs<HelloWorld>(), nullptr);
    EXPECT_EQ(h.audio().currentMusic(), "sounds/bg.mp3");
    EXPECT_TRUE(h.audio().musicLoops());
    EXPECT_TRUE(h.audio().isBackgroundMusicPlaying());
    EXPECT_EQ(h.config().money, 8000);
    EXPECT_EQ(h.config().fizzwingCount, 10);
    EXPECT_EQ(h.config().bigLevelPassCount, 1);
    EXPECT_EQ(h.config().screenProfile, 1);
}

TEST(StartupLaunch, SetsUpTheViewAndTheFrameLoop) {
    GameHarness::Options o;
    o.frame = {1080, 2340};
    GameHarness h(o);
    engine::RenderView* view = director().getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->name(), "lakeshine");
    EXPECT_EQ(view->getFrameSize(), engine::Size(1080, 2340));
    // The frame is 1.6875 times the design width but about 2.06 times the design height, so the
    // width decides the scale expected below.
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(640, 1136));
    // Show-all: one factor, the smaller of the two.
    EXPECT_FLOAT_EQ(view->scale(), 1080.f / 640.f);
    EXPECT_FALSE(director().displayStats());
    // The interval is a float quotient widened to double. Dividing in double would give a slightly
    // different number and fail this exact comparison; the next line pins the same float as a
    // literal.
    EXPECT_EQ(director().getAnimationInterval(), double(1.0f / 60));
    EXPECT_EQ(director().getAnimationInterval(), double(0.016666668f));
    EXPECT_EQ(director().getContentScaleFactor(), 1.0f);
    EXPECT_EQ(h.config().screenProfile, 2);
    engine::SurfaceAttributes a = h.app().surfaceAttributes();
    // Only the sum of the four channels is fixed, so another split of the 32 bits would pass too.
    EXPECT_EQ(a.red + a.green + a.blue + a.alpha, 32);
    EXPECT_EQ(a.depth, 24);
    EXPECT_EQ(a.stencil, 8);
    EXPECT_EQ(a.multisamples, 0);
}

TEST(StartupLaunch, ReusesAViewTheHostAlreadyMadeAndClassifiesItsFrame) {
    GameHarness::Options o;
    // Launching is held back so that the host's view is in place before the application looks for
    // one.
    o.launch = false;
    GameHarness h(o);
    director().setView(engine::RenderView::create("host", {1080, 2400}));
    engine::RenderView* before = director().getView();
    EXPECT_TRUE(h.launch());
    EXPECT_EQ(director().getView(), before);
    EXPECT_EQ(before->name(), "host");
    // 1080 x 2400 is profile 5, whereas the harness's default frame gives 1, so this value can
    // only have come from the host's view.
    EXPECT_EQ(h.config().screenProfile, 5);
}

TEST(StartupLaunch, InitialisesThePlugInFirstInItsOrder) {
    GameHarness h;
    const auto& calls = h.calls().calls();
    // Guards the iterator range below, which reads three entries. Calls after the third are left
    // open.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"ads.initNetwork", "ads.init", "services.init"}));
}

TEST(StartupLaunch, BackgroundStopsOnlyTheFrameLoop) {
    GameHarness h;
    h.seconds(1);
    engine::Sprite* ray = rays(h.running()).at(3);
    float angle = ray->getRotation();
    // Taken before the switch and compared after the return, so a pause, resume or restart of the
    // music on either side would show up as an extra call.
    size_t audioCalls = h.audio().calls().size();

    h.app().didEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    h.seconds(2);
    EXPECT_EQ(ray->getRotation(), angle);
    EXPECT_TRUE(h.audio().isBackgroundMusicPlaying());

    h.app().willEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    // At 18 degrees a second one frame turns the ray by 0.3 degrees; catching up on the two
    // seconds away would add another 36.
    h.frames(1);
    // One normal frame of turning (360 degrees in 20 s), no catch-up for the time spent away.
    EXPECT_NEAR(ray->getRotation() - angle, 360.f / 20.f / 60.f, 1e-3);
    EXPECT_EQ(h.audio().calls().size(), audioCalls);
}

// ---- Title scene ----

TEST(StartupTitle, BuildsItsElementsAtTheirPlaces) {
    GameHarness h;
    engine::Scene* scene = h.running();
    ASSERT_NE(scene, nullptr);

    auto background = harness::imagesOf(scene, "image/login_bg.png");
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0]->getPosition(), engine::Vec2(384, 568));
    EXPECT_EQ(background[0]->getLocalZOrder(), 0);

    auto r = rays(scene);
    // Has to be fatal: the loop runs over whatever was found, so with no rays it would check
    // nothing and pass.
    ASSERT_EQ(r.size(), 12u);
    for (size_t k = 0; k < r.size(); ++k) {
        EXPECT_EQ(r[k]->getPosition(), engine::Vec2(320, 774));
        EXPECT_FLOAT_EQ(r[k]->getScale(), 1.45f);
        EXPECT_TRUE(r[k]->isTextureRectRotated());
        EXPECT_EQ(r[k]->getLocalZOrder(), 1);
        // One frame has passed since launch.
        EXPECT_NEAR(r[k]->getRotation(), 15.f * float(k) + 0.3f, 1e-3) << k;
    }

    struct Piece {
        engine::Rect cell;
        engine::Vec2 at;
        int z;
    };
    for (const Piece& p :
         {Piece{{640, 0, 640, 1136}, {320, 702}, 3}, Piece{{0, 220, 640, 440}, {320, 824}, 5},
          Piece{{0, 660, 640, 476}, {320, 442}, 5}}) {
        auto found = harness::spritesOf(scene, "image/login1.png", p.cell);
        ASSERT_EQ(found.size(), 1u) << p.cell.origin.y;
        EXPECT_NEAR(found[0]->getPositionX(), p.at.x, 0.01);
        // The upper piece covers 26 units in five seconds and the lower one 20, on average less
        // than 0.09 a frame, so 0.2 leaves room for the single frame already run.
        EXPECT_NEAR(found[0]->getPositionY(), p.at.y, 0.2);  // the pieces are already moving
        EXPECT_EQ(found[0]->getLocalZOrder(), p.z);
    }

    struct Button {
        engine::Rect normal, pressed;
        engine::Vec2 at;
    };
    for (const Button& b : {Button{{0, 0, 290, 110}, {0, 110, 290, 110}, {320, 200}},
                            Button{{290, 0, 110, 110}, {290, 110, 110, 110}, {578, 60}}}) {
        auto items = harness::buttonsOf(scene, "image/login1.png", b.normal);
        ASSERT_EQ(items.size(), 1u);
        // The cast is unchecked and relies on buttonsOf finding image items here; it is needed to
        // reach the picture shown while the button is pressed.
        auto* item = static_cast<engine::ImageMenuItem*>(items[0]);
        EXPECT_EQ(item->selectedImage()->getTextureRect(), b.pressed);
        engine::Node* menu = item->getParent();
        ASSERT_NE(dynamic_cast<engine::Menu*>(menu), nullptr);
        EXPECT_EQ(menu->getChildrenCount(), 1u);  // alone in its menu
        EXPECT_EQ(menu->getPosition(), b.at);
        EXPECT_EQ(menu->getLocalZOrder(), 10);
        // The item's world position equals its menu's position, so the item must sit at the menu's
        // own origin. Moving the offset from the menu to the item would fail the position check
        // above.
        EXPECT_EQ(harness::worldPosition(item), b.at);
    }
}

TEST(StartupTitle, MotionsRunForever) {
    GameHarness h;
    engine::Scene* scene = h.running();
    engine::Sprite* upper = harness::spritesOf(scene, "image/login1.png", {0, 220, 640, 440}).at(0);
    engine::Sprite* lower = harness::spritesOf(scene, "image/login1.png", {0, 660, 640, 476}).at(0);
    engine::Sprite* ray = rays(scene).at(2);

    // The launch has already run one frame, so 299 more make 300, five seconds at 60 frames a
    // second. Both pieces are then at the far end of their swing, and the ray has made a quarter
    // of its 20-second turn.
    h.frames(299);  // 5 s after the scene started
    EXPECT_NEAR(upper->getPositionY(), 850, 1e-3);
    EXPECT_NEAR(lower->getPositionY(), 422, 1e-3);
    EXPECT_NEAR(ray->getRotation(), 30 + 90, 1e-2);
    h.seconds(5);
    EXPECT_NEAR(upper->getPositionY(), 824, 1e-3);
    EXPECT_NEAR(lower->getPositionY(), 442, 1e-3);
    h.seconds(12.5);  // 22.5 s: well into the second round of each motion
    // A swing out and back takes 10 seconds, so 22.5 seconds is two full swings plus 2.5 seconds,
    // half of the way out: 824 + 13 and, below, 442 - 10.
    EXPECT_NEAR(upper->getPositionY(), 824 + 26 * 0.5, 1e-2);
    EXPECT_NEAR(lower->getPositionY(), 442 - 20 * 0.5, 1e-2);
    // Both sides are reduced to one turn, so it does not matter whether the angle keeps growing
    // past 360. Here 30 + 405 becomes 75, well away from the wrap, where a tiny error could look
    // like a whole turn.
    EXPECT_NEAR(std::fmod(ray->getRotation(), 360.f), std::fmod(30.f + 360.f * 22.5f / 20.f, 360.f), 1e-2);
}

TEST(StartupTitle, SettingsArePushedOverTheTitleAndReturnLeavesItAsItWas) {
    GameHarness h;
    auto* title = h.runningAs<HelloWorld>();
    ASSERT_NE(title, nullptr);
    // This pointer stays usable throughout, because the title remains on the stack beneath the
    // settings and is not rebuilt.
    engine::Sprite* ray = rays(title).at(5);
    // Emptied so that the first entry later on belongs to the tap, and so that a count of zero
    // music starts means the title's music was never restarted.
    h.audio().clearCalls();

    h.tap(578, 60);
    h.frames(1);
    ASSERT_NE(h.runningAs<SystemSettingScene>(), nullptr);
    EXPECT_EQ(h.stack().size(), 2u);
    EXPECT_EQ(h.stack().front(), title);
    // Fatal because the front() calls below need at least one entry; an effect in the log also
    // means the full call list is not empty.
    ASSERT_FALSE(h.audio().effectPaths().empty());
    EXPECT_EQ(h.audio().effectPaths().front(), "sounds/mainclick2.mp3");
    // Takes the first call of any kind, not just the first effect, so nothing else may reach the
    // audio before the click.
    const engine::AudioCall& click = h.audio().calls().front();
    EXPECT_EQ(click.kind, engine::AudioCall::PlayEffect);
    EXPECT_FALSE(click.loop);
    EXPECT_EQ(click.pitch, 1.0f);
    EXPECT_EQ(click.pan, 0.0f);
    EXPECT_EQ(click.gain, 1.0f);

    float angle = ray->getRotation();
    h.seconds(1);
    EXPECT_EQ(ray->getRotation(), angle);  // the title is paused beneath

    h.tap(320, 214);  // return
    EXPECT_EQ(ray->getRotation(), angle);
    h.frames(1);  // the pop applies, then the title's actions run for this frame
    EXPECT_EQ(h.running(), title);
    EXPECT_EQ(h.stack().size(), 1u);
    EXPECT_EQ(musicStarts(h), 0);
    EXPECT_EQ(h.audio().currentMusic(), "sounds/bg.mp3");
    // Only one frame's turn is added. Had the title kept time during the second under the
    // settings, the ray would be a further 18 degrees on.
    EXPECT_NEAR(ray->getRotation(), angle + 0.3f, 1e-3);  // turning again from where it stopped
}

TEST(StartupTitle, StartFadesToTheMapSelectionWithoutAClick) {
    GameHarness h;
    h.audio().clearCalls();
    h.tap(320, 200);
    h.seconds(0.5);
    EXPECT_NE(h.runningAs<SelectMapScene>(), nullptr);
    // A single entry means the title was replaced, not covered as it is by the settings.
    EXPECT_EQ(h.stack().size(), 1u);
    // Other sounds are allowed here; only a path containing "click" fails.
    for (const std::string& p : h.audio().effectPaths()) EXPECT_EQ(p.find("click"), std::string::npos) << p;
}

TEST(StartupTitle, ComingBackFromTheMapSelectionRebuildsTheTitle) {
    GameHarness h;
    auto* first = h.runningAs<HelloWorld>();
    // Lets the first title's rays turn 54 degrees, so that rays carried over from it could not
    // pass for the new ones checked at the end.
    h.seconds(3);
    h.tap(320, 200);
    h.seconds(0.5);
    auto* map = h.runningAs<SelectMapScene>();
    ASSERT_NE(map, nullptr);
    // The log is not cleared in this test, so the launch's own music start is in this count and
    // only the difference matters.
    int before = musicStarts(h);

    map->menuCallbackLoginScene(nullptr);
    h.seconds(0.5);
    auto* again = h.runningAs<HelloWorld>();
    ASSERT_NE(again, nullptr);
    // The old pointer is compared only as an address and not followed, since its scene has been
    // replaced.
    EXPECT_NE(again, first);
    EXPECT_EQ(musicStarts(h), before + 1);
    EXPECT_EQ(h.audio().currentMusic(), "sounds/bg.mp3");
    // The new title's rays began at their initial angles when it joined, half a second ago.
    auto r = rays(again);
    ASSERT_EQ(r.size(), 12u);
    // Half a second at 18 degrees a second is 9 degrees. The tolerance is one frame's turn of 0.3
    // plus a little for rounding, so the exact frame on which the new title joined does not
    // matter.
    for (size_t k = 0; k < r.size(); ++k) EXPECT_NEAR(r[k]->getRotation(), 15.f * float(k) + 9.f, 0.31f) << k;
}

// A host decodes the pictures the title declares before the scene exists: they must be the ones its
// set-up loads and its first frame draws, no more (decoded for nothing) and no fewer (decoded late).
TEST(StartupTitle, DeclaresThePicturesItsSetUpLoadsAndItsFirstFrameDraws) {
    GameHarness::Options o;
    o.launch = false;
    GameHarness h(o);
    std::set<std::string> drawn;
    // Must be set before the launch, which draws the first frame itself. Quads without a texture
    // have no picture to name and are skipped.
    h.renderer().onQuad = [&](const engine::Quad& q) {
        if (q.texture) drawn.insert(q.texture->path());
    };
    ASSERT_TRUE(h.launch());  // launches and draws the first frame
    // The hook writes to a local set, so it is removed once the first frame is drawn; later quads
    // must not be counted.
    h.renderer().onQuad = nullptr;
    std::set<std::string> loaded;
    for (const auto& r : h.assetRequests())
        if (r.kind == "image") loaded.insert(r.path);

    const std::vector<std::string>& declared = AppDelegate::firstScenePictures();
    // A set drops repeats, so a size smaller than the list's reveals a picture declared twice,
    // which the two set comparisons below could not show.
    const std::set<std::string> unique(declared.begin(), declared.end());
    EXPECT_EQ(unique.size(), declared.size()) << "a picture named twice";
    EXPECT_EQ(unique, drawn);
    EXPECT_EQ(unique, loaded);
}
