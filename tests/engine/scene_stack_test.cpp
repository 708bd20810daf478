// The scene manager: the stack and when changes apply, pausing beneath a pushed scene, the fade
// replace, stopping the frame loop, main-thread tasks, overlays and the show-all view mapping.
#include <gtest/gtest.h>

#include <thread>

#include "core_fixture.h"
#include "engine/actions/actions.h"
#include "engine/director/render_view.h"
#include "engine/input/event_dispatcher.h"

using namespace engine;
using coretest::CoreTest;

namespace {

int scenesAlive = 0;

// A screen as the game builds them: set-up in create, a sprite, a per-frame counter, a moving node
// and a touch listener over the whole scene.
class Screen : public Scene {
  public:
    static Screen* create() {
        return makeAutoreleased<Screen>([](Screen* s) { return s->init(); });
    }
    Screen() { ++scenesAlive; }
    ~Screen() override { --scenesAlive; }
    bool init() override {
        if (!Scene::init()) return false;
        picture =
            Sprite::createWithTexture(Texture::createWithPixels("mem/p.png", 2, 2, std::vector<uint8_t>(16)));
        addChild(picture);
        mover = Node::create();
        addChild(mover);
        mover->runAction(MoveBy::create(1, {60, 0}));
        schedule([this](float) { ++ticks; }, "updateGame");
        auto* l = TouchListener::create();
        l->onTouchBegan = [this](Touch*, TouchEvent*) { return ++touches, true; };
        EventDispatcher::instance().addListenerWithSceneGraphPriority(l, this);
        built = true;
        return true;
    }
    void onEnter() override {
        Scene::onEnter();
        ++enters;
    }
    void onExit() override {
        Scene::onExit();
        ++exits;
    }
    Sprite* picture = nullptr;
    Node* mover = nullptr;
    bool built = false;
    int ticks = 0, touches = 0, enters = 0, exits = 0;
};

class SceneStackTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        scenesAlive = 0;
    }
    void TearDown() override {
        CoreTest::TearDown();
        EXPECT_EQ(scenesAlive, 0);
    }
    bool drew(const Node* n) const {
        for (const Quad& q : renderer.quads)
            if (q.source == n) return true;
        return false;
    }
};

TEST_F(SceneStackTest, PushPausesTheSceneBeneathAndPopResumesItWhereItWas) {
    Screen* a = Screen::create();
    sm().runWithScene(a);
    EXPECT_EQ(sm().getRunningScene(), nullptr);  // applies at the start of the next frame
    frames(15);
    EXPECT_EQ(sm().getRunningScene(), a);
    EXPECT_EQ(a->ticks, 15);
    EXPECT_NEAR(a->mover->getPositionX(), 15, 1e-3);

    Screen* b = Screen::create();
    sm().pushScene(b);
    frames(30);
    EXPECT_EQ(sm().sceneStack(), (std::vector<Scene*>{a, b}));
    EXPECT_EQ(a->ticks, 15);
    EXPECT_NEAR(a->mover->getPositionX(), 15, 1e-3);
    EXPECT_FALSE(drew(a->picture));
    EXPECT_TRUE(drew(b->picture));
    tap({320, 568});
    EXPECT_EQ(a->touches, 0);
    EXPECT_EQ(b->touches, 1);
    EXPECT_EQ(a->exits, 1);

    sm().popScene();
    frames(15);
    EXPECT_EQ(sm().getRunningScene(), a);
    EXPECT_EQ(a->enters, 2);
    EXPECT_EQ(a->ticks, 30);
    EXPECT_NEAR(a->mover->getPositionX(), 30, 1e-3);
    tap({320, 568});
    EXPECT_EQ(a->touches, 1);
    EXPECT_TRUE(drew(a->picture));
    EXPECT_EQ(scenesAlive, 1);  // the popped scene was freed
}

