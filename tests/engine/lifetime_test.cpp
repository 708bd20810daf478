// Object lifetime: nothing is freed in the middle of a frame, removal with clean-up stops what a node
// runs, and a node freed by any path leaves nothing dangling in the engine's registries.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/actions/action_manager.h"
#include "engine/actions/actions.h"
#include "engine/director/scheduler.h"
#include "engine/input/event_dispatcher.h"

using namespace engine;
using coretest::CoreTest;

namespace {

int alive = 0;

// A sprite that counts live instances, so a test can see exactly when it is freed.
class Tracked : public Sprite {
  public:
    static Tracked* create(Texture* t) {
        return makeAutoreleased<Tracked>(
            [&](Tracked* s) { return s->initWith(t, "", Rect(0, 0, 8, 8), false); });
    }
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    int hits = 0;
};

// A node that builds sprites of its own (a child and one placed in the scene beside it) and removes
// them and itself from a call-back, then still touches its members.
class Popper : public Node {
  public:
    static Popper* create(Scene* scene, Texture* t) {
        return makeAutoreleased<Popper>([&](Popper* p) {
            p->child_ = Tracked::create(t);
            p->addChild(p->child_);
            p->beside_ = Tracked::create(t);
            scene->addChild(p->beside_);
            return true;
        });
    }
    Popper() { ++alive; }
    ~Popper() override { --alive; }
    void pop() {
        beside_->removeFromParent();
        child_->removeFromParent();
        removeFromParent();
        // Still valid until the frame ends: the sprites and this node.
        beside_->hits++;
        child_->hits++;
        popped_ = true;
    }
    bool popped_ = false;
    Tracked* child_ = nullptr;
    Tracked* beside_ = nullptr;
};

class LifetimeTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        alive = 0;
        scene = startScene();
    }
    void TearDown() override {
        CoreTest::TearDown();
        EXPECT_EQ(alive, 0) << "objects leaked past the reset";
    }
    Scene* scene = nullptr;
};

TEST_F(LifetimeTest, CallbackRemovingItsOwnNodeAndItsSpritesFreesThemAfterTheFrame) {
    Popper* p = Popper::create(scene, texture(8, 8));
    scene->addChild(p);
    EXPECT_EQ(alive, 3);
    int seenAliveLater = -1;
    p->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([p] { p->pop(); }),
                                   CallFunc::create([] { ADD_FAILURE() << "step after the removal ran"; })}));
    // A per-frame function of the scene runs after the actions of the same frame.
    scene->schedule([&](float) { seenAliveLater = alive; }, "watch");
    frames(6);
    EXPECT_EQ(seenAliveLater, 3);  // removed during the frame, still alive for the rest of it
    EXPECT_EQ(alive, 0);           // freed when it ended
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(ActionManager::instance().runningCount(), 0u);
}

TEST_F(LifetimeTest, RemoveSelfEndsTheSequenceAndFreesTheNodeAtFrameEnd) {
    Tracked* t = Tracked::create(texture(4, 4));
    scene->addChild(t);
    bool after = false;
    t->runAction(Sequence::create(
        {DelayTime::create(0.05), RemoveSelf::create(), CallFunc::create([&] { after = true; })}));
    frames(3);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(after);
}

TEST_F(LifetimeTest, RemovalWithCleanupStopsActionsSchedulesAndListenersOfTheSubtree) {
    auto build = [&](Node*& parent, Node*& child, int& ticks) {
        parent = Node::create();
        child = Node::create();
        parent->addChild(child);
        scene->addChild(parent);
        child->runAction(MoveBy::create(1, {60, 0}));
        child->schedule([&ticks](float) { ++ticks; }, "tick");
        auto* l = TouchListener::create();
        l->onTouchBegan = [](Touch*, TouchEvent*) { return true; };
        EventDispatcher::instance().addListenerWithSceneGraphPriority(l, child);
    };
    Node *parent, *child;
    int ticks = 0;
    build(parent, child, ticks);
    frames(10);
    EXPECT_EQ(ticks, 10);
    parent->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(EventDispatcher::instance().listenerCount(), 0u);
    frames(10);
    EXPECT_EQ(ticks, 10);

    // Without clean-up everything waits while the subtree is out of the scene and resumes after.
    ticks = 0;
    build(parent, child, ticks);
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    frames(30);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(child->getPositionX(), 0);
    scene->addChild(parent);
    parent->release();
    frames(30);
    EXPECT_EQ(ticks, 30);
    EXPECT_NEAR(child->getPositionX(), 30, 1e-3);
}

TEST_F(LifetimeTest, NodeFreedWithoutCleanupLeavesNoDanglingEntries) {
    size_t schedulesBefore = Scheduler::instance().count();
    {
        Tracked* t = Tracked::create(nullptr);  // never added to a scene; only the pool holds it
        t->schedule([](float) {}, "idle");
        auto* l = TouchListener::create();
        EventDispatcher::instance().addListenerWithSceneGraphPriority(l, t);
        EXPECT_EQ(Scheduler::instance().count(), schedulesBefore + 1);
    }
    AutoreleasePool::drain();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(Scheduler::instance().count(), schedulesBefore);
    EXPECT_EQ(EventDispatcher::instance().listenerCount(), 0u);

    // The action manager holds the last reference: emptying it frees the node, whose destructor
    // calls back into the manager while it is being emptied.
    Tracked* held = Tracked::create(nullptr);
    held->runAction(RepeatForever::create(RotateBy::create(1, 10)));
    AutoreleasePool::drain();
    EXPECT_EQ(alive, 1);
    ActionManager::instance().clear();
    EXPECT_EQ(alive, 0);
}

TEST_F(LifetimeTest, ReferencesAndTheAutoreleasePool) {
    Tracked* t = Tracked::create(nullptr);
    EXPECT_EQ(t->referenceCount(), 1u);
    {
        Ptr<Tracked> a(t);
        Ptr<Tracked> b = a;
        EXPECT_EQ(t->referenceCount(), 3u);
        Ptr<Tracked> c = std::move(b);
        EXPECT_EQ(t->referenceCount(), 3u);
        EXPECT_FALSE(b);
    }
    EXPECT_EQ(t->referenceCount(), 1u);

    // Removed during drain (a destructor detaching another node): released in the same drain.
    struct Detacher : Node {
        Node* other = nullptr;
        ~Detacher() override { other->removeFromParent(); }
    };
    Node* holder = Node::create();
    holder->retain();
    Tracked* kid = Tracked::create(nullptr);
    holder->addChild(kid);
    auto* d = makeAutoreleased<Detacher>([&](Detacher* n) { return n->other = kid, true; });
    (void)d;
    AutoreleasePool::drain();
    EXPECT_EQ(AutoreleasePool::pending(), 0u);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(alive, 0);
    holder->release();
}

}  // namespace
