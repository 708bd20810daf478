// Touch listeners and menus: front-to-back order, swallowing, hidden and disabled menus, and the
// press / move off / release life of an image menu item.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/menu.h"
#include "engine/input/panel_guard.h"

using namespace engine;
using coretest::CoreTest;

namespace {

class TouchMenuTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = startScene();
        // A listener over the whole scene, below everything: it sees what menus let through.
        auto* l = TouchListener::create();
        l->onTouchBegan = [this](Touch*, TouchEvent*) { return ++sceneTouches, true; };
        EventDispatcher::instance().addListenerWithSceneGraphPriority(l, scene);
    }
    /// A one-item menu at `at` whose item is 100 x 60 points.
    Menu* button(Vec2 at, int* calls, Node* parent = nullptr) {
        normal = sprite(100, 60);
        pressed = sprite(100, 60);
        item = ImageMenuItem::create(normal, pressed, [calls](MenuItem*) { ++*calls; });
        Menu* m = Menu::create(item);
        m->setPosition(at);
        (parent ? parent : scene)->addChild(m);
        return m;
    }
    bool drew(const Node* n) const {
        for (const Quad& q : renderer.quads)
            if (q.source == n) return true;
        return false;
    }
    Scene* scene = nullptr;
    int sceneTouches = 0;
    ImageMenuItem* item = nullptr;
    Sprite *normal = nullptr, *pressed = nullptr;
};

TEST_F(TouchMenuTest, TapCallsBackOnceOnTouchEndShowingThePressedPictureMeanwhile) {
    int calls = 0;
    button({300, 400}, &calls);
    frames(1);
    EXPECT_TRUE(drew(normal));
    EXPECT_FALSE(drew(pressed));

    press({320, 420});
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(drew(pressed));
    EXPECT_FALSE(drew(normal));
    move({330, 410});  // moving on the item changes nothing
    EXPECT_TRUE(item->isSelected());
    release({330, 410});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(drew(normal));
    frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sceneTouches, 0);  // the menu swallowed it
}