TEST_F(SceneStackTest, ChangesAskedDuringAFrameApplyAtTheNextInOrder) {
    Screen* a = Screen::create();
    sm().runWithScene(a);
    frames(1);
    Screen* b = Screen::create();
    sm().pushScene(b);
    frames(1);

    Screen* c = nullptr;
    int seen = 0;
    // From a per-frame function of the running scene: pop, then push; and a null scene, ignored.
    b->schedule(
        [&](float) {
            if (seen++) return;
            sm().popScene();
            c = Screen::create();
            sm().pushScene(c);
            sm().pushScene(nullptr);
            sm().replaceScene(nullptr);
            EXPECT_EQ(sm().getRunningScene(), b);
        },
        "asks");
    frames(1);
    EXPECT_EQ(sm().getRunningScene(), b);
    frames(1);
    EXPECT_EQ(sm().sceneStack(), (std::vector<Scene*>{a, c}));
    EXPECT_EQ(scenesAlive, 2);  // b freed at the end of the frame that popped it
    EXPECT_EQ(a->enters, 2);    // popped back to, then covered again
    EXPECT_EQ(a->exits, 2);

    // Each replace takes a fresh scene and frees the one it replaces.
    Screen* d = Screen::create();
    sm().replaceScene(d);
    frames(1);
    EXPECT_EQ(sm().sceneStack(), (std::vector<Scene*>{a, d}));
    EXPECT_EQ(scenesAlive, 2);
    EXPECT_EQ(d->enters, 1);
}

TEST_F(SceneStackTest, FadeReplaceTakesNoTouchUntilItEndsAndShowsTheBuiltSceneFromBlack) {
    Screen* oldScene = Screen::create();
    Ptr<Screen> keepOld(oldScene);  // read after the manager lets go of it
    sm().runWithScene(oldScene);
    frames(1);
    Screen* next = Screen::create();
    ASSERT_TRUE(next->built);  // its set-up ran in create, before any fade frame
    sm().replaceSceneWithFade(0.5f, next);
    int oldTicks = oldScene->ticks;

    std::vector<int> black;  // overlay alpha per frame, -1 when none
    std::vector<bool> oldDrawn, newDrawn;
    int firstTaken = 0;
    for (int f = 1; f <= 40; ++f) {
        sm().touchBegan(0, toView({100, 100}));
        sm().touchEnded(0, toView({100, 100}));
        int before = next->touches + oldScene->touches;
        frames(1);
        if (!firstTaken && next->touches + oldScene->touches > before) firstTaken = f;
        black.push_back(renderer.fills.empty() ? -1 : renderer.fills.back().color.a);
        oldDrawn.push_back(f <= 14 && drew(oldScene->picture));
        newDrawn.push_back(drew(next->picture));
        if (f == 1) {
            EXPECT_TRUE(sm().isInTransition());
            EXPECT_EQ(sm().getRunningScene(), next);
            EXPECT_EQ(next->enters, 1);
        }
    }
    EXPECT_EQ(firstTaken, 31);  // 30 frames of fade at 60 fps take nothing
    EXPECT_EQ(oldScene->touches, 0);
    EXPECT_FALSE(sm().isInTransition());
    // Old scene under a darkening veil for the first quarter second, then the new one lightening.
    for (int f = 1; f <= 14; ++f) {
        EXPECT_TRUE(oldDrawn[f - 1]) << f;
        EXPECT_FALSE(newDrawn[f - 1]) << f;
        EXPECT_LT(black[f - 1], f == 1 ? 255 : 256);
        if (f > 1) {
            EXPECT_GT(black[f - 1], black[f - 2]) << f;
        }
    }
    for (int f = 15; f <= 29; ++f) {
        EXPECT_TRUE(newDrawn[f - 1]) << f;
        if (f > 15) {
            EXPECT_LT(black[f - 1], black[f - 2]) << f;
        }
    }
    EXPECT_EQ(black[14], 255);  // black at the middle
    EXPECT_EQ(black[30], -1);   // no veil once done
    EXPECT_EQ(oldScene->exits, 1);
    EXPECT_EQ(oldScene->ticks, oldTicks);       // frozen from the start of the fade: only drawn
    EXPECT_EQ(next->ticks, 40);                 // the new scene runs from the start of the fade
    EXPECT_EQ(oldScene->referenceCount(), 1u);  // only ours is left
}

TEST_F(SceneStackTest, FadePushKeepsTheCoveredScenePausedBeneathAndPopResumesIt) {
    Screen* below = Screen::create();
    sm().runWithScene(below);
    frames(3);
    const int ticksBefore = below->ticks;
    Screen* shop = Screen::create();
    sm().pushSceneWithFade(0.2f, shop);
    int firstTaken = 0;
    bool belowShownEarly = false;
    for (int f = 1; f <= 20; ++f) {
        sm().touchBegan(0, toView({100, 100}));
        sm().touchEnded(0, toView({100, 100}));
        int before = shop->touches + below->touches;
        frames(1);
        if (!firstTaken && shop->touches + below->touches > before) firstTaken = f;
        if (f <= 5 && drew(below->picture) && !drew(shop->picture)) belowShownEarly = true;
    }
    EXPECT_TRUE(belowShownEarly);  // the covered scene is what fades to black
    EXPECT_EQ(firstTaken, 14);     // 0.2f is a hair over 0.2 s: 13 frames of fade take nothing
    EXPECT_EQ(below->touches, 0);
    ASSERT_EQ(sm().sceneStack().size(), 2u);
    EXPECT_EQ(sm().sceneStack()[0], below);
    EXPECT_EQ(sm().getRunningScene(), shop);
    EXPECT_EQ(below->ticks, ticksBefore);  // paused from the start of the fade
    EXPECT_FALSE(drew(below->picture));

    sm().popScene();
    frames(2);
    EXPECT_EQ(sm().getRunningScene(), below);
    EXPECT_EQ(below->ticks, ticksBefore + 2);  // resumed where it was: both frames after the pop ran it
    EXPECT_TRUE(drew(below->picture));
}

TEST_F(SceneStackTest, StoppedLoopFreezesEverythingAndResumesWithoutCatchUp) {
    Screen* a = Screen::create();
    sm().runWithScene(a);
    frames(10);
    uint64_t drawn = renderer.frames();
    sm().stopAnimation();
    int tasks = 0;
    sm().runOnMainThread([&] { ++tasks; });
    frames(100);
    EXPECT_EQ(tasks, 1);  // main-thread tasks still run
    EXPECT_EQ(a->ticks, 10);
    EXPECT_NEAR(a->mover->getPositionX(), 10, 1e-3);
    EXPECT_EQ(renderer.frames(), drawn);
    EXPECT_EQ(sm().frameCount(), 10u);
    sm().startAnimation();
    frames(1);
    EXPECT_EQ(a->ticks, 11);
    EXPECT_NEAR(a->mover->getPositionX(), 11, 1e-3);
    EXPECT_NEAR(sm().totalTime(), 11.0 / 60, 1e-9);
}

TEST_F(SceneStackTest, MainThreadTasksFromOtherThreadsAllRunOnTheNextFrame) {
    int ran = 0;  // plain int: tasks run on the frame's thread only
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) sm().runOnMainThread([&] { ++ran; });
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran, 0);
    bool nested = false;
    sm().runOnMainThread([&] { sm().runOnMainThread([&] { nested = true; }); });
    frames(1);
    EXPECT_EQ(ran, 4000);
    EXPECT_FALSE(nested);  // queued by a task: next frame
    frames(1);
    EXPECT_TRUE(nested);
}

class Veil : public Overlay {
  public:
    void update(float) override { ++updates; }
    void draw(Renderer& r) override { r.fillRect({0, 0, 10, 10}, {1, 2, 3, 4}); }
    bool onTouch(int phase, Vec2 p) override {
        phases.push_back(phase);
        last = p;
        return take;
    }
    int updates = 0;
    bool take = true;
    std::vector<int> phases;
    Vec2 last;
};