TEST_F(TouchMenuTest, MovingOffUnselectsBackOnReselectsAndOnlyAnEndOnTheItemCounts) {
    int calls = 0;
    button({300, 400}, &calls);
    press({300, 400});
    move({500, 400});
    EXPECT_FALSE(item->isSelected());
    release({500, 400});
    EXPECT_EQ(calls, 0);

    press({300, 400});
    move({500, 400});
    move({340, 420});
    EXPECT_TRUE(item->isSelected());
    release({340, 420});
    EXPECT_EQ(calls, 1);

    // Released outside without a move in between: no call-back either.
    press({300, 400});
    release({300, 600});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(item->isSelected());

    // Cancelled (a scene change, the system): unselected, no call-back.
    press({300, 400});
    sm().touchCancelled(0, toView({300, 400}));
    frames(1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(calls, 1);

    // Code may select and unselect without a touch.
    item->selected();
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(normal->isVisible());
    item->unselected();
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(calls, 1);
}

TEST_F(TouchMenuTest, HiddenOrDisabledMenusTakeNoTouch) {
    struct Case {
        const char* name;
        void (*disable)(Node* parent, Menu* menu, MenuItem* item);
    };
    const Case cases[] = {
        {"menu hidden", [](Node*, Menu* m, MenuItem*) { m->setVisible(false); }},
        {"parent hidden", [](Node* p, Menu*, MenuItem*) { p->setVisible(false); }},
        {"item hidden", [](Node*, Menu*, MenuItem* i) { i->setVisible(false); }},
        {"item disabled", [](Node*, Menu*, MenuItem* i) { i->setEnabled(false); }},
        {"menu disabled", [](Node*, Menu* m, MenuItem*) { m->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        scene->addChild(parent);
        int calls = 0;
        Menu* m = button({300, 400}, &calls, parent);
        c.disable(parent, m, item);
        sceneTouches = 0;
        tap({300, 400});
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(item->isSelected());
        EXPECT_EQ(sceneTouches, 1);  // went through to the listener below
        parent->removeFromParent();
    }
}

TEST_F(TouchMenuTest, ListenersAreOfferedTouchesFrontToBackByDrawingOrder) {
    std::vector<char> order;
    auto listen = [&](Node* n, char name, bool take, bool swallow) {
        auto* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [&order, name, take](Touch*, TouchEvent*) { return order.push_back(name), take; };
        EventDispatcher::instance().addListenerWithSceneGraphPriority(l, n);
    };
    Node* front = Node::create();
    Node* back = Node::create();
    Node* parent = Node::create();
    Node* under = Node::create();  // negative z: drawn before its parent
    scene->addChild(front, 5);
    scene->addChild(back, 1);    // added later but lower z
    scene->addChild(parent, 1);  // same z as back, added after it: in front of it
    parent->addChild(under, -1);
    // Registered in an order unrelated to drawing, and asked before any frame drew these nodes.
    listen(under, 'u', false, false);
    listen(back, 'b', false, false);
    listen(front, 'f', false, false);
    listen(parent, 'p', false, false);
    press({1, 1});
    EXPECT_EQ(order, (std::vector<char>{'f', 'p', 'u', 'b'}));
    release({1, 1});

    // A taker that swallows stops the rest; one that does not lets lower listeners see it too.
    order.clear();
    Node* grabber = Node::create();
    scene->addChild(grabber, 3);
    listen(grabber, 'g', true, false);
    tap({1, 1});
    EXPECT_EQ(order, (std::vector<char>{'f', 'g', 'p', 'u', 'b'}));
    order.clear();
    Node* swallower = Node::create();
    scene->addChild(swallower, 4);
    listen(swallower, 's', true, true);
    tap({1, 1});
    EXPECT_EQ(order, (std::vector<char>{'f', 's'}));

    // Listeners of nodes outside the running scene are skipped.
    order.clear();
    front->retain();
    front->removeFromParentAndCleanup(false);
    swallower->removeFromParent();
    tap({1, 1});
    EXPECT_EQ(order, (std::vector<char>{'g', 'p', 'u', 'b'}));
    front->release();
}

TEST_F(TouchMenuTest, OnlyTheTakerGetsTheRestOfItsTouch) {
    std::vector<std::string> log;
    auto listen = [&](Node* n, std::string name, bool take) {
        auto* l = TouchListener::create();
        l->onTouchBegan = [&log, name, take](Touch* t, TouchEvent*) {
            log.push_back(name + " began " + std::to_string(int(t->getLocation().x)));
            return take;
        };
        l->onTouchMoved = [&log, name](Touch* t, TouchEvent*) {
            log.push_back(name + " moved from " + std::to_string(int(t->getPreviousLocation().x)));
        };
        l->onTouchEnded = [&log, name](Touch* t, TouchEvent*) {
            log.push_back(name + " ended, started " + std::to_string(int(t->getStartLocation().x)));
        };
        EventDispatcher::instance().addListenerWithSceneGraphPriority(l, n);
    };
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a, 2);
    scene->addChild(b, 1);
    listen(a, "a", false);
    listen(b, "b", true);
    press({10, 5});
    move({20, 5});
    release({30, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"a began 10", "b began 10", "b moved from 10",
                                             "b ended, started 10"}));
}

TEST_F(TouchMenuTest, ItemBoxIsClosedAndFollowsTheMenuTransform) {
    int calls = 0;
    Menu* m = button({300, 400}, &calls);
    struct Case {
        Vec2 at;
        bool hits;
    };
    // The 100 x 60 item is centred on the menu's origin: x 250..350, y 370..430.
    const Case cases[] = {{{250, 370}, true}, {{350, 430}, true}, {{249, 400}, false}, {{300, 431}, false}};
    for (const Case& c : cases) {
        int before = calls;
        tap(c.at);
        EXPECT_EQ(calls - before, c.hits ? 1 : 0) << c.at.x << "," << c.at.y;
    }
    // Scaled with its parent: the box grows with it.
    m->setScale(2);
    int before = calls;
    tap({300 + 90, 400});
    EXPECT_EQ(calls, before + 1);
}

TEST_F(TouchMenuTest, CallbackThatChangesTheSceneIsSafe) {
    int calls = 0;
    Scene* next = nullptr;
    item = ImageMenuItem::create(sprite(50, 50), nullptr, [&](MenuItem* self) {
        ++calls;
        next = Scene::create();
        sm().replaceScene(next);
        self->getParent()->removeFromParent();  // and drops its own menu
    });
    scene->addChild(Menu::create(item));
    tap({0, 0});
    EXPECT_EQ(calls, 1);
    frames(1);
    EXPECT_EQ(sm().getRunningScene(), next);
    EXPECT_EQ(EventDispatcher::instance().listenerCount(), 0u);
}

}  // namespace

TEST_F(TouchMenuTest, APanelThatSwallowsTouchesWithinItsPictureKeepsThemFromWhatItCovers) {
    int below = 0, own = 0, front = 0;
    button({300, 400}, &below);
    // A 400 x 300 panel centred at (320, 450), drawn over the button, with a button of its own near
    // its top and a button drawn in front of it (a later sibling) at its left edge.
    Sprite* panel = sprite(400, 300);
    panel->setPosition({320, 450});
    scene->addChild(panel, 5);
    button({200, 180}, &own, panel);  // panel space: world (320, 480)
    swallowTouchesWithin(panel);
    Menu* overPanel = button({140, 450}, &front);
    overPanel->setLocalZOrder(6);
    frames(1);

    struct Case {
        const char* what;
        Vec2 at;
        bool panelShown;
        int below, own, front, scene;
    };
    const Case cases[] = {
        {"the covered button", {300, 400}, true, 0, 0, 0, 0},
        {"the panel's own button", {320, 480}, true, 0, 1, 0, 0},
        {"a button drawn in front", {140, 450}, true, 0, 0, 1, 0},
        {"bare panel", {480, 560}, true, 0, 0, 0, 0},
        {"outside the panel", {600, 100}, true, 0, 0, 0, 1},
        {"the button, panel hidden", {300, 400}, false, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        below = own = front = sceneTouches = 0;
        panel->setVisible(c.panelShown);
        press(c.at);
        release(c.at);
        EXPECT_EQ(below, c.below);
        EXPECT_EQ(own, c.own);
        EXPECT_EQ(front, c.front);
        EXPECT_EQ(sceneTouches, c.scene);
    }
}