TEST_F(SceneStackTest, OverlaysUpdateDrawOverTheSceneAndSeeTouchesFirst) {
    Screen* a = Screen::create();
    sm().runWithScene(a);
    Veil veil;
    sm().addOverlay(&veil);
    frames(3);
    EXPECT_EQ(veil.updates, 3);
    ASSERT_EQ(renderer.fills.size(), 1u);
    EXPECT_EQ(renderer.fills[0].color.a, 4);
    tap({50, 60});
    EXPECT_EQ(veil.phases,
              (std::vector<int>{int(EventDispatcher::Phase::Began), int(EventDispatcher::Phase::Ended)}));
    EXPECT_EQ(veil.last, Vec2(50, 60));
    EXPECT_EQ(a->touches, 0);
    veil.take = false;
    tap({50, 60});
    EXPECT_EQ(a->touches, 1);
    sm().removeOverlay(&veil);
    frames(1);
    EXPECT_TRUE(renderer.fills.empty());
}

TEST_F(SceneStackTest, ShowAllViewMapsWindowPixelsToDesignPointsWithBars) {
    struct Case {
        const char* name;
        Size frame;
        float scale;
        Rect viewport;
        Vec2 pixel, design;
    };
    const Case cases[] = {
        {"same size", {640, 1136}, 1, {0, 0, 640, 1136}, {0, 0}, {0, 1136}},
        {"half size", {320, 568}, 0.5f, {0, 0, 320, 568}, {160, 284}, {320, 568}},
        {"wider: bars left and right", {1280, 1136}, 1, {320, 0, 640, 1136}, {320, 1136}, {0, 0}},
        {"taller: bars top and bottom", {640, 1536}, 1, {0, 200, 640, 1136}, {640, 200}, {640, 1136}},
        {"3:4 tablet", {1536, 2048}, 1.8028169f, {191.0986f, 0, 1153.8028f, 2048}, {768, 1024}, {320, 568}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr<RenderView> v = RenderView::create("test", c.frame);
        v->setDesignResolutionSize(640, 1136, ResolutionPolicy::ShowAll);
        EXPECT_NEAR(v->scale(), c.scale, 1e-4);
        Rect vp = v->viewportInPixels();
        EXPECT_NEAR(vp.minX(), c.viewport.minX(), 0.01);
        EXPECT_NEAR(vp.minY(), c.viewport.minY(), 0.01);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 0.01);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 0.01);
        Vec2 d = v->viewToDesign(c.pixel);
        EXPECT_NEAR(d.x, c.design.x, 1e-3);
        EXPECT_NEAR(d.y, c.design.y, 1e-3);
        Vec2 back = v->designToView(d);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3);
        EXPECT_EQ(v->getVisibleSize(), Size(640, 1136));
    }

    // Touches go through the view the manager holds.
    RenderView* v = RenderView::create("game", {1280, 1136});
    v->setDesignResolutionSize(640, 1136, ResolutionPolicy::ShowAll);
    sm().setView(v);
    Screen* a = Screen::create();
    sm().runWithScene(a);
    frames(1);
    Vec2 where;
    auto* l = TouchListener::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [&](Touch* t, TouchEvent*) { return where = t->getLocation(), true; };
    Node* top = Node::create();
    a->addChild(top, 5);
    EventDispatcher::instance().addListenerWithSceneGraphPriority(l, top);
    sm().touchBegan(3, {420, 136});
    frames(1);
    EXPECT_EQ(where, Vec2(100, 1000));
    EXPECT_EQ(a->touches, 0);  // the listener in front swallowed it
    EXPECT_EQ(sm().getWinSize(), Size(640, 1136));
    EXPECT_EQ(sm().convertToGL({320, 1136}), Vec2(0, 0));
}

TEST_F(SceneStackTest, ResetEndsEverything) {
    Screen* a = Screen::create();
    sm().runWithScene(a);
    frames(1);
    sm().pushScene(Screen::create());
    sm().runOnMainThread([] { ADD_FAILURE() << "task survived the reset"; });
    sm().reset();
    EXPECT_EQ(sm().getRunningScene(), nullptr);
    EXPECT_EQ(scenesAlive, 0);
    EXPECT_EQ(EventDispatcher::instance().listenerCount(), 0u);
    frames(2);
    EXPECT_EQ(sm().getRunningScene(), nullptr);
}

}  // namespace
